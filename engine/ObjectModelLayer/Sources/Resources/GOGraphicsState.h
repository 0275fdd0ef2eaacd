#pragma once
// The graphics state as the engine carries it while it reads or writes a
// content stream: six counted sub-states (clip, colour, text, line,
// transparency, matrix). Copying a bundle shares them; a setter first
// copies the sub-state it changes when another holder shares it, so a "q"
// costs nothing and no change ever shows through another holder.
#include <cstdint>

#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GTable.h"

class GAObject;
class GOClippingObject;
class GOCloneStrategy;
class GOColorSpaceResource;
class GOColorSpec;
class GOColorState;
class GOColorValue;
class GOFontResource;
class GOFunction;
class GOLineState;
class GOMatrixState;
class GOSoftMaskDict;
class GOTextState;
class GOTransparencyState;

class GOGraphicsState {
public:
    // New sub-states with their initial values.
    GOGraphicsState();
    // Shares the six sub-states.
    GOGraphicsState(const GOGraphicsState& other);
    // A copy for `strategy`: clip, colour, text and transparency copied by
    // the strategy's rules, line and matrix states shared.
    GOGraphicsState(const GOGraphicsState& other, GOCloneStrategy& strategy);
    GOGraphicsState& operator=(const GOGraphicsState& other);
    ~GOGraphicsState();

    // The process-wide default bundle (made at start-up; made on first use
    // when start-up has not run).
    static const GOGraphicsState& GetDefault();
    static void CreateDefault();
    static void DeleteDefault();

    GOClippingObject* GetClip() const { return fClip; }
    GOColorState* GetColorState() const { return fColorState; }
    GOTextState* GetTextState() const { return fTextState; }
    GOLineState* GetLineState() const { return fLineState; }
    GOTransparencyState* GetTransparencyState() const { return fTransparencyState; }
    GOMatrixState* GetMatrixState() const { return fMatrixState; }

    // Replace a whole sub-state (no copy).
    void SetClip(GOClippingObject* clip);
    void SetColorState(GOColorState* state);
    void SetTextState(GOTextState* state);
    void SetLineState(GOLineState* state);
    void SetTransparencyState(GOTransparencyState* state);
    void SetMatrixState(GOMatrixState* state);

    void MakeColorStateUnique();
    void MakeTextStateUnique();
    void MakeLineStateUnique();
    void MakeTransparencyStateUnique();

    const GMatrixBase<double>& GetMatrix() const;
    void SetMatrix(const GMatrixBase<double>& matrix);
    // Adds `clip` to the clip in force (see the source for the grouping).
    void AddClip(GOClippingObject* clip);

    // Text.
    void SetCharSpacing(double value);
    double GetCharSpacing() const;
    void SetWordSpacing(double value);
    double GetWordSpacing() const;
    void SetHorizontalScaling(double value);
    double GetHorizontalScaling() const;
    void SetLeading(double value);
    double GetLeading() const;
    void SetFont(GOFontResource* font);
    GOFontResource* GetFont() const;
    void SetFontSize(double value);
    double GetFontSize() const;
    void SetTextRise(double value);
    double GetTextRise() const;

    // Line and painting.
    void SetLineWidth(double value);
    double GetLineWidth() const;
    void SetLineCap(int32_t value);
    int32_t GetLineCap() const;
    void SetLineJoin(int32_t value);
    int32_t GetLineJoin() const;
    void SetDash(const GTable<double>& array, double phase);
    const GTable<double>& GetDash() const;
    double GetDashPhase() const;
    void SetMiterLimit(double value);
    double GetMiterLimit() const;
    void SetFlatness(double value);
    double GetFlatness() const;
    void SetStrokeAdjustment(int32_t value);
    int32_t GetStrokeAdjustment() const;
    void SetStroked(bool stroked);
    bool IsStroked() const;
    // 0, 1 or 2; other values change nothing.
    void SetFillType(int32_t type);
    bool IsFilled() const;
    int32_t GetFillType() const;
    void SetTextStroked(bool stroked);
    bool IsTextStroked() const;
    void SetTextFill(int32_t fill);
    int32_t GetTextFill() const;

    // Colour. A new space converts the colour's value into its own kind; a
    // value is owned by the bundle's colour state from the call on.
    void SetStrokeColor(const GOColorSpec& color);
    void SetStrokeColorSpace(GOColorSpaceResource* space);
    void SetStrokeColorValue(GOColorValue* value);
    const GOColorSpec& GetStrokeColor() const;
    void SetFillColor(const GOColorSpec& color);
    void SetFillColorSpace(GOColorSpaceResource* space);
    void SetFillColorValue(GOColorValue* value);
    const GOColorSpec& GetFillColor() const;

    // Transparency.
    void SetStrokeOverprint(bool on);
    bool GetStrokeOverprint() const;
    void SetFillOverprint(bool on);
    bool GetFillOverprint() const;
    void SetOverprintMode(int32_t mode);
    int32_t GetOverprintMode() const;
    void SetRenderingIntent(const GBuffer& name);
    GBuffer GetRenderingIntent() const;
    void SetFillAlpha(double alpha);
    double GetFillAlpha() const;
    void SetStrokeAlpha(double alpha);
    double GetStrokeAlpha() const;
    void SetAlphaIsShape(bool value);
    bool GetAlphaIsShape() const;
    void SetTextKnockout(bool value);
    bool GetTextKnockout() const;
    void SetBlendMode(const GBuffer& name);
    GBuffer GetBlendMode() const;
    void SetBlendModes(const GTable<GBuffer>& names);
    void GetBlendModes(GTable<GBuffer>& out) const;
    void SetSoftMask(GOSoftMaskDict* mask);
    void SetSoftMaskNone();
    GOSoftMaskDict* GetSoftMask() const;
    GMatrixBase<double> GetSoftMaskMatrix() const;
    bool IsSoftMaskNone() const;
    void SetBlackGeneration(GOFunction* function);
    GOFunction* GetBlackGeneration() const;
    void SetUndercolorRemoval(GOFunction* function);
    GOFunction* GetUndercolorRemoval() const;
    void SetTransfer(GOFunction* function);
    void SetTransferFunctions(const GTable<GOFunction*>& functions);
    void GetTransferFunctions(GTable<GOFunction*>& out) const;
    void SetHalftone(const GAObject& halftone);
    GAObject GetHalftone() const;
    void SetHalftonePhase(int16_t x, int16_t y);
    int16_t GetHalftonePhaseX() const;
    int16_t GetHalftonePhaseY() const;
    void SetSmoothness(double value);
    double GetSmoothness() const;

private:
    GOClippingObject* fClip;
    GOColorState* fColorState;
    GOTextState* fTextState;
    GOLineState* fLineState;
    GOTransparencyState* fTransparencyState;
    GOMatrixState* fMatrixState;
};
