#include "TransferClock.h"

namespace kovrant {

// Starts the timer, so ticks count from the clock's construction.
SteadyClock::SteadyClock(QObject* parent)
    : TransferClock(parent) {
    elapsed_.start();
}

} // namespace kovrant
