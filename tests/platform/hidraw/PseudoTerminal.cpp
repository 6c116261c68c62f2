/*
 * Wraps a pseudo-terminal pair. The constructor opens it in raw, non-blocking mode and records the
 * slave's path and device number, throwing std::system_error with errno if any step fails.
 * makeReadable writes one byte to the master so the slave becomes readable, drain empties the
 * slave, and hangUp closes both ends.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kovrant::test {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    int master = -1;
    int slave = -1;
    char name[64] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) < 0)
        fail("openpty");
    master_.reset(master);
    slave_.reset(slave);
    slavePath_ = name;
    // Raw mode: one byte written is one byte readable, with no echo back to the master.
    termios mode = {};
    if (::tcgetattr(slave, &mode) < 0)
        fail("tcgetattr");
    ::cfmakeraw(&mode);
    if (::tcsetattr(slave, TCSANOW, &mode) < 0)
        fail("tcsetattr");
    if (::fcntl(slave, F_SETFL, O_NONBLOCK) < 0 || ::fcntl(master, F_SETFL, O_NONBLOCK) < 0)
        fail("fcntl");
    struct stat status = {};
    if (::fstat(slave, &status) < 0)
        fail("fstat");
    // st_rdev is the device number of the slave terminal itself, not of the filesystem holding it.
    deviceNumber_ = status.st_rdev;
}

void PseudoTerminal::makeReadable() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(master_.get(), &byte, 1);
}

void PseudoTerminal::drain() {
    char buffer[64];
    // The slave is non-blocking, so the loop ends when read returns 0 or fails once the slave is
    // empty. After hangUp it does nothing.
    while (slave_ && ::read(slave_.get(), buffer, sizeof buffer) > 0) {
    }
}

void PseudoTerminal::hangUp() {
    slave_.reset();
    master_.reset();
}

} // namespace kovrant::test
