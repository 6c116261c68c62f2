/*
 * Watches the root window's client list over an xcb connection and turns newly listed windows into
 * program starts. Connect opens the connection. The constructor finds the root, interns the atoms
 * and turns on X-Resource lookups when version 1.2 is present. Start subscribes to property
 * changes and seeds known_ from the current list. From then on the socket notifier drives
 * ReadEvents, which calls ClientListChanged once for each batch of events that touches the list.
 * That method picks out unknown windows, forgets destroyed ones, maps the new windows to processes
 * and emits one ProgramStarted per process.
 */
#include "X11WindowWatch.h"

#include "ProgramPaths.h"

#include <QSocketNotifier>

#include <unistd.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kovrant::platform {

namespace {

// xcb allocates replies with malloc, so they are released with free; XcbReply frees one on every
// return path.
template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

} // namespace

std::unique_ptr<X11WindowWatch> X11WindowWatch::Connect(const Options& options) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    // xcb_connect hands back a connection object even when it fails, and that object still has to
    // be released with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11WindowWatch>(new X11WindowWatch(connection, screen, options));
}

X11WindowWatch::X11WindowWatch(xcb_connection_t* connection, int screen, const Options& options)
    : connection_(connection) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen the display name chose, so screen 1 takes one step; rem bounds the walk
    // by the number of screens.
    for (int i = 0; i < screen && it.rem > 0; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;

    // Each Atom call is a blocking round trip; a failed one yields XCB_ATOM_NONE.
    atomClientList_ = Atom("_NET_CLIENT_LIST");
    atomWmPid_ = Atom("_NET_WM_PID");
    atomClientMachine_ = Atom("WM_CLIENT_MACHINE");

    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even when it is cut short. PidFromProperty compares it with WM_CLIENT_MACHINE.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        hostName_ = host;

    const xcb_query_extension_reply_t* res = xcb_get_extension_data(connection_, &xcb_res_id);
    if (options.useXRes && res && res->present) {
        // Client ids, and with them the peer's process, came with version 1.2.
        XcbReply<xcb_res_query_version_reply_t> version(xcb_res_query_version_reply(
            connection_, xcb_res_query_version(connection_, 1, 2), nullptr));
        // Server 1.1 gives false, while 1.2 and 2.0 give true; with no reply the lookups stay off
        // and only "_NET_WM_PID" is used.
        xresOk_ = version && (version->server_major > 1 ||
                              (version->server_major == 1 && version->server_minor >= 2));
    }

    // The notifier fires when the connection's socket has data and so drives ReadEvents from the
    // event loop.
    notifier_ =
        new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11WindowWatch::ReadEvents);
}

X11WindowWatch::~X11WindowWatch() {
    // The notifier goes first so that it no longer watches the descriptor that xcb_disconnect
    // closes.
    delete notifier_;
    xcb_disconnect(connection_);
}

uint32_t X11WindowWatch::Atom(const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

void X11WindowWatch::Start() {
    // A second Start does nothing, so known_ is not reseeded while the watch is running.
    if (active_)
        return;
    active_ = true;
    // Listen first, then read: a change in between is either in the first reading or
    // comes as an event.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // This request is not flushed here; the reply that ReadClientList waits for sends it first.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    const std::vector<uint32_t> listed = ReadClientList();
    // Every window listed now counts as known, so windows that were open before Start are never
    // reported.
    known_.clear();
    known_.insert(listed.begin(), listed.end());
    // Drains events that arrived in the meantime: events already in xcb's queue would not make the
    // socket notifier fire.
    ReadEvents();
}

void X11WindowWatch::Stop() {
    if (!active_)
        return;
    active_ = false;
    const uint32_t mask = 0;
    // An empty mask ends the property events. No reply is awaited, so the flush is what sends the
    // request.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    known_.clear();
}

void X11WindowWatch::ReadEvents() {
    // Round trips while handling a change can pull later events into xcb's queue, where
    // the socket no longer shows them; so read until both are empty.
    for (;;) {
        bool listChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The high bit only marks events sent with SendEvent, so it is masked off before the
            // type is compared.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (property->window == root_ && property->atom == atomClientList_)
                    listChanged = true;
            }
            std::free(event);
        }
        // Checked after draining the queue, so events already received are still consumed before
        // the watch shuts down.
        if (xcb_connection_has_error(connection_)) {
            // The server went away; there is nothing more to watch.
            notifier_->setEnabled(false);
            return;
        }
        // Many notifications in one batch lead to one reread: five list updates give a single
        // ClientListChanged.
        if (!listChanged || !active_)
            return;
        ClientListChanged();
    }
}

std::vector<uint32_t> X11WindowWatch::ReadClientList() {
    std::vector<uint32_t> windows;
    // A length of 1<<20 32-bit units asks for the whole list in a single reply.
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, atomClientList_, XCB_ATOM_WINDOW, 0, 1u << 20),
        nullptr));
    // A missing list or one of another type reads as empty. ClientListChanged then finds nothing
    // new and only asks about each known window.
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW)
        return windows;
    const auto* ids = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so it is divided by 4 to get window ids.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    windows.assign(ids, ids + count);
    return windows;
}

