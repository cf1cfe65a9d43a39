#include "engine/platform/web.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace moat::web {

#ifdef __EMSCRIPTEN__

void reportLoadProgress(double done) {
    EM_ASM({ if (Module.moatLoadProgress) Module.moatLoadProgress($0); }, done);
}

void persistStorage() {
    // One write to IndexedDB at a time; a write asked for meanwhile follows when it is done.
    EM_ASM({
        if (Module.moatSyncing) { Module.moatSyncAgain = true; return; }
        Module.moatSyncing = true;
        const again = () => {
            FS.syncfs(false, (err) => {
                if (err) console.warn('moathouse: cannot store the settings in the browser: ' + err);
                if (Module.moatSyncAgain) { Module.moatSyncAgain = false; again(); }
                else Module.moatSyncing = false;
            });
        };
        again();
    });
}

#else

void reportLoadProgress(double) {}
void persistStorage() {}

#endif

}  // namespace moat::web
