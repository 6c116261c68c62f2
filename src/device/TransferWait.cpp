#include "TransferWait.h"

#include "TransferClock.h"

#include <QEventLoop>
#include <QTimer>

namespace kovrant {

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
        if (left <= 0)
            return false;
        QEventLoop loop;
        QObject::connect(&hub(), &TransferWait::woken, &loop, &QEventLoop::quit);
        QObject::connect(&clock, &TransferClock::advanced, &loop, &QEventLoop::quit);
        QTimer timer;
        const int interval = clock.realIntervalFor(uint32_t(left));
        if (interval >= 0) {
            timer.setTimerType(Qt::PreciseTimer);
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            timer.start(interval);
        }
        loop.exec();
    }
}

} // namespace kovrant
