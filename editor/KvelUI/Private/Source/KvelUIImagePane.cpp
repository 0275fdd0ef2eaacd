/*
 * Sizes a pane to its picture and paints it. Setting a picture resizes the pane at once, and each
 * draw lays the picture down before DrawOver adds to the same drawing.
 */
#include "KvelUIImagePane.h"

#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"

namespace KvelUI {

void KvelUIImagePane::SetImage(const KvelUIDrawingImage* image) {
    fImage = image;
    int32_t width = 0, height = 0;
    GetMinimumSize(width, height);
    SetSize(width, height);
}

void KvelUIImagePane::GetMinimumSize(int32_t& width, int32_t& height) {
    width = fImage ? static_cast<int32_t>(fImage->GetWidth()) : 0;
    height = fImage ? static_cast<int32_t>(fImage->GetHeight()) : 0;
}

void KvelUIImagePane::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(this, 0);
    drawing.BeginDrawing();
    if (fImage) drawing.DrawImage(*fImage);
    DrawOver(drawing);
    drawing.EndDrawing();
}

}  // namespace KvelUI
