#pragma once
// Copying and moving the folder view's images to the other drive: from the internal memory to the
// USB drive (the JPEG and the item file) or back into the internal memory. The checked entries go,
// or the selected one when none is checked; one question before the first image whose id is
// already on the destination, and one report at the end.

#include <cstdint>

// Side-bar buttons 6 and 7 of the folder view.
void copyArchiveImages();
void moveArchiveImages();

// The operation's question and report: a box of the key's text with that button set and kind,
// answering the button pressed. Tests put their own in and the default back (null).
using TransferBox = int32_t (*)(const char* key, int32_t buttonSet, int32_t kind);
void setTransferBox(TransferBox box);
