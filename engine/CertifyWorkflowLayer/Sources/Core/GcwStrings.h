#pragma once
// The certify workflow's built-in English texts (1201010 to 1201200).
#include <cstdint>

struct GStringTableItem;

extern const GStringTableItem kGcwStrings[];
extern const int32_t kGcwStringCount;

// Registers them for "enUS"; a text already registered keeps its own.
void GcwRegisterStrings();
