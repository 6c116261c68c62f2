/*
 * Chooses the watch that reports program starts and passes on its reports only while the hook is
 * active. The constructor tries the X11 window watch when X11 is asked for, or when an X display
 * serves a session that is not Wayland; whenever that connection fails, it falls back to the
 * process watch. SetShellHook then starts or stops the chosen watch.
 */
#include "ShellHook.h"

#include "ProcessStartWatch.h"
#include "X11WindowWatch.h"

namespace kovrant::platform {

namespace {

// A Wayland session shows only XWayland's windows through X11; its own clients would
// go unseen, so there the processes are watched instead.
bool WaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

} // namespace

ShellHook::ShellHook(Backend backend, QObject* parent)
    : QObject(parent) {
    const bool tryX11 =
        backend == Backend::X11 || (backend == Backend::Automatic && !WaylandSession() &&
                                    !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (tryX11) {
        watch_ = X11WindowWatch::Connect();
        if (watch_)
            used_ = Backend::X11;
    }
    if (!watch_) {
        watch_ = std::make_unique<ProcessStartWatch>();
        used_ = Backend::Processes;
    }
    connect(watch_.get(), &ProgramWatch::ProgramStarted, this, [this](const QStringList& paths) {
        if (active_)
            emit ProgramWindowCreated(paths);
    });
}

ShellHook::~ShellHook() = default;

void ShellHook::SetShellHook(bool on, bool remember) {
    if (remember)
        remembered_ = on;
    const bool wanted = on && remembered_;
    // Start or Stop runs only on a real change of state: two calls of (false, false) in a row stop
    // the watch once.
    if (wanted == active_)
        return;
    active_ = wanted;
    if (active_)
        watch_->Start();
    else
        watch_->Stop();
}

} // namespace kovrant::platform
