#pragma once
// The English texts of the file-database tools (11023000 to 11023013).
#include <cstdint>

#include "GStringTable.h"

constexpr int32_t kGfmtTextCopy = 11023000;
constexpr int32_t kGfmtTextFavorites = 11023001;
constexpr int32_t kGfmtTextRecent = 11023002;
constexpr int32_t kGfmtTextSaveFailed = 11023010;
constexpr int32_t kGfmtTextCannotSaveHere = 11023011;
constexpr int32_t kGfmtTextSaveLocalInstead = 11023013;

// Registers the texts for "enUS" in WinAnsiEncoding; ids that already have a
// text keep it, so later calls change nothing. Every tool registers them
// when it is made, so they are there again after the engine restarted.
void GfmtRegisterToolStrings();
