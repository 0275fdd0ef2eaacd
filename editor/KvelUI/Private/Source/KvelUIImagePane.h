#pragma once
// A custom pane that draws one picture (not owned) at its own size at the
// pane's origin, as large as the picture at least; the about window's and
// the splash screen's picture.
#include <cstdint>

#include "KvelUIPaneCustom.h"

namespace KvelUI {

class KvelUIDrawingImage;

class KvelUIImagePane : public KvelUIPaneCustom {
public:
    explicit KvelUIImagePane(KvelUIPane* parent) : KvelUIPaneCustom(parent, KvelUIRect()) {}

    void SetImage(const KvelUIDrawingImage* image);
    // (0, 0) without a picture.
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void Draw(const KvelUIRect& update) override;

protected:
    // Drawn over the picture, in the same drawing; nothing here.
    virtual void DrawOver(KvelUIDrawingBase& drawing) {}

private:
    const KvelUIDrawingImage* fImage = nullptr;
};

}  // namespace KvelUI
