#pragma once
// Page labels: the file's page-label number tree, read once at open into a
// flat list of ranges, and the label of any page computed from it. Labels
// are only read; the editor never writes the tree.
#include <cstdint>
#include <vector>

#include "Uni16String.h"

class GString;

namespace KvelDoc {

class PdfDocument;

struct PageLabelRange {
    // The 0-based index of the range's first page.
    int32_t fStart = 0;
    // 'D', 'R', 'r', 'A', 'a'; 0 without a style.
    uint8_t fStyle = 0;
    KvelSys::Core::uni16string fPrefix;
    int32_t fFirstNumberMinusOne = 0;
};

using PageLabelList = std::vector<PageLabelRange>;

// Engine text as a 16-bit string.
KvelSys::Core::uni16string GStringToUni16(const GString& text);

// Raises the engine's wrong-object-type exception for a malformed tree
// (also for a "Kids" cycle or a tree nested too deep); a catalog that
// cannot be read gives no labels.
PageLabelList ReadPageLabels(const PdfDocument& document);
// The label of the page with the 1-based number.
KvelSys::Core::uni16string FormatPageLabel(const PageLabelList& labels, int32_t pageNumber);
KvelSys::Core::uni16string FormatRoman(int64_t number, bool lowerCase);
KvelSys::Core::uni16string FormatLetters(int64_t number, bool lowerCase);

}  // namespace KvelDoc
