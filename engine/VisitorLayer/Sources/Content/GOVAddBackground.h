#pragma once
// "Add background" (identity 4306): on every page that is selected, or that
// carries a selected object, one filled rectangle in the chosen colour goes
// behind the page's objects: the size of a page box (clipped to the
// MediaBox), or the bounds of the selected objects, in which case it goes
// right before the first top-level object that holds one of them. The
// selection is the same afterwards as before.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVAdd.h"

class GOVAddBackground : public GOVDefaultAdd {
public:
    static constexpr int32_t kIdentity = 4306;
    // The value dictionary key of the colour sample.
    static constexpr int32_t kObjectsKey = 0x7FFFFFF0;

    // What the rectangle covers: the selected objects, or a page box.
    enum BoxSize : int32_t {
        kSelectedObjects = 0,
        kMediaBox = 1,
        kCropBox = 2,
        kTrimBox = 3,
        kBleedBox = 4,
        kArtBox = 5,
    };

    GOVAddBackground();
    GOVAddBackground(const GOVAddBackground& other);
    ~GOVAddBackground() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddBackground(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t AddBeginPage(GOPage* page, GOVAddedObjects& added) override;

    // White in DeviceGray.
    static GOColorSpec DefaultColor();

    void SetBoxSize(int32_t size) { fBoxSize = size; }
    int32_t GetBoxSize() const { return fBoxSize; }
    void SetColor(const GOColorSpec& color) { fColor = color; }
    const GOColorSpec& GetColor() const { return fColor; }

private:
    int32_t fBoxSize = kSelectedObjects;
    GOColorSpec fColor;
};
