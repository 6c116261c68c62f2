#pragma once

#include "ProgramWatch.h"

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

namespace kovrant::platform {

// New top-level windows as the window manager lists them in the root window's
// "_NET_CLIENT_LIST". That list names the client windows themselves, not the frames a
// reparenting manager wraps them in, so the window's owner is the program that made it.
// The owner's process comes from the X-Resource extension (the server knows the peer of
// a local connection), else from the window's "_NET_WM_PID".
class X11WindowWatch : public ProgramWatch {
    Q_OBJECT
public:
    struct Options {
        // Off only to exercise the "_NET_WM_PID" path on a server that has X-Resource.
        bool useXRes = true;
    };

    // Null when no X server can be reached.
    static std::unique_ptr<X11WindowWatch> Connect(const Options& options);
    static std::unique_ptr<X11WindowWatch> Connect() { return Connect(Options{}); }
    ~X11WindowWatch() override;

    void Start() override;
    void Stop() override;

    bool UsesXRes() const { return xresOk_; }

private:
    X11WindowWatch(xcb_connection_t* connection, int screen, const Options& options);

    void ReadEvents();
    void ClientListChanged();
    std::vector<uint32_t> ReadClientList();
    void ForgetDestroyed(const std::vector<uint32_t>& listed);
    std::vector<pid_t> ProcessesOf(const std::vector<uint32_t>& windows);
    pid_t PidFromProperty(uint32_t window);
    uint32_t Atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
    uint32_t atomClientList_ = 0;
    uint32_t atomWmPid_ = 0;
    uint32_t atomClientMachine_ = 0;
    bool xresOk_ = false;
    bool active_ = false;
    QByteArray hostName_;
    QSocketNotifier* notifier_ = nullptr;
    // Windows already seen in the list. A window leaves this set only once it is
    // destroyed, so a list that is emptied and filled again (a new window manager taking
    // over) does not make every open window look new.
    std::set<uint32_t> known_;
};

} // namespace kovrant::platform
