/*
 * Converts a page label between its dictionary form and its style, prefix and number. Reading
 * fills in a default for each missing key and writing leaves those same defaults out, so the two
 * methods have to agree on them.
 */
#include "GOPageLabel.h"

#include <cstring>

#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"

namespace {

// Indexed by the style value. Slot 0 is null, so lookups start at 1 and never pass it to a string
// compare.
const char* const kGOPageLabelStyleNames[] = {nullptr, "D", "R", "r", "A", "a"};

}  // namespace

int32_t PageLabelStyleFromName(const char* name) {
    for (int32_t style = 1; style <= 5; ++style)
        if (std::strcmp(name, kGOPageLabelStyleNames[style]) == 0) return style;
    return GOPageLabel::kNone;
}

void GOPageLabel::ReadFrom(const GADict& dict, int32_t offset) {
    GAObject style;
    dict.Get(style, GName("S"));
    fStyle = kNone;
    if (style.GetType() == kGAName) {
        // The name's exact bytes, so that "D\0x" is no "D".
        const GAName name(style);
        for (int32_t s = kDecimal; s <= kLowerLetter; ++s)
            if (name.Equals(kGOPageLabelStyleNames[s])) fStyle = s;
    }
    GAObject prefix;
    dict.Get(prefix, GName("P"));
    fPrefix = GString();
    if (prefix.GetType() == kGAString) GAString(prefix).GetText(fPrefix);
    GAObject start;
    dict.Get(start, GName("St"));
    // A missing start counts as 1, so offset 2 gives 3, while a stored 5 gives 7.
    fNumber = start.GetType() == kGANumber ? GANumber(start).GetLong() : 1;
    // Wraps as the 32-bit arithmetic of the stored number does, without
    // the undefined overflow.
    fNumber = static_cast<int32_t>(static_cast<uint32_t>(fNumber) + static_cast<uint32_t>(offset));
}

GADict GOPageLabel::MakeDict(const GADoc& doc) const {
    const GADict dict(doc, kGAIndirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("PageLabel"), kGADirect));
    if (fStyle >= kDecimal && fStyle <= kLowerLetter)
        dict.Put(GName("S"), GAName(doc, GBuffer(kGOPageLabelStyleNames[fStyle]), kGADirect));
    if (!fPrefix.IsEmpty()) dict.Put(GName("P"), GAString(doc, fPrefix, kGADirect));
    if (fNumber != 1) dict.Put(GName("St"), GANumber(doc, fNumber, kGADirect));
    return dict;
}

bool GOPageLabel::Continues(const GOPageLabel& next) const {
    // Widened to 64 bits, so 2147483647 simply has no successor instead of overflowing.
    return static_cast<int64_t>(next.fNumber) == static_cast<int64_t>(fNumber) + 1 && next.fStyle == fStyle &&
           next.fPrefix == fPrefix;
}
