// Where the image pane puts its picture: the scales and offsets of each fit
// mode and alignment.
#include <gtest/gtest.h>

#include "KvelUIPaneImage.h"

namespace {

// Frame, picture and display size have different proportions, so each fit mode gives a different
// transform for the same input.
KvelUI::KvelUIImagePlacement ImagePlacementCase(int32_t fit, int32_t alignment) {
    KvelUI::KvelUIImagePlacement p;
    p.fitMode = fit;
    p.alignment = alignment;
    p.frameWidth = 100, p.frameHeight = 100;
    p.pictureWidth = 200, p.pictureHeight = 100;
    p.displayWidth = 400, p.displayHeight = 300;
    p.contentLeft = -30, p.contentTop = -10;
    return p;
}

TEST(KvelUIPaneImageTest, FitModesAndAlignments) {
    struct Case {
        int32_t fit, alignment;
        KvelUI::KvelUITransform expected;
    } cases[] = {
        {0, 0x33, {0.5, 0, 0, 0.5, 0, 25}},   // half size, centred in the spare height
        {0, 0x22, {0.5, 0, 0, 0.5, 0, 50}},   // bottom
        {0, 0x00, {0.5, 0, 0, 0.5, 0, 0}},    // top-left
        {1, 0x33, {0.5, 0, 0, 1.0, 0, 0}},    // stretched, always top-left
        {2, 0x33, {2.0, 0, 0, 3.0, -30, -10}},  // the display size at the content's corner
        {3, 0x33, {1, 0, 0, 1, -50, 0}},      // own size, centred
        {3, 0x20, {1, 0, 0, 1, -100, 0}},     // own size, right
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, KvelUI::ImagePlacementTransform(ImagePlacementCase(c.fit, c.alignment)))
            << "fit " << c.fit << " alignment " << c.alignment;
    // A picture of no width has no scale, as 100 / 0 shows; a default transform is expected in its
    // place.
    KvelUI::KvelUIImagePlacement empty = ImagePlacementCase(0, 0);
    empty.pictureWidth = 0;
    EXPECT_EQ(KvelUI::KvelUITransform(), KvelUI::ImagePlacementTransform(empty));
}

}  // namespace

#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIImageRenderer.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::MakeRect;

// Counts value changes and hits apart, so a test can tell that one came without the other.
class SelfDrawnCounter : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == FourCharCode("pval")) ++values;
        if (code == FourCharCode("phit")) ++hits;
        return true;
    }
    int values = 0, hits = 0;
};

// Three bytes per pixel, all 0: a side of 20 takes 1200 bytes. The tests compare sizes and
// pointers, not colours. The caller receives a raw pointer and has to see to its deletion.
KvelUI::KvelUIDrawingImage* RedSquare(uint32_t side) {
    std::vector<uint8_t> rgb(size_t(side) * side * 3, 0);
    auto* image = new KvelUI::KvelUIDrawingImage;
    image->SetPixels(rgb.data(), rgb.size(), KvelUI::KvelUIDrawingImage::kRGB, side, side);
    return image;
}

TEST(KvelUIPaneImageTest, TextShowsOnlyWithThePlaceholderAndSizesFollowThePicture) {
    kveluitest::InstallTestFactory();
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* pane = new KvelUI::KvelUIPaneImage(root.get(), 0, nullptr, nullptr, MakeRect(0, 0, 50, 50));
    EXPECT_EQ(FourCharCode("imag"), pane->GetKind());
    SelfDrawnCounter counter;
    pane->AddListener(&counter);
    // Without a picture the text is what the pane shows, so it is accepted and 'pval' goes out
    // once.
    EXPECT_TRUE(pane->SetText(u"No picture"));
    EXPECT_EQ(1, counter.values);
    // The flag goes with ownership: true for a picture the test keeps no pointer to, false for one
    // held by a unique_ptr, as with "big" below.
    EXPECT_TRUE(pane->SetImage(RedSquare(20), true));
    EXPECT_FALSE(pane->SetText(u"Hidden")) << "the text is not shown with a picture";
    EXPECT_EQ(1, counter.values);
    int32_t width = 0, height = 0;
    pane->GetMinimumSize(width, height);
    EXPECT_EQ(20, width);
    // A null picture is not kept; the display size stays.
    EXPECT_FALSE(pane->SetImage(nullptr, false));
    EXPECT_EQ(20, pane->GetDisplayWidth());
    std::unique_ptr<KvelUI::KvelUIDrawingImage> big(RedSquare(30));
    pane->SetMinimumSizeFromImage(big.get(), false);
    pane->GetMinimumSize(width, height);
    EXPECT_EQ(30, height);
    // The minimum is replaced, not raised: it falls from 30 to 5.
    pane->SetMinimumSizeFromImage(RedSquare(5), true);
    pane->GetMinimumSize(width, height);
    EXPECT_EQ(5, width);
    // Unlike a null picture given to SetImage, this also resets the display size.
    pane->ClearImage();
    EXPECT_EQ(0, pane->GetDisplayWidth());
    // The counter is declared after the root and so is destroyed before it; it is taken off while
    // both still exist.
    pane->RemoveListener(&counter);
}

