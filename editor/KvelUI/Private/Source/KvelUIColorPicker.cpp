#include "KvelUIColorPicker.h"

#include <atomic>
#include <cmath>

#include "KvelUIImpFactory.h"

namespace KvelUI {

namespace {

std::atomic<KvelUIColorPickerImpMaker> gPickerImpMaker{nullptr};

}  // namespace

void SetColorPickerImpMaker(KvelUIColorPickerImpMaker maker) { gPickerImpMaker = maker; }

KvelUIColorPickerImp* KvelUIDialogImpFactory::CreateColorPickerImp(KvelUIColorPicker* picker) {
    const KvelUIColorPickerImpMaker maker = gPickerImpMaker;
    return maker ? maker(picker) : nullptr;
}

KvelUIColorPicker::KvelUIColorPicker() : fImp(GetDialogImpFactory().CreateColorPickerImp(this)) {}

KvelUIColorPicker::~KvelUIColorPicker() = default;

void KvelUIColorPicker::SetColor(const KvelUIRGBColor& color) {
    fColor = color;
    if (fImp) fImp->SetColor(color);
}

KvelUIRGBColor KvelUIColorPicker::GetColor() const { return fImp ? fImp->GetColor() : fColor; }

bool KvelUIColorPicker::Run() { return fImp ? fImp->Run() : false; }

uint8_t ColorDialogByte(float component) {
    if (!(component > 0.0f)) return 0;
    const float scaled = std::trunc(component * 255.0f);
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

uint32_t ColorToDialogRGB(const KvelUIRGBColor& color) {
    return uint32_t(ColorDialogByte(color.red)) | uint32_t(ColorDialogByte(color.green)) << 8 |
           uint32_t(ColorDialogByte(color.blue)) << 16;
}

KvelUIRGBColor ColorFromDialogRGB(uint32_t rgb) {
    return KvelUIRGBColor(float(rgb & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                          float((rgb >> 16) & 0xFF) / 255.0f);
}

bool SameColor(const KvelUIRGBColor& a, const KvelUIRGBColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace KvelUI