void X11WindowWatch::ForgetDestroyed(const std::vector<uint32_t>& listed) {
    std::vector<uint32_t> unlisted;
    // set_difference needs both inputs sorted: known_ is a std::set, and ClientListChanged sorts
    // listed.
    std::set_difference(known_.begin(), known_.end(), listed.begin(), listed.end(),
                        std::back_inserter(unlisted));
    std::vector<xcb_get_geometry_cookie_t> cookies;
    cookies.reserve(unlisted.size());
    // All requests go out before any reply is awaited, so checking many windows takes about one
    // round trip.
    for (uint32_t window : unlisted)
        cookies.push_back(xcb_get_geometry(connection_, window));
    for (size_t i = 0; i < unlisted.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_geometry_reply_t> reply(
            xcb_get_geometry_reply(connection_, cookies[i], &error));
        // An error reply is taken to mean the window is gone. A window that still exists but is no
        // longer listed stays in known_, so it is not reported again if it returns.
        if (error) {
            known_.erase(unlisted[i]);
            std::free(error);
        }
    }
}

void X11WindowWatch::ClientListChanged() {
    std::vector<uint32_t> listed = ReadClientList();
    // Sorting serves ForgetDestroyed, and removing duplicates keeps a window listed twice from
    // being handled twice.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());

    std::vector<uint32_t> fresh;
    // insert reports true only for ids not already known, so only those count as fresh.
    for (uint32_t window : listed)
        if (known_.insert(window).second)
            fresh.push_back(window);
    ForgetDestroyed(listed);
    if (fresh.empty())
        return;

    // Several windows of one program in one change are one start for the profiles.
    std::vector<pid_t> told;
    // Windows of this program are never reported.
    const pid_t self = ::getpid();
    for (pid_t pid : ProcessesOf(fresh)) {
        if (pid <= 0 || pid == self || std::find(told.begin(), told.end(), pid) != told.end())
            continue;
        told.push_back(pid);
        const QStringList paths = ProgramPathsOfProcess(pid);
        if (!paths.isEmpty())
            emit ProgramStarted(paths);
        // A slot connected to ProgramStarted may call Stop; the remaining processes are then
        // dropped.
        if (!active_)
            return;
    }
}

std::vector<pid_t> X11WindowWatch::ProcessesOf(const std::vector<uint32_t>& windows) {
    // 0 marks a window whose process is still unknown.
    std::vector<pid_t> pids(windows.size(), 0);
    if (xresOk_) {
        std::vector<xcb_res_query_client_ids_cookie_t> cookies;
        cookies.reserve(windows.size());
        for (uint32_t window : windows) {
            // Asks for the local process id of the client that owns this window.
            xcb_res_client_id_spec_t clientId{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            cookies.push_back(xcb_res_query_client_ids(connection_, 1, &clientId));
        }
        for (size_t i = 0; i < windows.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            XcbReply<xcb_res_query_client_ids_reply_t> reply(
                xcb_res_query_client_ids_reply(connection_, cookies[i], &error));
            // An error is discarded (free of null does nothing), and the window then falls back to
            // its property.
            std::free(error);
            if (!reply)
                continue;
            for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                // Which id this is, and how many bytes of value follow it.
                const auto& [client, valueBytes] = *it.data;
                // The value is read only when it holds at least one 32-bit number.
                if ((client.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                    valueBytes >= sizeof(uint32_t))
                    pids[i] = pid_t(xcb_res_client_id_value_value(it.data)[0]);
            }
        }
    }
    // Windows left at 0 or below, because X-Resource is off or gave no answer, try "_NET_WM_PID"
    // instead.
    for (size_t i = 0; i < windows.size(); ++i)
        if (pids[i] <= 0)
            pids[i] = PidFromProperty(windows[i]);
    return pids;
}

pid_t X11WindowWatch::PidFromProperty(uint32_t window) {
    // Both requests are sent before either reply is awaited.
    auto pidCookie = xcb_get_property(connection_, 0, window, atomWmPid_, XCB_ATOM_CARDINAL, 0, 1);
    auto hostCookie =
        xcb_get_property(connection_, 0, window, atomClientMachine_, XCB_ATOM_STRING, 0, 256);
    XcbReply<xcb_get_property_reply_t> pidReply(
        xcb_get_property_reply(connection_, pidCookie, nullptr));
    XcbReply<xcb_get_property_reply_t> hostReply(
        xcb_get_property_reply(connection_, hostCookie, nullptr));
    // A missing or short pid property gives 0, which ClientListChanged skips.
    if (!pidReply || pidReply->format != 32 || xcb_get_property_value_length(pidReply.get()) < 4)
        return 0;
    // A process number means nothing on another machine's display client.
    if (hostReply && hostReply->format == 8) {
        const int length = xcb_get_property_value_length(hostReply.get());
        QByteArray host(static_cast<const char*>(xcb_get_property_value(hostReply.get())), length);
        // Trailing NULs are stripped, so "host\0" compares equal to "host".
        while (host.endsWith('\0'))
            host.chop(1);
        // An empty name on either side does not reject the pid; only two different, non-empty
        // names do.
        if (!host.isEmpty() && !hostName_.isEmpty() && host != hostName_)
            return 0;
    }
    // The first 32-bit value of the property is taken as the process id.
    return pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(pidReply.get())));
}

} // namespace kovrant::platform
