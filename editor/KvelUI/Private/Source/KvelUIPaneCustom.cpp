/*
 * Gives self-drawing panes their native control, turns pointer presses and releases into hits, and
 * paints a colour patch as one such pane. Both constructors of the base end in Make, which obtains
 * the imp, creates the control and only then finishes the pane. A subclass sets its natural size
 * after that, since SetSize does nothing without the imp.
 */
#include "KvelUIPaneCustom.h"

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"

namespace KvelUI {

KvelUIPaneCustom::KvelUIPaneCustom(KvelUIPane* parent, const KvelUIRect& frame) : KvelUIPane(parent, frame, nullptr) {
    Make(parent, frame);
}

KvelUIPaneCustom::KvelUIPaneCustom(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    KvelUIRect native;
    GetNativeFrame(native);
    Make(parent, native);
}

KvelUIPaneCustom::~KvelUIPaneCustom() = default;

void KvelUIPaneCustom::Make(KvelUIPane* parent, const KvelUIRect& nativeFrame) {
    KvelUIImpFactory* factory = GetImpFactory();
    SetImp(factory ? factory->CreateCustomImp(this) : nullptr);
    fCustomImp = dynamic_cast<KvelUIPaneCustomImp*>(GetImp());
    if (fCustomImp) fCustomImp->Create(parent, nativeFrame);
    FinishCreate();
    SetMouseTracking(true);
}

void KvelUIPaneCustom::SetSize(int32_t width, int32_t height) {
    // MakeRect takes top, left, bottom, right, so 25 wide and 18 high becomes 0, 0, 18, 25.
    if (fCustomImp) fCustomImp->SetNaturalFrame(MakeRect(0, 0, height, width));
}

void KvelUIPaneCustom::MouseButton(const KvelUIPointerRecord& record) {
    const KvelUIRect& visible = GetVisibleRect();
    const int32_t v = int32_t(record.v), h = int32_t(record.h);
    const bool inside = v >= visible.top && v <= visible.bottom && h >= visible.left && h <= visible.right;
    // An event outside, or on a disabled or hidden pane, drops the press: going down inside and up
    // outside gives no hit, and a later release inside needs a new press first.
    if (!inside || !IsEffectivelyEnabled() || !IsEffectivelyVisible()) {
        fPressed = false;
        return;
    }
    if (record.buttonDown) {
        fPressed = true;
    } else if (fPressed) {
        // Cleared before the broadcast, so a listener asking IsPressed already gets false.
        fPressed = false;
        BroadcastHitAction(KvelUIHitRecord{0, int32_t(record.modifiers)});
    }
}

void DrawColorPatch(KvelUIDrawingBase& drawing, const KvelUIRect& rect, const KvelUIRGBColor& color,
                    int32_t borderWidth, bool enabled) {
    const double opacity = enabled ? 1.0 : 0.4;
    drawing.BeginDrawing();
    drawing.SetFillColor(color, opacity);
    drawing.FillRect(rect);
    if (borderWidth > 0) {
        // A stroke lies half on each side of its path, so the path is inset by half the width:
        // with a border of 3 at left 0 it runs at 1.5 and covers 0 to 3.
        const double h = borderWidth / 2.0;
        drawing.BeginPath(0);
        drawing.MoveTo(rect.left + h, rect.top + h);
        drawing.LineTo(rect.right - h, rect.top + h);
        drawing.LineTo(rect.right - h, rect.bottom - h);
        drawing.LineTo(rect.left + h, rect.bottom - h);
        drawing.LineTo(rect.left + h, rect.top + h);
        drawing.ClosePath();
        drawing.EndPath();
        drawing.SetStrokeColor(KvelUIRGBColor::Black(), opacity);
        drawing.SetLineWidth(borderWidth);
        drawing.PaintPath(kPathStroke);
    }
    drawing.EndDrawing();
}

KvelUIPaneColorPatch::KvelUIPaneColorPatch(KvelUIPane* parent, const KvelUIRect& frame)
    : KvelUIPaneCustom(parent, frame) {
    SetSize(25, 18);
}

KvelUIPaneColorPatch::KvelUIPaneColorPatch(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneCustom(parent, id, description) {
    SetSize(25, 18);
}

uint32_t KvelUIPaneColorPatch::GetKind() { return KvelSys::Core::FourCharCode("colp"); }

void KvelUIPaneColorPatch::SetColor(const KvelUIRGBColor& color) {
    fColor = color;
    Invalidate();
}

void KvelUIPaneColorPatch::SetBorderWidth(int32_t width) {
    fBorderWidth = width;
    Invalidate();
}

void KvelUIPaneColorPatch::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(this, 2);
    const KvelUIRect& frame = GetFrame();
    // Drawn in the pane's own coordinates from 0, 0; only the size of the frame counts.
    DrawColorPatch(drawing, MakeRect(0, 0, RectHeight(frame), RectWidth(frame)), fColor, fBorderWidth, IsEnabled());
}

}  // namespace KvelUI
