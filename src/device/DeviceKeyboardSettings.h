#pragma once

namespace kovrant {

// The keyboard repeat a profile carries, in the codes the profile stores: delay 0..3
// (250, 500, 750, 1000 ms), rate 0..31 (about 2.5 to 30 characters a second).
struct KeyRepeat {
    int delay = 1;
    int rate = 31;
};

// Which of the two the desktop session can take; a page shows the others disabled.
struct KeyRepeatSupport {
    bool delay = false;
    bool rate = false;
};

// The host's lock keys, as the session shows them.
struct LockKeyStates {
    bool numLock = false;
    bool capsLock = false;
    bool scrollLock = false;
};

} // namespace kovrant
