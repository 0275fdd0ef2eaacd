#pragma once
// A graphic element: something that paints. It carries the three parts of
// the graphics state that every painting object has: its CTM, its
// transparency state and its clip, each counted and shared with the
// elements made under the same graphics state. A change copies a shared
// part first, so one element's change never shows in another.
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOContentObject.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GTable.h"

class GAObject;
class GOClippingObject;
class GOCloneStrategy;
class GOFunction;
class GOGraphicsState;
class GOMatrixState;
class GOProcessingStrategy;
class GOResource;
class GOSoftMaskDict;
class GOTransparencyState;
class GQuad;

class GOElement : public GOContentObject {
public:
    // The sub-states of the default graphics state.
    GOElement();
    // The sub-states of `state`.
    explicit GOElement(const GOGraphicsState& state);
    // The copy of a clone: the matrix state shared, the transparency state
    // and the clip copied for `strategy`.
    GOElement(const GOElement& other, GOCloneStrategy& strategy);
    ~GOElement() override;

    static constexpr int32_t kKind = 18;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

    // The extent of the element, in the space of its content. Each kind
    // gives its own; an element of a kind that has none leaves `out` as it
    // was given.
    virtual void GetBoundingBox(GRectBase<double>& out) const;
    // A hit test: a quadrilateral that contains the bounding box hits at
    // once; one that only overlaps the box asks the exact test.
    virtual bool IntersectsQuad(const GQuad& quad) const;
    // The exact test of the kind; a kind without one is never hit exactly.
    virtual bool IntersectsQuadExactly(const GQuad& quad) const;

    virtual GOClippingObject* GetClip() const { return fClip; }
    virtual void SetClip(GOClippingObject* clip);
    // Adds `clip` to the clip in force (see the source for the grouping).
    virtual void AddClip(GOClippingObject* clip);
    virtual bool RemoveClip(GOClippingObject* clip);

    virtual void SetStrokeOverprint(bool on);
    virtual void SetFillOverprint(bool on);
    virtual void SetOverprintMode(int32_t mode);
    virtual void SetRenderingIntent(const GBuffer& name);
    virtual bool GetStrokeOverprint() const;
    virtual bool GetFillOverprint() const;
    virtual int32_t GetOverprintMode() const;
    virtual GBuffer GetRenderingIntent() const;

    virtual void SetMatrix(const GMatrixBase<double>& matrix);
    // The CTM at the element (for a form: the CTM at its Do).
    virtual void GetMatrix(GMatrixBase<double>& out) const;
    const GMatrixBase<double>* GetMatrix() const;

    virtual void SetAlphaIsShape(bool value);
    virtual void SetFillAlpha(double alpha);
    virtual void SetStrokeAlpha(double alpha);
    virtual void SetBlendMode(const GBuffer& name);
    virtual void SetBlendModes(const GTable<GBuffer>& names);
    virtual bool GetAlphaIsShape() const;
    virtual double GetFillAlpha() const;
    virtual double GetStrokeAlpha() const;
    virtual GBuffer GetBlendMode() const;
    virtual GOSoftMaskDict* GetSoftMask() const;
    // Stores the mask with a copy of the element's matrix; none removes both.
    virtual void SetSoftMask(GOSoftMaskDict* mask);
    // The CTM recorded when the element's soft mask was set (the identity without one).
    virtual void GetSoftMaskMatrix(GMatrixBase<double>& out) const;
    virtual void SetSoftMaskMatrix(const GMatrixBase<double>& matrix);
    virtual void SetGraphicsState(const GOGraphicsState& state);
    virtual void GetGraphicsState(GOGraphicsState& out) const;
    // Hands the clip to the visitor's strategy, which visits it once per walk.
    virtual void ProcessClip(GOVisitor& visitor);
    virtual void ProcessSoftMask(GOVisitor& visitor);

    GOFunction* GetBlackGeneration() const;
    GOFunction* GetUndercolorRemoval() const;
    GOFunction* GetTransfer() const;
    bool HasComponentTransfers() const;
    void GetTransferFunctions(GTable<GOFunction*>& out) const;
    GAObject GetHalftone() const;
    int16_t GetHalftonePhaseX() const;
    int16_t GetHalftonePhaseY() const;
    double GetSmoothness() const;
    void GetBlendModes(GTable<GBuffer>& out) const;
    void SetBlackGeneration(GOFunction* function);
    void SetUndercolorRemoval(GOFunction* function);
    void SetTransfer(GOFunction* function);
    // One function acts as SetTransfer, four set all; other counts change nothing.
    void SetTransferFunctions(const GTable<GOFunction*>& functions);
    void SetHalftone(const GAObject& halftone);
    void SetHalftonePhase(int16_t x, int16_t y);
    void SetSmoothness(double smoothness);

    GOMatrixState* GetMatrixState() const { return fMatrixState; }
    GOTransparencyState* GetTransparencyState() const { return fTransparencyState; }
    void MakeTransparencyStateUnique();

protected:
    // A plain copy shares the three parts.
    GOElement(const GOElement& other);
    // For a selected element while `strategy` has a replacement pending:
    // what the recorded replacements make of `resource` (its recorded
    // replacement, or a copy naming the replaced objects), when that is
    // another resource of `kinds`; the strategy is told the pair and that
    // something was replaced. Null otherwise. The pending flag stays for
    // the caller to clear.
    GSharedObject<GOResource> TakeResourceReplacement(GOProcessingStrategy& strategy, GOResource* resource,
                                                      const GOTypeSet& kinds);
    // Takes the matrix state, transparency state and clip of `state`
    // without telling anybody.
    void AssignGraphicsState(const GOGraphicsState& state);

private:
    // The three steps of every transparency setter.
    GOTransparencyState& ChangeTransparency();

    GOMatrixState* fMatrixState;
    GOTransparencyState* fTransparencyState;
    GOClippingObject* fClip;
};
