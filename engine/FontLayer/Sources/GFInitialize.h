#pragma once
// The font layer's counted start-up and shut-down, called by the document
// model's start and stop. Only the first start and the last stop do work.
#include <cstdint>

// Counts the call; true when the layer is up.
bool GFInitialize();
// Counts the call down; a call without a matching start changes nothing.
// Every call first writes the caches of the font-file managers removed from
// their registry (GFFileManagerRegistry).
void GFTerminate();
// How many starts are outstanding.
int32_t GFInitializeCount();
