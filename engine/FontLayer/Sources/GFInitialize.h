#pragma once
// Counted start and stop of the font layer. The first start registers the
// layer's texts and makes the FreeType library that new font programs use;
// the last stop lets go of it (programs still alive keep their own share).
#include <cstdint>

void GFInitialize();
void GFTerminate();
// How many starts are not yet matched by a stop.
int32_t GFGetInitializeCount();
