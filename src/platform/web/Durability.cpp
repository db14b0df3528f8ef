#include "platform/storage/Durability.h"

#include <emscripten.h>

// The page's loader (web/shell/tilecross.js) copies the data folder to IndexedDB: at once
// when no copy is running, else once more when the running one ends.
void NoteDataChanged() {
    EM_ASM({
        if (Module.tilecrossSyncData) {
            Module.tilecrossSyncData();
        }
    });
}
