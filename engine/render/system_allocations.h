#pragma once
// The system's libraries keep a little memory for good once a window has opened: libdbus a read
// buffer of the session-bus connection SDL makes for the screen saver and input methods, and the GL
// driver its one-time set-up. None of it is ours and none can be given back (SDL_Quit and
// dbus_shutdown leave it all), so in a sanitizer build the leak checker ignores what is allocated
// inside those calls alone, by a SystemAllocations held around them; everything the game allocates
// stays checked. The GL driver also keeps what it compiles for each draw in its own globals, which
// vanish when it is unloaded at the window's close: in a sanitizer build it is kept loaded until the
// program ends (keepGlDriverLoaded), so that memory stays reachable, as it is in fact.
#if defined(__SANITIZE_ADDRESS__)
#define MOAT_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOAT_LEAK_CHECKS 1
#endif
#endif
#ifdef MOAT_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace moat {

struct SystemAllocations {
    SystemAllocations() {
#ifdef MOAT_LEAK_CHECKS
        __lsan_disable();
#endif
    }
    ~SystemAllocations() {
#ifdef MOAT_LEAK_CHECKS
        __lsan_enable();
#endif
    }
    SystemAllocations(const SystemAllocations&) = delete;
    SystemAllocations& operator=(const SystemAllocations&) = delete;
};

// Sanitizer builds only (elsewhere it does nothing): marks the loaded GL driver never to be unloaded.
void keepGlDriverLoaded();

}  // namespace moat
