#pragma once
// Panes that draw themselves: a plain native control whose natural size
// the pane chooses, a press and release inside reported as a hit; and the
// colour patch, a rectangle of a colour with an optional black border.
#include "KvelUIDrawing.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIPaneCustomImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneCustomImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void SetNaturalFrame(const KvelUIRect& frame) = 0;
};

class KvelUIPaneCustom : public KvelUIPane {
public:
    KvelUIPaneCustom(KvelUIPane* parent, const KvelUIRect& frame);
    KvelUIPaneCustom(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneCustom() override;
    // The natural frame 0, 0, height, width.
    void SetSize(int32_t width, int32_t height);
    void Draw(const KvelUIRect& update) override = 0;
    // A release inside after a press inside gives one hit.
    void MouseButton(const KvelUIPointerRecord& record) override;
    bool IsPressed() const { return fPressed; }

protected:
    KvelUIPaneCustomImp* GetCustomImp() const { return fCustomImp; }

private:
    void Make(KvelUIPane* parent, const KvelUIRect& nativeFrame);
    bool fPressed = false;
    KvelUIPaneCustomImp* fCustomImp = nullptr;
};

// Opacity 0.4 when disabled; a border of the width (none for 0) lies fully
// inside the rectangle.
void DrawColorPatch(KvelUIDrawingBase& drawing, const KvelUIRect& rect, const KvelUIRGBColor& color,
                    int32_t borderWidth, bool enabled);

class KvelUIPaneColorPatch : public KvelUIPaneCustom {
public:
    // Black, no border, preferring 25 × 18.
    KvelUIPaneColorPatch(KvelUIPane* parent, const KvelUIRect& frame);
    KvelUIPaneColorPatch(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    uint32_t GetKind() override;
    void SetColor(const KvelUIRGBColor& color);
    const KvelUIRGBColor& GetColor() const { return fColor; }
    void SetBorderWidth(int32_t width);
    int32_t GetBorderWidth() const { return fBorderWidth; }
    void Draw(const KvelUIRect& update) override;

private:
    KvelUIRGBColor fColor;
    int32_t fBorderWidth = 0;
};

}  // namespace KvelUI
