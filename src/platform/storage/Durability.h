#pragma once

// Says that a change to the data folder is complete (a file replaced, a setting written).
// On the desktop it is on disk by then already; the browser keeps the folder in memory and
// copies it to IndexedDB, which this starts, so that a page closed at any moment keeps every
// change up to the last one completed.
void NoteDataChanged();
