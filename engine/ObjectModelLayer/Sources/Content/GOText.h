#pragma once
// A text object: the glyphs shown by a run of show operators of one text
// object of a content stream. Beside the element's matrix, transparency
// state and clip it holds the text part (strings, text state), a line state
// (the pen of stroked text and the two text-paint flags) and a colour state
// (fill and stroke colours), each shared and copied before a change.
#include "GOElement.h"
#include "GOTextBase.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOColorSpec;
class GOColorState;
class GOColorValue;
class GOLineState;

class GOText : public GOElement, public GOTextBase {
public:
    // The default graphics state's states and no string.
    GOText();
    GOText(const GString& text, GOFontResource* font);
    GOText(const GBuffer& bytes, GOFontResource* font);
    // The states of `state`, the text in the state's font.
    GOText(const GString& text, const GOGraphicsState& state);
    // The states of `state` and a copy of `text`.
    GOText(const GOTextBase& text, const GOGraphicsState& state);
    GOText(const GOText& other, GOCloneStrategy& strategy);
    GOText(const GOText& other);
    GOText& operator=(const GOText&) = delete;
    ~GOText() override;

    static constexpr int32_t kKind = 25;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The text part's box; stroked text grows by half the line width.
    void GetBoundingBox(GRectBase<double>& out) const override;
    bool IntersectsQuadExactly(const GQuad& quad) const override;
    bool HitTest(const GQuad& region) const override;
    void SetMatrix(const GMatrixBase<double>& matrix) override;
    void GetMatrix(GMatrixBase<double>& out) const override;
    void SetGraphicsState(const GOGraphicsState& state) override;
    void GetGraphicsState(GOGraphicsState& out) const override;

    virtual void AcceptColorSpaces(GOVisitor& visitor);
    virtual void SetStrokeColor(const GOColorSpec& color);
    virtual void SetStrokeColorSpace(GOColorSpaceResource* space);
    virtual void SetStrokeColorValue(GOColorValue* value);
    virtual void SetFillColor(const GOColorSpec& color);
    virtual void SetFillColorSpace(GOColorSpaceResource* space);
    virtual void SetFillColorValue(GOColorValue* value);
    virtual void SetLineWidth(double width);
    virtual void SetLineWidthDevice(double width);
    virtual void SetLineCap(int32_t cap);
    virtual void SetLineJoin(int32_t join);
    virtual void SetDash(const GTable<double>& array, double phase);
    virtual void SetMiterLimit(double limit);
    virtual void SetFlatness(double flatness);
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
    virtual void SetTextKnockout(bool on);
    virtual bool GetTextKnockout() const;
    virtual bool IsStroked() const;
    virtual bool IsFilled() const;
    virtual int32_t GetFill() const;
    virtual void SetStroked(bool stroked);
    virtual void SetFilled(int32_t fill);

    GOContentObject* GetOwner() override { return this; }
    GOObject* GetOwnerObject() override { return this; }
    bool IsSelected() const override { return GOElement::IsSelected(); }
    void Changed() override { NotifyChange(); }

    GOLineState* GetLineState() const { return fLineState; }
    GOColorState* GetColorState() const { return fColorState; }

private:
    GOLineState& ChangeLine();
    GOColorState& ChangeColor();

    GOLineState* fLineState;
    GOColorState* fColorState;
};
