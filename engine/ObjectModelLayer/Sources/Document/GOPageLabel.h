#pragma once
// The label of one page: numbering style, prefix and the page's number. A
// range of the document's page labels is the label of its first page.
#include <cstdint>

#include "GADict.h"
#include "GString.h"

class GADoc;

class GOPageLabel {
public:
    enum Style : int32_t {
        kNone = 0,        // the prefix alone
        kDecimal = 1,     // "D"
        kUpperRoman = 2,  // "R"
        kLowerRoman = 3,  // "r"
        kUpperLetter = 4, // "A"
        kLowerLetter = 5  // "a"
    };

    GOPageLabel() = default;
    GOPageLabel(int32_t style, const GString& prefix, int32_t number)
        : fStyle(style), fPrefix(prefix), fNumber(number) {}

    int32_t GetStyle() const { return fStyle; }
    const GString& GetPrefix() const { return fPrefix; }
    int32_t GetNumber() const { return fNumber; }
    void SetNumber(int32_t number) { fNumber = number; }

    // The label of the page `offset` pages after the start of the range
    // whose page-label dictionary this is.
    void ReadFrom(const GADict& dict, int32_t offset);
    // A new indirect page-label dictionary of this label as a range start.
    GADict MakeDict(const GADoc& doc) const;

    bool operator==(const GOPageLabel& other) const {
        return fStyle == other.fStyle && fPrefix == other.fPrefix && fNumber == other.fNumber;
    }
    bool operator!=(const GOPageLabel& other) const { return !(*this == other); }
    // Whether `next` is the label the page after this one has in the same range.
    bool Continues(const GOPageLabel& next) const;

private:
    int32_t fStyle = kNone;
    GString fPrefix;
    int32_t fNumber = 1;
};

// The style of an "S" name; 0 for any name not in the list (case counts).
int32_t PageLabelStyleFromName(const char* name);
