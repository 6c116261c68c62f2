#pragma once

#include "platform/posix/UniqueFd.h"

#include <sys/types.h>

#include <string>

namespace kovrant::test {

// A raw pseudo-terminal standing in for a device node that must be pollable: the program
// under test opens the slave by path and polls it; the fixture makes it readable by
// writing to the master, empties it through its own slave descriptor, and hangs it up.
class PseudoTerminal {
public:
    PseudoTerminal(); // throws std::system_error

    const std::string& slavePath() const { return slavePath_; }
    dev_t deviceNumber() const { return deviceNumber_; }

    void makeReadable();
    void drain();
    // Every descriptor of the slave sees POLLHUP from now on, as a vanished device node does.
    void hangUp();

private:
    platform::UniqueFd master_;
    platform::UniqueFd slave_;
    std::string slavePath_;
    dev_t deviceNumber_ = 0;
};

} // namespace kovrant::test
