// A program for the shell hook tests to start: it opens top-level windows or just runs,
// and stays until its standard input closes.
//   shellhook_test_program windows N      N windows; prints their ids, one a line
//   shellhook_test_program wait           prints "ready"
//   shellhook_test_program rename MS      prints "ready", and after MS ms shows
//                                         $RENAME_TO as its whole command line, as Wine does
//                                         once it has loaded a program
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void WaitForStdinToClose() {
    char buffer[64];
    while (::read(0, buffer, sizeof buffer) > 0) {
    }
}

int OpenWindows(int count) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 3;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection, window);
        std::printf("%u\n", window);
    }
    // Round trip: the windows exist on the server before anyone hears of them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::fflush(stdout);
    WaitForStdinToClose();
    xcb_disconnect(connection);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "windows") == 0)
        return OpenWindows(std::atoi(argv[2]));
    if (argc >= 2 && std::strcmp(argv[1], "wait") == 0) {
        std::puts("ready");
        std::fflush(stdout);
        WaitForStdinToClose();
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "rename") == 0) {
        const char* newName = std::getenv("RENAME_TO");
        if (!newName)
            return 2;
        std::puts("ready");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        // The arguments lie one after the other; overwrite them all with the new name.
        char* begin = argv[0];
        char* end = argv[argc - 1] + std::strlen(argv[argc - 1]);
        const size_t room = size_t(end - begin);
        if (std::strlen(newName) > room)
            return 4;
        std::memset(begin, 0, room);
        std::memcpy(begin, newName, std::strlen(newName));
        WaitForStdinToClose();
        return 0;
    }
    std::fprintf(stderr, "usage: %s windows N | wait | rename MS\n", argv[0]);
    return 2;
}
