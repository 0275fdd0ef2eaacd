#pragma once
// A pane that shows one picture: fitted keeping its proportions, stretched,
// at its own size or at a display size in a scrollable content area,
// optionally framed; a placeholder cross with its text when it has none.
#include <string>

#include "KvelUIPaneCustom.h"

namespace KvelUI {

// Fit modes: 0 scaled to fit, 1 stretched, 2 the display size (scrolls),
// 3 unscaled. Alignment bits 0x30 horizontal (both centre, 0x20 right),
// 0x03 vertical (both centre, 0x02 bottom).
struct KvelUIImagePlacement {
    int32_t fitMode = 2;
    int32_t alignment = 0;
    double frameWidth = 0, frameHeight = 0;
    double pictureWidth = 0, pictureHeight = 0;
    double displayWidth = 0, displayHeight = 0;
    double contentLeft = 0, contentTop = 0;
};
// From the picture's pixels to the pane: (scale h, 0, 0, scale v, offset h,
// offset v).
KvelUITransform ImagePlacementTransform(const KvelUIImagePlacement& placement);

class KvelUIPaneImage : public KvelUIPaneCustom {
public:
    // The resource manager's picture of the name and group, not owned.
    KvelUIPaneImage(KvelUIPane* parent, uint32_t id, const char* baseName, const char* group,
                    const KvelUIRect& frame = KvelUIRect());
    // The group from "prfx" (a number of the window's string table) or
    // "prfs", the picture's name from "fnam" or "fnms", the alignment
    // "alig" and fit mode "fit ".
    KvelUIPaneImage(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneImage() override;

    uint32_t GetKind() override;
    // A null or invalid picture is not kept (false).
    bool SetImage(KvelUIDrawingImage* image, bool owned);
    bool SetImage(const char* baseName, const char* group);
    bool SetImageName(const char* name);
    void SetGroup(const std::string& group) { fGroup = group; }
    const std::string& GetGroup() const { return fGroup; }
    void ClearImage();
    void SetDisplaySize(int32_t width, int32_t height);
    void SetPlacement(int32_t alignment, int32_t fitMode);
    void SetMinimumSizeFromImage(KvelUIDrawingImage* image, bool deleteIt);
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    bool DoSetText(const KvelSys::Core::uni16string& text) override;
    // The text shown in place of a missing picture.
    void GetText(KvelSys::Core::uni16string& text) override { text = fText; }
    void LayoutChildren() override;
    void Draw(const KvelUIRect& update) override;

    KvelUIDrawingImage* GetImage() const { return fImage; }
    const KvelUITransform& GetImageTransform() const { return fTransform; }
    int32_t GetDisplayWidth() const { return fDisplayWidth; }
    int32_t GetDisplayHeight() const { return fDisplayHeight; }

protected:
    uint32_t fBorderWidth = 0;

private:
    void DropImage();
    void Recompute();
    bool HasValidImage() const { return fImage && fImage->IsValid(); }

    KvelUIDrawingImage* fImage = nullptr;
    bool fOwned = false;
    KvelSys::Core::uni16string fText;
    int32_t fDisplayHeight = 0, fDisplayWidth = 0;
    KvelUITransform fTransform;
    int32_t fAlignment = 0;
    int32_t fFitMode = 2;
    std::string fGroup;
    int32_t fMinimumWidth = 0, fMinimumHeight = 0;
    double fScaleH = 1.0, fScaleV = 1.0;
};

}  // namespace KvelUI
