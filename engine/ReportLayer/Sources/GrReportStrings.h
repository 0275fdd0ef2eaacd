#pragma once
// The report layer's built-in English texts (5201000 to 5201071): the words
// that value texts, value groups and the report database's own records are
// made of.
#include <cstdint>

#include "GStringTable.h"

constexpr int32_t kGrTextOccurrences = 5201000;          // "(%1x)"
constexpr int32_t kGrTextOccurrencesOnPages = 5201001;   // "(%1x on pages %2)"
constexpr int32_t kGrTextOccurrencesOnPage = 5201002;    // "(%1x on page %2)"
constexpr int32_t kGrTextYes = 5201010;
constexpr int32_t kGrTextNo = 5201011;
constexpr int32_t kGrTextMinus = 5201012;
constexpr int32_t kGrTextPlus = 5201013;
constexpr int32_t kGrTextTrue = 5201014;
constexpr int32_t kGrTextFalse = 5201015;
constexpr int32_t kGrTextUnknownColorSpace = 5201030;
constexpr int32_t kGrTextNChannelColorSpace = 5201045;
// The text of comparator code c (1 to 10) is kGrTextComparatorBase + c.
constexpr int32_t kGrTextComparatorBase = 5201059;
constexpr int32_t kGrTextFileInfoRecord = 5201070;
constexpr int32_t kGrTextEngineFlavorRecord = 5201071;

extern const GStringTableItem kGrReportStrings[];
extern const int32_t kGrReportStringCount;

// Registers the texts for "enUS" in WinAnsiEncoding; ids that already have
// a text keep it, so a second call changes nothing.
void GrRegisterReportStrings();
