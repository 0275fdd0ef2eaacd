#pragma once
// Base of the clipping objects. The clip in force is not an object of the
// content list: every element points to it, so a clipping object is shared
// by the elements painted under it, counted, and copied by a holder before
// it changes one. It has no parent; a change is announced to the content
// being walked.
#include "GOContentObject.h"
#include "GRectBase.h"
#include "GRefCount.h"

class GQuad;

class GOClippingObject : public GOContentObject, public GRefCount {
public:
    GOClippingObject() = default;
    GOClippingObject(const GOClippingObject& other) : GOContentObject(other), GRefCount() {}

    static constexpr int32_t kKind = 47;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void SetParent(GOContent*) override {}
    GOContent* GetParent() const override { return nullptr; }
    // Marks the innermost content being walked, when there is one.
    void NotifyChange() override;

    // Whether this clip already holds `other` (null is held by every clip):
    // a clip holds itself.
    virtual bool IncludesClip(const GOClippingObject* other) const;
    // This object when no other holder shares it, else a copy of it (count
    // 0: the caller takes its reference); this object when the copy fails.
    virtual GOClippingObject* MakeUnique();
    // Whether the clip's outline (with `filled`, also its inside) meets the
    // region. A kind without a test of its own is never met.
    virtual bool IntersectsQuad(const GQuad& region, bool filled) const;
    bool IntersectsQuad(const GQuad& region) const { return IntersectsQuad(region, false); }
    // Whether the object restricts painting at all.
    virtual bool HasClipping() const;
    // The clip's extent; a kind without one leaves `out` as it was given.
    virtual void GetBoundingBox(GRectBase<double>& out) const;
};

// Whether painting inside the region can show through the clip: a region
// that meets the clip's area.
bool GOClipIntersectsQuad(const GQuad& region, const GOClippingObject* clip);
