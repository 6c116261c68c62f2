#pragma once

#include <QObject>

namespace kovrant {

// How many skinned dialogs are open in this process. Devices may only record macros
// while one is open, so the shell listens for the count leaving or reaching zero.
class OpenDialogCounter : public QObject {
    Q_OBJECT
public:
    static OpenDialogCounter& instance();

    int count() const { return count_; }
    void raise();
    void lower();

signals:
    // The count changed between zero and above zero.
    void anyOpenChanged(bool anyOpen);

private:
    OpenDialogCounter() = default;
    int count_ = 0;
};

// Holds the count raised for the lifetime of one open dialog.
class OpenDialogScope {
public:
    OpenDialogScope() { OpenDialogCounter::instance().raise(); }
    ~OpenDialogScope() { OpenDialogCounter::instance().lower(); }
    OpenDialogScope(const OpenDialogScope&) = delete;
    OpenDialogScope& operator=(const OpenDialogScope&) = delete;
};

} // namespace kovrant
