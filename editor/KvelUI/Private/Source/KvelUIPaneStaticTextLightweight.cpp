/*
 * Paints a text in one or two passes with colours picked from the pane state, and estimates its
 * size from the character count instead of measuring a font. Draw and the size methods read the
 * text stored in the pane. When a model or formatter is attached, fShown turns the model into text
 * and RefreshText copies the result into that stored text. SetModel, SetFormatter and messages
 * that fShown recognises all lead to RefreshText.
 */
#include "KvelUIPaneStaticTextLightweight.h"

#include "KvelUIDrawing.h"

namespace KvelUI {

KvelUIPaneStaticTextLightweight::KvelUIPaneStaticTextLightweight(KvelUIPane* parent, uint32_t id)
    : KvelUIPaneLightweight(parent, id) {}

KvelUIPaneStaticTextLightweight::KvelUIPaneStaticTextLightweight(KvelUIPane* parent, uint32_t id,
                                                                 const KvelSys::Core::uni16string& text,
                                                                 int32_t alignment)
    : KvelUIPaneLightweight(parent, id), fAlignment(alignment) {
    SetNaturalSize(7 * static_cast<int32_t>(text.size()), 13);
    SetText(text);
}

// Release needs the pane as its argument, which the member's own destructor could not supply, so
// it is called here.
KvelUIPaneStaticTextLightweight::~KvelUIPaneStaticTextLightweight() { fShown.Release(this); }

void KvelUIPaneStaticTextLightweight::GetMinimumSize(int32_t& width, int32_t& height) {
    // A sample text takes precedence over the shown one, so the width can be fixed independently
    // of the current value. With both empty the width is 0 but the height stays one line.
    KvelSys::Core::uni16string text = fSampleText;
    if (text.empty()) GetText(text);
    width = 7 * static_cast<int32_t>(text.size());
    height = 13;
}

int32_t KvelUIPaneStaticTextLightweight::GetHeightForWidth(int32_t width) {
    KvelSys::Core::uni16string text;
    GetText(text);
    const uint64_t length = text.size();
    // The division counts full lines and the added 13 covers the remainder: 10 characters at width
    // 50 give 70 / 50 = 1, so 26. The sum is done in 64 bits and capped at INT32_MAX before it is
    // narrowed.
    const uint64_t lines = width > 0 ? 7 * length / static_cast<uint64_t>(width) : length;
    const uint64_t height = lines * 13 + 13;
    return height > INT32_MAX ? INT32_MAX : static_cast<int32_t>(height);
}

void KvelUIPaneStaticTextLightweight::Draw(const KvelUIRect& update) {
    KvelSys::Core::uni16string text;
    GetText(text);
    if (text.empty()) return;
    const KvelUIRect& frame = GetFrame();
    // Drawing coordinates start at the pane's own corner, so only the frame's size is used; the
    // shadow is the same area one pixel lower.
    const KvelUIRect rect = MakeRect(0, 0, RectHeight(frame), RectWidth(frame));
    const KvelUIRect shadow = MakeRect(1, 0, RectHeight(frame) + 1, RectWidth(frame));
    const uint32_t state = GetPaneState();
    // The setters store any number, so out-of-range values are replaced by 0 here, without
    // changing what the getters return.
    const int32_t alignment = fAlignment >= 0 && fAlignment <= 2 ? fAlignment : 0;
    const int32_t truncation = fTruncation >= 0 && fTruncation <= 2 ? fTruncation : 0;
    KvelUIDrawing drawing(this, 2);
    if (!drawing.BeginDrawing()) return;
    auto draw = [&](const KvelUIRGBColor& color, double opacity, const KvelUIRect& where) {
        drawing.SetFillColor(color, opacity);
        drawing.DrawTextInRect(text, where, alignment, truncation);
    };
    const bool selected = state & 0x1u, dark = state & 0x80u, dimmed = state & 0x100u;
    // Selection wins over dimming: state 0x101 draws plain selection text. Where there is a shadow
    // it is drawn first, so that the text lies on top of it.
    if (selected) {
        if (dark) {
            draw(KvelUIRGBColor::Black(), 0.43, shadow);
            draw(KvelUIRGBColor::White(), 1.0, rect);
        } else {
            draw(KvelUIRGBColor::SelectionText(), 1.0, rect);
        }
    } else if (dark || dimmed) {
        draw(KvelUIRGBColor::White(), 0.43, shadow);
        draw(dimmed ? KvelUIRGBColor(0.375f, 0.43f, 0.5f) : KvelUIRGBColor::Black(), 1.0, rect);
    } else {
        draw(KvelUIRGBColor::Black(), 1.0, rect);
    }
    drawing.EndDrawing();
}

bool KvelUIPaneStaticTextLightweight::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                                     KvelSys::BroadcastParameter* payload) {
    if (fShown.Heard(sender, messageCode)) RefreshText();
    return KvelUIPaneLightweight::ListenToMessage(sender, messageCode, payload);
}

void KvelUIPaneStaticTextLightweight::SetModel(KvelUIModel* model) {
    fShown.SetModel(this, model);
    RefreshText();
}

void KvelUIPaneStaticTextLightweight::SetFormatter(KvelUIModelFormatter* formatter) {
    if (fShown.SetFormatter(formatter)) RefreshText();
}

void KvelUIPaneStaticTextLightweight::RefreshText() { SetText(fShown.Text()); }

}  // namespace KvelUI
