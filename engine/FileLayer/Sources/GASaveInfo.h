#pragma once
// How one indirect object is written by a save: the number and generation
// it gets in the written file, where it was written, and the marks that
// merging, incremental saves and linearization set on it. The gathering
// walk makes every record with the object's own number and generation and
// everything else zero.
#include <cstdint>

struct GASaveInfo {
    GASaveInfo() {}
    GASaveInfo(uint32_t n, uint16_t g) : number(n), generation(g) {}

    // The number (low 29 bits) and generation in the written file; for an
    // object merged into an equal one, those of the object it was merged
    // into.
    uint32_t number = 0;
    uint16_t generation = 0;
    // Position of the written object's number.
    int64_t offset = 0;
    // The object stream holding the object, and its place in it.
    uint32_t objectStream = 0;
    uint32_t index = 0;
    // The linearization part (0 = none) and the place in its list.
    uint8_t part = 0;
    uint32_t partIndex = 0;
    // Not written and no cross-reference entry: merged away, or unchanged
    // in an incremental save.
    bool notWritten = false;
    // Never merged into another object (it may be merged into): reached as
    // the value of "Annots" or "Fields", or already in the file when the
    // save is incremental.
    bool pinned = false;
    // Keeps its number and generation when the save renumbers.
    bool keepsNumber = false;
};