// Follows one cell through its life: created with the size image, then updated with no model, a
// model with a picture and a model without one. Both functions tell the two models apart by
// address alone.
TEST(KvelUIImageRendererTest, CellsShowTheImagersPictureAtTheSizeImagesSize) {
    kveluitest::InstallTestFactory();
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    std::unique_ptr<KvelUI::KvelUIDrawingImage> sizeImage(RedSquare(16)), picture(RedSquare(8));
    KvelUI::KvelUIModel withPicture, withoutPicture;
    // The cell's minimum: the shown size, 4 at each side, the margin above
    // and below (none without a margin).
    struct Case {
        // With the size image of 16, the width is 16 + 4 + 4 = 24 in each case; a margin of 3
        // gives a height of 16 + 3 + 3 = 22, and one of 10 gives 36.
        int32_t margin, minimumWidth, minimumHeight;
    } cases[] = {{3, 24, 22}, {0, 24, 16}, {10, 24, 36}};
    for (const Case& c : cases) {
        // The size image is passed as a plain pointer and stays with the test. The functions refer
        // to locals declared before the loop, which outlive the renderer.
        KvelUI::KvelUIImageRenderer renderer(
            new KvelUI::KvelUIFunctionalModelImager(
                [&](KvelUI::KvelUIModel* model) { return model == &withPicture ? picture.get() : nullptr; }),
            sizeImage.get(),
            new KvelUI::KvelUIFunctionalModelFormatter(
                [&](KvelUI::KvelUIModel* model) { return model == &withPicture ? u"shown" : u"none"; }),
            c.margin);
        KvelUI::KvelUIPane* cell = renderer.CreatePane(root.get());
        ASSERT_EQ(1, cell->GetChildCount());
        auto* image = dynamic_cast<KvelUI::KvelUIPaneImage*>(cell->GetChild(0));
        ASSERT_TRUE(image);
        EXPECT_EQ(sizeImage.get(), image->GetImage()) << "a new cell shows the size image";
        int32_t width = 0, height = 0;
        cell->GetMinimumSize(width, height);
        EXPECT_EQ(c.minimumWidth, width) << "margin " << c.margin;
        EXPECT_EQ(c.minimumHeight, height) << "margin " << c.margin;
        cell->SetFrame(MakeRect(0, 0, 30, 100));
        cell->Layout();
        // In a cell 30 high and 100 wide, (30 - 16) / 2 = 7 and (100 - 16) / 2 = 42. With a margin
        // of 10 the cell is lower than its minimum of 36, and the image is centred all the same.
        EXPECT_EQ(MakeRect(7, 42, 23, 58), image->GetFrame()) << "centred at its shown size; margin " << c.margin;

        renderer.Update(cell, nullptr, 0);
        EXPECT_EQ(sizeImage.get(), image->GetImage()) << "no model: unchanged";
        renderer.Update(cell, &withPicture, 0);
        EXPECT_EQ(picture.get(), image->GetImage());
        EXPECT_EQ(16, image->GetDisplayWidth()) << "shown at the size image's size, not the picture's";
        EXPECT_EQ(16, image->GetDisplayHeight());
        uni16string text;
        image->GetText(text);
        EXPECT_EQ(u"shown", text);
        // Only the picture goes: the display size stays at 16, so a cell keeps its room when its
        // model has nothing to show.
        renderer.Update(cell, &withoutPicture, 0);
        EXPECT_EQ(nullptr, image->GetImage()) << "a model without a picture shows none";
        EXPECT_EQ(16, image->GetDisplayWidth());
        image->GetText(text);
        EXPECT_EQ(u"none", text);
        // Each pass deletes its own cell, while the renderer that made it and the root still
        // exist.
        delete cell;
    }
    // Without imager or formatter a cell keeps no picture and no text.
    KvelUI::KvelUIImageRenderer bare(nullptr, nullptr, nullptr, 0);
    KvelUI::KvelUIPane* cell = bare.CreatePane(root.get());
    bare.Update(cell, &withPicture, 0);
    // With no size image given, the display size is 0 as well.
    auto* image = static_cast<KvelUI::KvelUIPaneImage*>(cell->GetChild(0));
    EXPECT_EQ(nullptr, image->GetImage());
    EXPECT_EQ(0, image->GetDisplayWidth());
    delete cell;
}

TEST(KvelUIPaneImageTest, ColourPatchesPreferTheirSizeAndHitOnAReleaseInside) {
    kveluitest::InstallTestFactory();
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* patch = new KvelUI::KvelUIPaneColorPatch(root.get(), MakeRect(10, 10, 40, 60));
    EXPECT_EQ(FourCharCode("colp"), patch->GetKind());
    SelfDrawnCounter counter;
    patch->AddListener(&counter);
    // Goes straight to the patch, not through the root, so positions count from the patch's own
    // corner: 5, 5 hits although the frame starts at 10, 10.
    auto press = [&](bool down, double v, double h) {
        KvelUI::KvelUIPointerRecord record;
        record.buttonDown = down ? 1 : 0;
        record.v = v;
        record.h = h;
        patch->MouseButton(record);
    };
    press(true, 5, 5);
    press(false, 6, 6);
    EXPECT_EQ(1, counter.hits);
    press(true, 5, 5);
    press(false, 500, 500);
    EXPECT_EQ(1, counter.hits) << "released outside";
    // A release outside gives no hit but still ends the press; otherwise the patch would stay
    // pressed.
    EXPECT_FALSE(patch->IsPressed());
    // Disabled after it has been seen to work, so the count staying at 1 is due to this call.
    patch->Disable();
    press(true, 5, 5);
    press(false, 5, 5);
    EXPECT_EQ(1, counter.hits) << "disabled";
    patch->RemoveListener(&counter);
}

}  // namespace
