/*
 * Narrows a stream of values down to two held ones, the lowest and the highest. Add compares each
 * value with these two, ToText joins them, and Read and Write carry them through optional
 * dictionary entries. The highest stays unset until a second value arrives, so a null highest is a
 * normal state.
 */
#include "GrGroupRange.h"

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GrFactory.h"

GAutoPtr<GrValueGroup> GrGroupRange::NewEmpty() const { return GAutoPtr<GrValueGroup>(new GrGroupRange()); }

GAutoPtr<GrValueGroup> GrGroupRange::Clone() const {
    GrGroupRange* copy = new GrGroupRange();
    if (fLowest.Get()) copy->fLowest = fLowest->Clone();
    if (fHighest.Get()) copy->fHighest = fHighest->Clone();
    return GAutoPtr<GrValueGroup>(copy);
}

void GrGroupRange::Add(const GrValue& value, int32_t page) {
    if (AddTableElements(value, page)) return;
    if (!fLowest.Get()) {
        fLowest = Borrow(value);
        return;
    }
    // Adding 5, 3, 8: 5 becomes the lowest; 3 is not above it, so 5 moves up to highest; 8 then
    // replaces 5, which leaves 3...8.
    if (fLowest->IsLess(value)) {
        if (!fHighest.Get() || fHighest->IsLess(value)) fHighest = Borrow(value);
        return;
    }
    // The lowest moves up with its ownership; a lowest that stays behind
    // and was owned is deleted by the assignment.
    if (!fHighest.Get()) fHighest = fLowest;
    fLowest = Borrow(value);
}

void GrGroupRange::ToText(GString& out) const {
    if (!fLowest.Get()) {
        out = GString("");
        return;
    }
    GString text = ValueText(*fLowest);
    // Adding the same value twice fills both ends, which still show as one value.
    if (fHighest.Get() && !fLowest->IsEquivalent(*fHighest)) {
        text.Append(GString("..."));
        text.Append(ValueText(*fHighest));
    }
    out = text;
}

void GrGroupRange::Read(const GAObject& object) {
    const GADict dict(object);
    fLowest = GrReadOptionalValue(dict, "LowestValue");
    fHighest = GrReadOptionalValue(dict, "HighestValue");
}

GAObject GrGroupRange::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "GroupRange", kGADirect);
    if (fLowest.Get()) dict.Put(GName("LowestValue"), fLowest->Write(doc));
    if (fHighest.Get()) dict.Put(GName("HighestValue"), fHighest->Write(doc));
    return dict;
}
