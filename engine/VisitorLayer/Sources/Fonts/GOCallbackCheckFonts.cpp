/*
 * Keeps one file-local callback pointer, which Get reads and Set swaps.
 */
#include "GOCallbackCheckFonts.h"

namespace {
GOCallbackCheckFonts* gGOCallbackCheckFonts = nullptr;
}

GOCallbackCheckFonts::~GOCallbackCheckFonts() = default;

GOCallbackCheckFonts* GOCallbackCheckFonts::Get() { return gGOCallbackCheckFonts; }

GOCallbackCheckFonts* GOCallbackCheckFonts::Set(GOCallbackCheckFonts* callback) {
    // Read before the overwrite, so a caller can later restore it through Set.
    GOCallbackCheckFonts* previous = gGOCallbackCheckFonts;
    gGOCallbackCheckFonts = callback;
    return previous;
}
