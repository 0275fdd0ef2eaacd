/*
 * Builds the cells that show a model as a picture and refills them for each model. CreatePane
 * makes a container with an image pane inside and a border layout around it; Update finds that
 * image pane again through the container and gives it the formatter's text and the imager's
 * picture. The size image fixes the shown size in both steps.
 */
#include "KvelUIImageRenderer.h"

#include "KvelUIDrawingImage.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneImage.h"

namespace KvelUI {

namespace {

// Relies on the image pane being the cell's first child, as CreatePane makes it; a null, empty or
// different cell gives null, and Update then does nothing.
KvelUIPaneImage* ImagePaneOf(KvelUIPane* cell) {
    return cell && cell->GetChildCount() > 0 ? dynamic_cast<KvelUIPaneImage*>(cell->GetChild(0)) : nullptr;
}

void ShowAtTheSizeOf(KvelUIPaneImage& pane, const KvelUIDrawingImage* sizeImage) {
    if (sizeImage) pane.SetDisplaySize(int32_t(sizeImage->GetWidth()), int32_t(sizeImage->GetHeight()));
}

}  // namespace

KvelUIImageRenderer::KvelUIImageRenderer(KvelUIFunctionalModelImager* imager, KvelUIDrawingImage* sizeImage,
                                         KvelUIFunctionalModelFormatter* formatter, int32_t margin)
    : fImager(imager), fSizeImage(sizeImage), fFormatter(formatter), fMargin(margin) {}

KvelUIImageRenderer::~KvelUIImageRenderer() = default;

KvelUIPane* KvelUIImageRenderer::CreatePane(KvelUIPane* parent) {
    auto* cell = new KvelUIPaneContaining(parent, MakeRect(0, 0, 20, 100));
    auto* image = new KvelUIPaneImage(cell, 0, nullptr, nullptr);
    if (fSizeImage) image->SetImage(fSizeImage, false);
    ShowAtTheSizeOf(*image, fSizeImage);
    auto* layout = new KvelUIBorderLayout(0, 0);
    if (fMargin > 0) {
        layout->SetTopLayout(new KvelUIAreaLayout(0, fMargin));
        layout->SetBottomLayout(new KvelUIAreaLayout(0, fMargin));
    }
    layout->SetLeftLayout(new KvelUIAreaLayout(4, 0));
    layout->SetRightLayout(new KvelUIAreaLayout(4, 0));
    layout->SetCenterPane(image, kSizePolicyMinimum, kSizePolicyMinimum);
    cell->SetLayout(layout);
    return cell;
}

void KvelUIImageRenderer::Update(KvelUIPane* pane, KvelUIModel* model, uint32_t /*value*/) {
    KvelUIPaneImage* image = ImagePaneOf(pane);
    if (!model || !image) return;
    if (fFormatter) image->SetText(fFormatter->Format(model));
    KvelUIDrawingImage* picture = fImager ? fImager->GetImage(model) : nullptr;
    // The picture stays the imager's; a model without one shows none.
    if (!picture || !image->SetImage(picture, false)) image->ClearImage();
    // Set again after the picture, so that the size image decides the shown size whichever picture
    // came, or none.
    ShowAtTheSizeOf(*image, fSizeImage);
}

}  // namespace KvelUI
