/*
 * Each wait loops: it checks done() and the time left, then runs a fresh nested event loop that
 * quits on the hub's woken signal, a clock step, or a timer for the time left. A file-level
 * counter tracks running waits.
 */
#include "TransferWait.h"

#include "TransferClock.h"

#include <QEventLoop>
#include <QTimer>

namespace kovrant {

namespace {

int runningWaits = 0;

class RunningScope {
public:
    RunningScope() { ++runningWaits; }
    ~RunningScope() { --runningWaits; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

} // namespace

int TransferWait::running() {
    return runningWaits;
}

TransferWait& TransferWait::hub() {
    static TransferWait instance;
    return instance;
}

void TransferWait::wakeAll() {
    emit hub().woken();
}

bool TransferWait::until(TransferClock& clock, uint32_t deadlineTick,
                         const std::function<bool()>& done) {
    for (;;) {
        if (done())
            return true;
        const uint32_t now = clock.tickMs();
        // Signed difference so the wait survives the tick counter wrapping.
        const int32_t left = int32_t(deadlineTick - now);
        // Example: deadline 3 with now 0xFFFFFFFE gives left 5, so the wait goes on across the
        // wrap.
        if (left <= 0)
            return false;
        QEventLoop loop;
        QObject::connect(&hub(), &TransferWait::woken, &loop, &QEventLoop::quit);
        QObject::connect(&clock, &TransferClock::advanced, &loop, &QEventLoop::quit);
        QTimer timer;
        const int interval = clock.realIntervalFor(uint32_t(left));
        // A manual clock answers -1, so no timer starts and only a clock step or a wake ends the
        // loop.
        if (interval >= 0) {
            timer.setTimerType(Qt::PreciseTimer);
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(interval);
        }
        // Counts this wait as running only while its loop executes.
        const RunningScope scope;
        loop.exec();
    }
}

} // namespace kovrant
