#include "platform/storage/Durability.h"

// Files and the settings store are synced to disk before they replace the old ones: there is
// nothing left to do.
void NoteDataChanged() {}
