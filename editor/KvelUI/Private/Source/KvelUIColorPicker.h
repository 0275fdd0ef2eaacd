#pragma once
// The system's colour dialog: the user picks an RGB colour, starting from
// the one set.
#include <cstdint>
#include <memory>

#include "KvelUIDrawingImage.h"

namespace KvelUI {

class KvelUIColorPicker;

class KvelUIColorPickerImp {
public:
    explicit KvelUIColorPickerImp(KvelUIColorPicker* picker) : fPicker(picker) {}
    virtual ~KvelUIColorPickerImp() = default;
    KvelUIColorPickerImp(const KvelUIColorPickerImp&) = delete;
    KvelUIColorPickerImp& operator=(const KvelUIColorPickerImp&) = delete;

    virtual void SetColor(const KvelUIRGBColor& color) = 0;
    virtual KvelUIRGBColor GetColor() = 0;
    // Shows the dialog, modal over the program; true when the colour
    // changed.
    virtual bool Run() = 0;

    KvelUIColorPicker* GetPicker() const { return fPicker; }

private:
    KvelUIColorPicker* fPicker;
};

// Installed by the platform at start; without one a picker keeps its
// colour and its runs change nothing.
using KvelUIColorPickerImpMaker = KvelUIColorPickerImp* (*)(KvelUIColorPicker* picker);
void SetColorPickerImpMaker(KvelUIColorPickerImpMaker maker);

class KvelUIColorPicker {
public:
    KvelUIColorPicker();
    ~KvelUIColorPicker();
    KvelUIColorPicker(const KvelUIColorPicker&) = delete;
    KvelUIColorPicker& operator=(const KvelUIColorPicker&) = delete;

    void SetColor(const KvelUIRGBColor& color);
    KvelUIRGBColor GetColor() const;
    bool Run();
    KvelUIColorPickerImp* GetImp() const { return fImp.get(); }

private:
    std::unique_ptr<KvelUIColorPickerImp> fImp;
    // Kept without an imp.
    KvelUIRGBColor fColor;
};

// A component of 0 … 1 as a byte of the dialog: × 255 cut toward zero,
// held to 0 … 255 (0 for a value that is not a number).
uint8_t ColorDialogByte(float component);
// The three bytes as the dialog takes them: red in the low byte, then
// green and blue.
uint32_t ColorToDialogRGB(const KvelUIRGBColor& color);
KvelUIRGBColor ColorFromDialogRGB(uint32_t rgb);
bool SameColor(const KvelUIRGBColor& a, const KvelUIRGBColor& b);

}  // namespace KvelUI
