#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>

namespace kovrant {

// The millisecond tick every transfer timeout and gap reads. Tests substitute a manual
// clock so that limits of seconds run in milliseconds.
class TransferClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual uint32_t tickMs() const = 0;
    // How long, in real milliseconds, a wait sleeps before the clock has advanced by ms;
    // -1 when only advanced() moves the clock.
    virtual int realIntervalFor(uint32_t ms) const = 0;

signals:
    // A manual clock moved: waits look at the time again.
    void advanced();
};

class SteadyClock final : public TransferClock {
    Q_OBJECT
public:
    explicit SteadyClock(QObject* parent = nullptr);
    uint32_t tickMs() const override { return uint32_t(elapsed_.elapsed()); }
    int realIntervalFor(uint32_t ms) const override { return int(ms); }

private:
    QElapsedTimer elapsed_;
};

// Time moves only when a test says so.
class ManualClock final : public TransferClock {
    Q_OBJECT
public:
    using TransferClock::TransferClock;
    uint32_t tickMs() const override { return tick_; }
    int realIntervalFor(uint32_t) const override { return -1; }
    void advance(uint32_t ms) {
        tick_ += ms;
        emit advanced();
    }

private:
    uint32_t tick_ = 1000;
};

} // namespace kovrant
