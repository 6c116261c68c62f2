#pragma once

#include <X11/Xlib.h>

namespace kovrant::platform {

// A device or keyboard that disappears between a query and a write raises an X error;
// Xlib's default handler would end the program. Errors are collected while a trap is
// alive.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display)
        : display_(display) {
        XSync(display_, False);
        errors_ = 0;
        previous_ = XSetErrorHandler(&X11ErrorTrap::Handler);
    }
    ~X11ErrorTrap() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Sends what is queued and says whether any request failed so far.
    bool Failed() {
        XSync(display_, False);
        return errors_ != 0;
    }

private:
    static int Handler(Display*, XErrorEvent*) {
        ++errors_;
        return 0;
    }

    static inline int errors_ = 0;
    Display* display_;
    XErrorHandler previous_ = nullptr;
};

} // namespace kovrant::platform
