#pragma once
// What the paint mixer knows of a page: one mix object for every painted
// object (its paint, whether it hides what lies beneath, its fill rule, its
// clip and masks and its blend group), one blend group for every
// transparency group, and the paint stacks of regions, the objects that
// cover a region bottom first.
//
// A stack entry is a signed object reference: its magnitude is an object
// index (larger lies above), entries stand in increasing magnitude; a
// nonzero object has one entry per unit of winding with the winding's sign,
// an even-odd object at most one positive entry. Reduced stacks hold only
// the objects that can still be seen, each once, positive.
#include <cstdint>
#include <vector>

class GOContentObject;

namespace KvelTrapper {

class PaintMixer;

class PaintMixObject {
public:
    // The end row before any outline was registered for the object.
    static constexpr int32_t kUnset = 2147483647;
    enum Kind : int32_t { kOpaque = 1, kTransparent = 2 };
    enum Variation : int32_t { kUniform = 1, kVarying = 2 };
    enum FillRule : int32_t { kNonZero = 1, kEvenOdd = 2 };

    PaintMixObject(int32_t kind, int32_t variation, int32_t fillRule, int32_t clip, int32_t maskDepth, int32_t maskFirst,
                   int32_t maskLast);
    virtual ~PaintMixObject();
    PaintMixObject(const PaintMixObject&) = delete;
    PaintMixObject& operator=(const PaintMixObject&) = delete;

    // The subclass's own parts of equivalence for mixing and of equality.
    virtual bool MixingExtras(const PaintMixObject& other) const;
    virtual bool EqualityExtras(const PaintMixObject& other) const;
    // The content object at which the object's result is inserted.
    virtual GOContentObject* GetPosition() const { return nullptr; }
    virtual void SetPosition(GOContentObject*) {}

    // The same object, or one whose paint, kind and group agree and whose
    // extras accept the other.
    static bool Equivalent(const PaintMixObject& a, const PaintMixObject& b);
    // Every field but index and end equal, and the extras agree.
    static bool SameAs(const PaintMixObject& a, const PaintMixObject& b);

    // The index; the paint becomes it too while none is set.
    void SetIndex(int32_t index);
    void SetGroup(int32_t group) { fGroup = group; }
    void SetPaint(int32_t paint) { fPaint = paint; }
    void SetImageMask(int32_t mask) { fImageMask = mask; }
    void SetVariation(int32_t variation) { fVariation = variation; }
    void ExtendEnd(int32_t row);

    int32_t GetIndex() const { return fIndex; }
    int32_t GetPaint() const { return fPaint; }
    int32_t GetKind() const { return fKind; }
    int32_t GetVariation() const { return fVariation; }
    int32_t GetFillRule() const { return fFillRule; }
    int32_t GetClip() const { return fClip; }
    int32_t GetImageMask() const { return fImageMask; }
    int32_t GetGroup() const { return fGroup; }
    int32_t GetMaskFirst() const { return fMaskFirst; }
    int32_t GetMaskLast() const { return fMaskLast; }
    int32_t GetMaskDepth() const { return fMaskDepth; }
    int32_t GetEnd() const { return fEnd; }
    bool InSoftMask() const { return fMaskDepth > 0; }
    bool HasSoftMask() const { return fMaskFirst != 0 || fMaskLast != 0; }

private:
    int32_t fIndex = 0;
    int32_t fPaint = 0;
    int32_t fKind;
    int32_t fVariation;
    int32_t fFillRule;
    int32_t fClip;
    int32_t fImageMask = 0;
    int32_t fGroup = 0;
    int32_t fMaskFirst;
    int32_t fMaskLast;
    int32_t fMaskDepth;
    int32_t fEnd = kUnset;
};

class BlendGroup {
public:
    BlendGroup() = default;
    virtual ~BlendGroup();
    BlendGroup(const BlendGroup&) = delete;
    BlendGroup& operator=(const BlendGroup&) = delete;

    // The soft mask's object range holds the index.
    bool MaskHolds(int32_t index) const { return (maskFirst != 0 || maskLast != 0) && index >= maskFirst && index <= maskLast; }

    int32_t parent = 0;
    int32_t inSoftMask = 0;
    bool alphaIsShape = false;
    int32_t maskFirst = 0;
    int32_t maskLast = 0;
    int32_t maskResult = 0;
};

class PaintMixerPaintStack {
public:
    static constexpr int32_t kUnset = PaintMixObject::kUnset;

    explicit PaintMixerPaintStack(PaintMixer* mixer);
    virtual ~PaintMixerPaintStack();
    PaintMixerPaintStack(const PaintMixerPaintStack&) = delete;
    PaintMixerPaintStack& operator=(const PaintMixerPaintStack&) = delete;

    // Entries, reduced flag, mixer and end; index 0, no sources.
    virtual PaintMixerPaintStack* Clone() const;
    // A reduced stack of the same mixer holding only the object.
    virtual PaintMixerPaintStack* MakeSingle(int32_t object) const;

    // The stack beyond an edge of object |c| crossed in the direction of
    // c's sign; null for 0. std::out_of_range for an object the mixer
    // does not hold.
    PaintMixerPaintStack* Cross(int32_t c, int32_t fillRule) const;
    bool Insert(int32_t reference);
    bool Remove(int32_t reference);
    void ClearEntries();
    void ReplaceEntries(int32_t reference);
    void SaveSources();
    // The smallest end row of the entries' objects, computed when unknown.
    uint32_t GetEnd();
    uint32_t Hash() const;
    uint32_t PaintHash() const;
    static bool Less(const PaintMixerPaintStack& a, const PaintMixerPaintStack& b);
    static bool MixedLess(const PaintMixerPaintStack& a, const PaintMixerPaintStack& b);

    // Whether the stack shows nothing (object 0) or exactly one object.
    bool FindCover(int32_t& object) const;
    // A reduced copy without the entries that cannot show.
    PaintMixerPaintStack* Reduce() const;
    // Whether the clip object and its own clips in turn all have entries
    // below the entry at `at`.
    bool ClipChainInside(int32_t clip, int32_t at) const;

    int32_t index = 0;
    std::vector<int32_t> entries;
    bool reduced = false;
    PaintMixer* mixer;
    std::vector<int32_t> sources;
    int32_t end = kUnset;

private:
    const PaintMixObject& ObjectOf(int32_t reference) const;
};

}  // namespace KvelTrapper
