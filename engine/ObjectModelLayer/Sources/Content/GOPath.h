#pragma once
// A painted path: a graphic element that owns its contours (the GOPathBase
// part) and carries what painting a path needs besides the element's
// parts: the line state (width, cap, join, dash, miter limit, flatness,
// stroke adjustment and the painting mode) and the colour state (stroke and
// fill colour). Both states are counted and shared with the graphics state
// the path was read under; a setter first makes the state it changes the
// path's own.
//
// The painting mode is the pair (stroked, fill rule): fill rule 0 is not
// filled, 1 even-odd, 2 nonzero winding. A path with neither is an
// unpainted path ("n").
#include "GOElement.h"
#include "GOPathBase.h"

class GBuffer;
class GPathBuffer;
class GOColorSpaceResource;
class GOColorSpec;
class GOColorState;
class GOColorValue;
class GOLineState;
class GQuad;

class GOPath : public GOElement, public GOPathBase {
public:
    // The states of the default graphics state; no sub-paths.
    GOPath();
    // The states of `state`, with plain copies of the sub-paths of `base`.
    GOPath(const GOPathBase& base, const GOGraphicsState& state);
    // The states of `state`, with the contours of `path` (path commands)
    // mapped by `matrix`.
    GOPath(const GOGraphicsState& state, const GBuffer& path, const GMatrixBase<double>& matrix);
    // The copy of a clone: the line state shared, the colour state and the
    // element parts copied for `strategy`, every sub-path cloned.
    GOPath(const GOPath& other, GOCloneStrategy& strategy);
    ~GOPath() override;

    static constexpr int32_t kKind = 21;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    // Stores the parent and hands it to every sub-path.
    void SetParent(GOContent* parent) override;
    bool IsSelected() const override { return GOElement::IsSelected(); }
    // A sub-path changed: the element's change announcement.
    void Changed() override { NotifyChange(); }

    // The box of the contours in the content's space, the stroke included
    // when the path is stroked.
    void GetBoundingBox(GRectBase<double>& out) const override;
    // A path without contours paints nothing: no region hits it.
    bool IntersectsQuad(const GQuad& region) const override;
    // Whether the painted area meets the region; an unpainted path is
    // tested as a hairline.
    bool IntersectsQuadExactly(const GQuad& region) const override;
    void SetMatrix(const GMatrixBase<double>& matrix) override;
    using GOElement::GetMatrix;
    void GetMatrix(GMatrixBase<double>& out) const override { GOElement::GetMatrix(out); }
    void SetGraphicsState(const GOGraphicsState& state) override;
    void GetGraphicsState(GOGraphicsState& out) const override;

    // Hands the fill and stroke colour spaces to the visitor's strategy.
    virtual void AcceptColorSpaces(GOVisitor& visitor);
    virtual bool IsStroked() const;
    virtual bool IsFilled() const;
    // 0 not filled, 1 even-odd, 2 nonzero winding.
    virtual int32_t GetFillRule() const;
    virtual void SetStroked(bool stroked);
    // 0, 1 or 2; other values change nothing.
    virtual void SetFillRule(int32_t rule);
    virtual void SetStrokeColor(const GOColorSpec& color);
    virtual void SetStrokeColorSpace(GOColorSpaceResource* space);
    // Takes `value` (owned).
    virtual void SetStrokeColorValue(GOColorValue* value);
    virtual void SetFillColor(const GOColorSpec& color);
    virtual void SetFillColorSpace(GOColorSpaceResource* space);
    virtual void SetFillColorValue(GOColorValue* value);
    virtual void SetLineWidth(double width);
    // The width as the device sees it: the width times the length of the
    // matrix's image of (1, 1), divided by the square root of 2.
    virtual void SetLineWidthDevice(double width);
    virtual void SetLineCap(int32_t cap);
    virtual void SetLineJoin(int32_t join);
    // An empty array makes the line solid; the phase is kept either way.
    virtual void SetDash(const GTable<double>& array, double phase);
    virtual void SetMiterLimit(double limit);
    virtual void SetFlatness(double flatness);
    // 0 off, 2 on (1 means not set).
    virtual void SetStrokeAdjustment(int32_t adjustment);
    virtual const GOColorSpec& GetStrokeColor() const;
    virtual const GOColorSpec& GetFillColor() const;
    virtual double GetLineWidth() const;
    virtual double GetLineWidthDevice() const;
    virtual int32_t GetLineCap() const;
    virtual int32_t GetLineJoin() const;
    virtual const GTable<double>& GetDashArray() const;
    virtual double GetDashPhase() const;
    virtual double GetMiterLimit() const;
    virtual double GetFlatness() const;
    virtual int32_t GetStrokeAdjustment() const;

    // The operator the content writer ends a path with for the painting mode
    // (stroked, fill rule): "n", "S", "f*", "B*", "f" or "B". The closing
    // forms are written as an "h" in the sub-path before the plain operator.
    static const GBuffer& GetPaintOperator(bool stroked, int32_t fillRule);

    GOLineState* GetLineState() const { return fLineState; }
    GOColorState* GetColorState() const { return fColorState; }

private:
    // Copy-on-write of the two states; each answers the state to change.
    GOLineState& ChangeLine();
    GOColorState& ChangeColor();
    // The destructor's step, also taken by a constructor that fails.
    void ReleaseStates();
    // Reads the path commands of `path` into sub-paths.
    void ReadPathData(const GPathBuffer& path);
    // Hands one colour's space to the strategy and takes a recorded replacement.
    void AcceptColorSpace(GOVisitor& visitor, GOProcessingStrategy& strategy, bool fill);

    GOLineState* fLineState;
    GOColorState* fColorState;
};
