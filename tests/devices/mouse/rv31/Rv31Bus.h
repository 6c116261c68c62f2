#pragma once

#include "hid/HidBackend.h"
#include "rv31/Rv31Emulator.h"

#include <memory>

namespace kovrant::test {

// The two ways the program reaches a mouse: the simulated bus of --simulate, and hidraw
// nodes (here on a umockdev test bed, so the process must run under umockdev-wrapper).
enum class Rv31Backend { Simulated, Hidraw };

// A bus that one emulated RV31 is plugged into and pulled from, with the backend through
// which the program reaches it.
class Rv31Bus {
public:
    static std::unique_ptr<Rv31Bus> create(Rv31Backend backend);
    virtual ~Rv31Bus() = default;

    // Handed once to the controller, which the bus must outlive.
    std::unique_ptr<platform::HidBackend> takeBackend() { return std::move(backend_); }
    virtual void plug(std::unique_ptr<sim::Rv31Emulator> mouse) = 0;
    virtual bool unplug() = 0;

protected:
    std::unique_ptr<platform::HidBackend> backend_;
};

} // namespace kovrant::test
