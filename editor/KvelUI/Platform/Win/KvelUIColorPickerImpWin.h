#pragma once
// The colour picker on Win32: the common colour dialog, modal over every
// window of the program. The custom colours the user makes stay for the
// rest of the run.
#include "KvelUIColorPicker.h"

namespace KvelUI {

class KvelUIColorPickerImpWin : public KvelUIColorPickerImp {
public:
    explicit KvelUIColorPickerImpWin(KvelUIColorPicker* picker) : KvelUIColorPickerImp(picker) {}
    void SetColor(const KvelUIRGBColor& color) override { fColor = color; }
    KvelUIRGBColor GetColor() override { return fColor; }
    bool Run() override;

private:
    KvelUIRGBColor fColor;
};

KvelUIColorPickerImp* MakeColorPickerImpWin(KvelUIColorPicker* picker);

}  // namespace KvelUI
