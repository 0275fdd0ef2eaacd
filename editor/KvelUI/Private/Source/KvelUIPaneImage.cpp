/*
 * Shows one picture through a transform that is worked out ahead of drawing. Changes of picture,
 * display size, placement or layout run Recompute, which gathers the sizes and lets
 * ImagePlacementTransform turn them into scales and offsets; Draw then only applies the result.
 * The picture is either owned or borrowed from the resource manager, and fOwned decides whether
 * DropImage deletes it. A new picture resets the display size to its own, so SetDisplaySize has to
 * follow SetImage.
 */
#include "KvelUIPaneImage.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIResourceManager.h"

namespace KvelUI {

namespace {

using KvelSys::Core::FourCharCode;

// The offset along one axis for the space left over. With 100 spare, both bits give 50, the far
// bit alone 100, and the near bit or none 0. A picture larger than its frame makes the spare
// negative: -60 centred gives -30, which cuts both sides equally.
double Place(int32_t bits, int32_t both, int32_t far, double spare) {
    if ((bits & both) == both) return spare / 2;
    if ((bits & both) == far) return spare;
    return 0;
}

}  // namespace

KvelUITransform ImagePlacementTransform(const KvelUIImagePlacement& p) {
    double scaleH = 1.0, scaleV = 1.0, offsetH = 0, offsetV = 0;
    // Returns the default transform, which also keeps the divisions below away from zero.
    if (p.pictureWidth <= 0 || p.pictureHeight <= 0) return KvelUITransform();
    if (p.fitMode == 0 || p.fitMode == 1) {
        scaleH = p.frameWidth / p.pictureWidth;
        scaleV = p.frameHeight / p.pictureHeight;
        // The smaller scale lets the whole picture fit. A 400 by 400 picture in a 200 by 100 frame
        // has scales 0.5 and 0.25, so it is drawn at 100 by 100; the 100 left over horizontally
        // becomes an offset of 50 when centred.
        if (p.fitMode == 0) scaleH = scaleV = std::min(scaleH, scaleV);
    } else if (p.fitMode == 2) {
        scaleH = p.displayWidth / p.pictureWidth;
        scaleV = p.displayHeight / p.pictureHeight;
    }
    if (p.fitMode == 0 || p.fitMode == 3) {
        offsetH = Place(p.alignment, 0x30, 0x20, p.frameWidth - scaleH * p.pictureWidth);
        offsetV = Place(p.alignment, 0x03, 0x02, p.frameHeight - scaleV * p.pictureHeight);
    } else if (p.fitMode == 2) {
        // The scaled picture starts where the content area does, so it moves along when the
        // content is scrolled.
        offsetH = p.contentLeft;
        offsetV = p.contentTop;
    }
    return KvelUITransform{scaleH, 0, 0, scaleV, offsetH, offsetV};
}

KvelUIPaneImage::KvelUIPaneImage(KvelUIPane* parent, uint32_t id, const char* baseName, const char* group,
                                 const KvelUIRect& frame)
    : KvelUIPaneCustom(parent, frame) {
    SetImage(baseName, group);
}

KvelUIPaneImage::KvelUIPaneImage(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPaneCustom(parent, id, description) {
    intptr_t value = 0;
    // The group has to be read before the name, because SetImageName looks the picture up in
    // fGroup.
    if (const char* group = ReadDescriptionString(description, id, FourCharCode("prfx"), FourCharCode("prfs"), GetWindow()))
        fGroup = group;
    if (const char* name = ReadDescriptionString(description, id, FourCharCode("fnam"), FourCharCode("fnms"), GetWindow()))
        SetImageName(name);
    int32_t alignment = fAlignment, fit = fFitMode;
    if (FindDescriptionValue(description, id, FourCharCode("alig"), value)) alignment = int32_t(value);
    if (FindDescriptionValue(description, id, FourCharCode("fit "), value)) fit = int32_t(value);
    if (alignment != fAlignment || fit != fFitMode) SetPlacement(alignment, fit);
}

KvelUIPaneImage::~KvelUIPaneImage() { DropImage(); }

uint32_t KvelUIPaneImage::GetKind() { return FourCharCode("imag"); }

void KvelUIPaneImage::DropImage() {
    if (fOwned) delete fImage;
    fImage = nullptr;
    fOwned = false;
}

bool KvelUIPaneImage::SetImage(KvelUIDrawingImage* image, bool owned) {
    // The picture already held must not be dropped here, or an owned one would be deleted and then
    // used again below.
    if (image != fImage) DropImage();
    if (!image || !image->IsValid()) {
        if (owned && image != fImage) delete image;
        fImage = nullptr;
        fOwned = false;
        Invalidate();
        return false;
    }
    fImage = image;
    fOwned = owned;
    // The display size starts at the picture's own size, with any fraction cut off.
    fDisplayWidth = int32_t(image->GetWidth());
    fDisplayHeight = int32_t(image->GetHeight());
    Recompute();
    Invalidate();
    return true;
}

bool KvelUIPaneImage::SetImage(const char* baseName, const char* group) {
    KvelUIDrawingImage* image = baseName ? KvelUIResourceManager::Instance().GetImage(baseName, group) : nullptr;
    return SetImage(image, false);
}

bool KvelUIPaneImage::SetImageName(const char* name) {
    if (!name) return false;
    return SetImage(KvelUIResourceManager::Instance().GetImage(name, fGroup.c_str()), false);
}

// Unlike setting a null picture, this also zeroes the display size, so the pane asks for no room
// unless a separate minimum was set.
void KvelUIPaneImage::ClearImage() {
    fDisplayWidth = fDisplayHeight = 0;
    DropImage();
    Invalidate();
}

void KvelUIPaneImage::SetDisplaySize(int32_t width, int32_t height) {
    fDisplayWidth = width;
    fDisplayHeight = height;
    Recompute();
    Invalidate();
}

void KvelUIPaneImage::SetPlacement(int32_t alignment, int32_t fitMode) {
    fAlignment = alignment;
    fFitMode = fitMode;
    Recompute();
    Invalidate();
}

// The picture is only measured, not shown. Null clears the minimum, and GetMinimumSize goes back
// to the display size.
void KvelUIPaneImage::SetMinimumSizeFromImage(KvelUIDrawingImage* image, bool deleteIt) {
    fMinimumWidth = image ? int32_t(image->GetWidth()) : 0;
    fMinimumHeight = image ? int32_t(image->GetHeight()) : 0;
    if (deleteIt) delete image;
}

void KvelUIPaneImage::GetMinimumSize(int32_t& width, int32_t& height) {
    // One non-zero side is enough to use the pair: a minimum of 0 by 40 is returned as it stands,
    // even with a display size of 200 by 100.
    if (fMinimumWidth != 0 || fMinimumHeight != 0) {
        width = fMinimumWidth;
        height = fMinimumHeight;
        return;
    }
    width = fDisplayWidth;
    height = fDisplayHeight;
}

bool KvelUIPaneImage::DoSetText(const KvelSys::Core::uni16string& text) {
    if (text == fText) return false;
    fText = text;
    // The text shows only with the placeholder.
    return !HasValidImage();
}

void KvelUIPaneImage::LayoutChildren() {
    // The placement depends on the frame, so it is worked out again on each layout, before the
    // base class handles the children.
    Recompute();
    KvelUIPaneCustom::LayoutChildren();
}

void KvelUIPaneImage::Recompute() {
    // Without a valid picture or with an empty display side, the last transform and content area
    // stay as they are.
    if (!HasValidImage() || fDisplayWidth == 0 || fDisplayHeight == 0) return;
    // Has to come before the content rectangle is read below. Only mode 2 gives the content a size
    // of its own.
    if (fFitMode == 2) SetContentSize(fDisplayWidth, fDisplayHeight);
    else ContentFollowsFrame();
    const KvelUIRect& frame = GetFrame();
    KvelUIImagePlacement placement;
    placement.fitMode = fFitMode;
    placement.alignment = fAlignment;
    placement.frameWidth = RectWidth(frame);
    placement.frameHeight = RectHeight(frame);
    placement.pictureWidth = fImage->GetWidth();
    placement.pictureHeight = fImage->GetHeight();
    placement.displayWidth = fDisplayWidth;
    placement.displayHeight = fDisplayHeight;
    placement.contentLeft = GetContentRect().left;
    placement.contentTop = GetContentRect().top;
    fTransform = ImagePlacementTransform(placement);
    fScaleH = fTransform.a;
    fScaleV = fTransform.d;
}

void KvelUIPaneImage::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(this, 2);
    if (!drawing.BeginDrawing()) return;
    const KvelUIRect& frame = GetFrame();
    const double width = RectWidth(frame), height = RectHeight(frame);
    if (HasValidImage()) {
        drawing.SaveState();
        drawing.ConcatTransform(fTransform);
        drawing.DrawImage(*fImage);
        // Undoes the picture's transform, so that the border's width is not scaled with the
        // picture.
        drawing.RestoreState();
        if (fBorderWidth != 0) {
            // The stroke is centred on its path, so the path is moved in by half the width. With a
            // border of 4 on a picture 100 wide at offset 10, the path runs from 12 to 108 and the
            // stroke covers exactly 10 to 110.
            const double b = fBorderWidth, half = b / 2;
            const double w = fImage->GetWidth() * fScaleH, h = fImage->GetHeight() * fScaleV;
            const double tx = fTransform.tx, ty = fTransform.ty;
            drawing.SetLineWidth(b);
            drawing.BeginPath(0);
            drawing.MoveTo(tx + half, ty + half);
            drawing.LineTo(tx + w - half, ty + half);
            drawing.LineTo(tx + w - half, ty + h - half);
            drawing.LineTo(tx + half, ty + h - half);
            drawing.ClosePath();
            drawing.EndPath();
            drawing.PaintPath(kPathStroke);
        }
    } else {
        drawing.SetLineWidth(1.0);
        drawing.BeginPath(0);
        drawing.MoveTo(0.5, 0.5);
        drawing.LineTo(width - 0.5, height - 0.5);
        drawing.MoveTo(width - 0.5, 0.5);
        drawing.LineTo(0.5, height - 0.5);
        drawing.EndPath();
        drawing.PaintPath(kPathStroke);
        drawing.SetFontSize(10.0);
        drawing.SetFontName("Helvetica");
        drawing.SetTextPosition(10.0, double(RectHeight(frame) / 2));
        drawing.GetImp()->ShowText(fText);
    }
    drawing.EndDrawing();
}

}  // namespace KvelUI
