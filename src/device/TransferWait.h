#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

namespace kovrant {

class TransferClock;

// Device waits: a nested event loop that sleeps until something that could end the wait
// happens (a routed reply, a detach, termination, a clock step) or its deadline passes.
// Everything else the user does keeps running inside it, as the device code expects.
class TransferWait : public QObject {
    Q_OBJECT
public:
    // The one hub every waker signals.
    static TransferWait& hub();

    // Runs the event loop until done() holds (true) or the clock reaches deadlineTick
    // (false). done() is checked first, so a wait whose condition already holds costs
    // nothing.
    static bool until(TransferClock& clock, uint32_t deadlineTick,
                      const std::function<bool()>& done);

    // Wakes every running wait to check its condition again.
    static void wakeAll();

    // How many waits are running now, nested. Whatever an event does while one runs
    // happens under a device operation that has not returned yet, so nothing the
    // operation holds (the device objects above all) may be destroyed then.
    static int running();

signals:
    void woken();
};

} // namespace kovrant
