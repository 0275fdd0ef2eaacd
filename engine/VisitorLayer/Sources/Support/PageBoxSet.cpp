/*
 * Keeps a rectangle and a presence flag for each box slot, plus a rotation, and works out which
 * rectangle applies when a box is absent or reaches outside the media box. A slot number out of
 * range is ignored by SetBox and gives a zero rectangle, false or 0 elsewhere. The static tables
 * are indexed by slot and serve the diagram layout with nesting order and letter texts.
 */
#include "PageBoxSet.h"

#include "GBuffer.h"
#include "GNumerics.h"
#include "GStringTable.h"
#include "GrValue.h"

namespace {

const GStringTableItem kPageBoxLetters[] = {
    {45319, "M"}, {45320, "C"}, {45321, "T"}, {45322, "B"}, {45323, "A"},
};

// Both intersected; no common part gives the zero rectangle.
PageBoxSet::Rect PageBoxClip(PageBoxSet::Rect box, const PageBoxSet::Rect& within) {
    box.Intersect(within);
    return box;
}

}  // namespace

void PageBoxSet::Clear() {
    for (int32_t i = 0; i < kSlotCount; ++i) {
        // The rectangle is reset along with the flag because Equals and Hash read the rectangles
        // of absent slots too.
        fBoxes[i] = Rect();
        fPresent[i] = false;
    }
    fRotation = 0;
}

void PageBoxSet::SetBox(int32_t slot, const Rect& box) {
    if (!IsSlot(slot)) return;
    fBoxes[slot] = box;
    fPresent[slot] = true;
}

PageBoxSet::Rect PageBoxSet::GetBox(int32_t slot) const { return IsSlot(slot) ? fBoxes[slot] : Rect(); }

bool PageBoxSet::IsPresent(int32_t slot) const { return IsSlot(slot) && fPresent[slot]; }

PageBoxSet::Rect PageBoxSet::GetEffectiveBox(int32_t slot) const {
    switch (slot) {
        case kMediaBox:
            return fBoxes[kMediaBox];
        case kCropBox:
            // With media 0 0 600 800 and crop -10 0 500 900 (left, bottom, right, top), the result
            // is 0 0 500 800.
            return fPresent[kCropBox] ? PageBoxClip(fBoxes[kCropBox], fBoxes[kMediaBox]) : fBoxes[kMediaBox];
        case kArtBox:
        case kBleedBox:
        case kTrimBox:
            // A present box is clipped to the media box, not to the crop box; only an absent one
            // takes the effective crop box.
            return fPresent[slot] ? PageBoxClip(fBoxes[slot], fBoxes[kMediaBox]) : GetEffectiveBox(kCropBox);
        default:
            return Rect();
    }
}

bool PageBoxSet::Equals(const PageBoxSet& other) const {
    if (fRotation != other.fRotation) return false;
    const GEngineTolerance t = GGetEngineTolerance();
    for (int32_t i = 0; i < kSlotCount; ++i) {
        if (fPresent[i] != other.fPresent[i]) return false;
        const Rect& a = fBoxes[i];
        const Rect& b = other.fBoxes[i];
        if (!GIsEqualDouble(a.left, b.left, t.tolerance, t.relative) ||
            !GIsEqualDouble(a.bottom, b.bottom, t.tolerance, t.relative) ||
            !GIsEqualDouble(a.right, b.right, t.tolerance, t.relative) ||
            !GIsEqualDouble(a.top, b.top, t.tolerance, t.relative))
            return false;
    }
    return true;
}

uint32_t PageBoxSet::Hash() const {
    // The rectangle hash is the report database's, so that box values and
    // sets of them hash alike.
    uint32_t hash = static_cast<uint32_t>(fRotation);
    for (int32_t i = 0; i < kSlotCount; ++i)
        hash ^= static_cast<uint32_t>(GrHashRect(fBoxes[i])) ^ (fPresent[i] ? 1u : 0u);
    return hash;
}

int32_t PageBoxSet::NestingRank(int32_t slot) {
    // A higher rank lies further out. The diagram negates it for lower sides, so at one coordinate
    // rank 5 opens before rank 1 and closes after it.
    static const int32_t kRanks[kSlotCount] = {1, 3, 4, 5, 2};
    return IsSlot(slot) ? kRanks[slot] : 0;
}

int32_t PageBoxSet::LetterTextID(int32_t slot) {
    // Listed by slot, not by id: slot 3 gives 45319, the "M" of kPageBoxLetters. A change of slot
    // order must be made here and in kRanks alike.
    static const int32_t kLetters[kSlotCount] = {45323, 45322, 45320, 45319, 45321};
    return IsSlot(slot) ? kLetters[slot] : 0;
}

void PageBoxSet::RegisterStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kPageBoxLetters,
                             static_cast<int32_t>(sizeof(kPageBoxLetters) / sizeof(kPageBoxLetters[0])));
}
