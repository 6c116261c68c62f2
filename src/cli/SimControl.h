#pragma once

#include <QString>

#include <memory>

namespace kovrant::platform {
class HidBackend;
}

namespace kovrant::cli {

// What a test asks of the emulators behind --simulate: faults to show ("unanswered",
// "unanswered=CODE", "reply=CODE", "get=ID", "set=ID", "short=BYTES", "notready",
// "hold=get:ID:MS", "hold=set:ID:MS", comma-separated) and a file that receives
// every transfer, one line each ("get 43 298", "set 42 00 01 ...", "out 04 02 ...", "in 04 02
// ..."), when the command ends.
class SimControl {
public:
    // Answers nullptr with a one-line reason when the fault list does not parse or there
    // are no emulators.
    static std::unique_ptr<SimControl> create(platform::HidBackend& backend,
                                              const QString& simulateList, const QString& faults,
                                              const QString& logFile, QString& error);
    ~SimControl();
    SimControl(const SimControl&) = delete;
    SimControl& operator=(const SimControl&) = delete;

    // Writes the log file; false when it cannot be written.
    bool writeLog() const;

private:
    struct Private;
    explicit SimControl(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d_;
};

} // namespace kovrant::cli
