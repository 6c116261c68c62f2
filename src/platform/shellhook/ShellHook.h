#pragma once

#include "ProgramWatch.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace kovrant::platform {

// Tells the main window when a program opens a new top-level window, so a profile linked
// to that program can be switched in. Only windows that appear while the hook is active
// count; windows closing are never told.
class ShellHook : public QObject {
    Q_OBJECT
public:
    enum class Backend {
        Automatic, // X11 windows when an X display serves the session, else processes
        X11,       // X11 windows; falls back to processes when no display can be reached
        Processes, // new processes of this user, read from /proc
    };

    explicit ShellHook(Backend backend = Backend::Automatic, QObject* parent = nullptr);
    ~ShellHook() override;

    // remember = true stores `on` as the state the hook should have; the hook is then
    // active when `on` and the remembered state are both true. A busy window switches it
    // off with (false, false) and back with (true, false) without changing what is
    // remembered, so a device list emptied in the meantime keeps it off.
    void SetShellHook(bool on, bool remember);

    bool Active() const { return active_; }
    bool Remembered() const { return remembered_; }
    Backend UsedBackend() const { return used_; }

signals:
    // Paths the program may be linked by: its executable first, then, for a Windows
    // program under Wine, "C:\..." as Wine names it and the file inside the prefix.
    // Compare each with TClassDevice::MatchLinkedProgram (which ignores letter case).
    void ProgramWindowCreated(const QStringList& paths);

private:
    std::unique_ptr<ProgramWatch> watch_;
    Backend used_ = Backend::Processes;
    bool active_ = false;
    bool remembered_ = false;
};

} // namespace kovrant::platform
