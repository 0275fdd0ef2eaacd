#pragma once
// A clipping path (W, W*): contours (the GOPathBase part) with the CTM in
// force when the clip was set and the rule that decides its inside.
#include "GOClippingObject.h"
#include "GOPathBase.h"

class GOGraphicsState;
class GOMatrixState;

class GOClipPath : public GOClippingObject, public GOPathBase {
public:
    // No contours, the matrix state of the default graphics state, fill rule 0.
    GOClipPath();
    // Plain copies of the contours of `base`, otherwise as the plain constructor.
    explicit GOClipPath(const GOPathBase& base);
    // The copy of a clone: the contours cloned, the matrix state shared.
    GOClipPath(const GOClipPath& other, GOCloneStrategy& strategy);
    ~GOClipPath() override;

    static constexpr int32_t kKind = 22;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    // A clip has no parent, and neither have its contours.
    void SetParent(GOContent*) override {}
    bool IsSelected() const override { return GOClippingObject::IsSelected(); }
    void Changed() override { NotifyChange(); }
    void GetMatrix(GMatrixBase<double>& out) const override;
    // The box of the contours under the clip's matrix.
    void GetBoundingBox(GRectBase<double>& out) const override { GOPathBase::GetBoundingBox(out); }
    using GOClippingObject::IntersectsQuad;
    // Whether the outline, stroked one unit wide, meets the region; with
    // `filled` also the inside under the clip's rule.
    bool IntersectsQuad(const GQuad& region, bool filled) const override;

    // 1 even-odd (W*), 2 nonzero winding (W), 0 not set yet.
    virtual int32_t GetFillRule() const { return fFillRule; }
    virtual void SetFillRule(int32_t rule);
    // Takes the state's matrix state and its fill type as the rule.
    virtual void SetGraphicsState(const GOGraphicsState& state);
    // Gives the state this matrix state and this rule as its fill type.
    virtual void GetGraphicsState(GOGraphicsState& out) const;
    // Copy-on-write of the matrix, as for elements.
    virtual void SetMatrix(const GMatrixBase<double>& matrix);
    void SetMatrixState(GOMatrixState* state);
    GOMatrixState* GetMatrixState() const { return fMatrixState; }

private:
    GOMatrixState* fMatrixState;
    int32_t fFillRule = 0;
};
