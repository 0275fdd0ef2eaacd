#pragma once
// The five page boxes of one page (those it gives, with their rectangles)
// and its rotation: what pages with the same boxes share in a report. The
// effective boxes follow the PDF fallbacks: an absent crop box is the media
// box, an absent art, bleed or trim box the crop box, and every given box is
// clipped to the media box.
#include <cstddef>
#include <cstdint>

#include "GRectBase.h"

class PageBoxSet {
public:
    using Rect = GRectBase<double>;

    // The slots, in this fixed order.
    enum Slot : int32_t { kArtBox = 0, kBleedBox = 1, kCropBox = 2, kMediaBox = 3, kTrimBox = 4 };
    static constexpr int32_t kSlotCount = 5;

    PageBoxSet() { Clear(); }

    // Every box zero and absent, rotation 0.
    void Clear();
    // Stores the rectangle and marks the slot present; another slot changes nothing.
    void SetBox(int32_t slot, const Rect& box);
    // The stored rectangle (zero for a slot outside the five).
    Rect GetBox(int32_t slot) const;
    bool IsPresent(int32_t slot) const;
    void SetRotation(int32_t rotation) { fRotation = rotation; }
    int32_t GetRotation() const { return fRotation; }
    Rect GetEffectiveBox(int32_t slot) const;

    // Same presence, same rotation and every coordinate equal within the
    // engine tolerance.
    bool Equals(const PageBoxSet& other) const;
    bool operator==(const PageBoxSet& other) const { return Equals(other); }
    bool operator!=(const PageBoxSet& other) const { return !Equals(other); }
    // Exactly equal sets hash alike; sets equal only within the tolerance
    // may not.
    uint32_t Hash() const;

    // How deep a box lies in the nesting of boxes: art 1, trim 2, bleed 3,
    // crop 4, media 5; 0 for anything else.
    static int32_t NestingRank(int32_t slot);
    // The engine text of the slot's letter ("A", "B", "C", "M", "T"); 0 for
    // anything else.
    static int32_t LetterTextID(int32_t slot);
    // Registers the letters for "enUS"; texts already registered are kept.
    static void RegisterStrings();

private:
    static bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

    Rect fBoxes[kSlotCount];
    bool fPresent[kSlotCount];
    int32_t fRotation = 0;
};

// Hash keys of GDict: page-box sets compared by Equals.
struct PageBoxSetKeyTraits {
    static size_t Hash(const PageBoxSet& key) { return key.Hash(); }
    static bool Equal(const PageBoxSet& a, const PageBoxSet& b) { return a.Equals(b); }
};
