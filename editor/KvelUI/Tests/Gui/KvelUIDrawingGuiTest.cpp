// GDI drawing off screen: an even-odd star with its hole, a stroked path,
// right-aligned text inside its box, a translucent picture blended as
// AlphaBlend's formula says, and the texts the truncations draw.
#include "OvGuiTest.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "KvelUIDrawing.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDrawingImpWin.h"

namespace {

using KvelUI::KvelUIDrawingImage;
using KvelUI::KvelUIRGBColor;
using KvelUI::MakeRect;

class GuiDrawingTest : public testing::Test {
protected:
    // SetUp runs before each test, so the Windows implementations are in place by the time a
    // drawing is made; TruncatedTexts relies on it when it casts the drawing's implementation.
    void SetUp() override { KvelUI::InstallWin32UI(); }
};

struct Pixel {
    int r, g, b;
};

Pixel At(const KvelUIDrawingImage& image, int x, int y) {
    // A pixel takes four bytes with its alpha first, which is why the colours are read from offset
    // 1. The coordinates are not checked and must lie inside the image. In a picture 240 wide,
    // (50, 14) starts at byte (14 * 240 + 50) * 4 = 13640.
    const uint8_t* p = image.Pixels() + (size_t(y) * image.GetWidth() + size_t(x)) * 4;
    return {p[1], p[2], p[3]};
}

bool IsWhite(const Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

// A five-pointed star drawn in one stroke (vertices 0, 2, 4, 1, 3).
void Star(KvelUI::KvelUIDrawingBase& drawing, double cx, double cy, double radius) {
    drawing.BeginPath(0);
    for (int i = 0; i < 5; ++i) {
        // The start at minus a quarter turn puts the first vertex on top, as y grows downwards:
        // with radius 40 around (50, 50) it is (50, 10). Stepping two vertices at a time winds the
        // outline twice round the middle and once round each arm.
        const double angle = -3.14159265358979 / 2 + (i * 2 % 5) * 2 * 3.14159265358979 / 5;
        const double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
        if (i == 0) drawing.MoveTo(x, y);
        else drawing.LineTo(x, y);
    }
    drawing.ClosePath();
    drawing.EndPath();
}

TEST_F(GuiDrawingTest, StarStrokeTextAndTranslucentPicture) {
    // MakeRect takes top, left, bottom, right, so the surface is 240 wide and 120 high.
    KvelUI::KvelUIDrawingOffscreen drawing(MakeRect(0, 0, 120, 240));
    ASSERT_TRUE(drawing.BeginDrawing());
    // Even-odd: the pentagon in the middle is a hole; non-zero fills it.
    drawing.SetFillColor(KvelUIRGBColor::Black());
    Star(drawing, 50, 50, 40);
    drawing.FillPath(true);
    drawing.SetFillColor(KvelUIRGBColor(0, 0.5f, 0));
    Star(drawing, 150, 50, 40);
    drawing.PaintPath(KvelUI::kPathFillNonZero);
    // A stroked line.
    drawing.SetStrokeColor(KvelUIRGBColor(1, 0, 0));
    drawing.SetLineWidth(3);
    drawing.BeginPath(0);
    drawing.MoveTo(10, 100);
    drawing.LineTo(90, 100);
    drawing.EndPath();
    drawing.PaintPath(KvelUI::kPathStroke);
    // Right-aligned text in a box.
    drawing.SetFillColor(KvelUIRGBColor::Black());
    drawing.DrawTextInRect(u"Right", MakeRect(92, 100, 116, 236), 2, 0);
    // Blue at alpha 128 over white.
    const std::vector<uint8_t> blue(10 * 10 * 4, 0);
    std::vector<uint8_t> argb = blue;
    // Colour bytes are given unmultiplied: alpha 128 with the blue at its full 255.
    for (size_t i = 0; i < argb.size(); i += 4) {
        argb[i] = 128;
        argb[i + 3] = 255;
    }
    KvelUIDrawingImage picture;
    ASSERT_TRUE(picture.SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, 10, 10));
    drawing.DrawImage(picture, MakeRect(100, 10, 110, 20));
    drawing.EndDrawing();

    // The picture is taken once EndDrawing has finished the drawing, and the test owns it.
    std::unique_ptr<KvelUIDrawingImage> image(drawing.CreateImage());
    ASSERT_TRUE(image);
    ASSERT_EQ(240u, image->GetWidth());
    EXPECT_TRUE(IsWhite(At(*image, 50, 52))) << "the even-odd star's hole is unfilled";
    // Four pixels below the tip at (50, 10) the outline winds once, so this arm is filled under
    // the even-odd rule too.
    EXPECT_EQ(0, At(*image, 50, 14).g) << "a point of the star";
    const Pixel filled = At(*image, 150, 52);
    EXPECT_EQ(0, filled.r);
    EXPECT_GT(filled.g, 100) << "the non-zero star is filled in the middle";
    const Pixel line = At(*image, 50, 100);
    EXPECT_EQ(255, line.r);
    EXPECT_EQ(0, line.g);
    // AlphaBlend: source premultiplied (0, 0, 128) + destination × (1 − 128/255).
    const Pixel blended = At(*image, 15, 105);
    EXPECT_LE(std::abs(blended.r - 255 * 127 / 255), 2);
    EXPECT_LE(std::abs(blended.b - (128 + 255 * 127 / 255)), 2);
    // The text's ink lies inside its box, to its right.
    int minX = 1000, maxX = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 96; x < 240; ++x)
            if (At(*image, x, y).r < 128 && At(*image, x, y).g < 128 && !(y >= 100 && y < 110 && x < 20)) {
                // Rows outside the text's box are left out, because the green star's half bright
                // pixels may pass the darkness test as well.
                if (y < 92 || y >= 116) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0) << "no text drawn";
    EXPECT_GE(minX, 100);
    EXPECT_LE(maxX, 236);
    // The box runs from x 100 to 236, so 168 is its middle. Left-aligned or centred ink would
    // start at or before it.
    EXPECT_GT(minX, 168) << "right-aligned";
}

TEST_F(GuiDrawingTest, TruncatedTexts) {
    KvelUI::KvelUIDrawingOffscreen drawing(MakeRect(0, 0, 40, 400));
    ASSERT_TRUE(drawing.BeginDrawing());
    auto* imp = dynamic_cast<KvelUI::KvelUIDrawingOffscreenImpWin*>(drawing.GetImp());
    ASSERT_TRUE(imp);
    const KvelSys::Core::uni16string text = u"abcdefghijklmnopqrstuvwxyz";
    const double width = imp->MeasureText(text).x;
    ASSERT_GT(width, 20);
    // A box of width / 1.35 (plus a pixel): the text fits its room.
    const double fits = width / 1.35 + 1;
    EXPECT_TRUE(imp->TextToDraw(text, KvelUI::KvelUIDrawingRect{0, 0, 20, fits}, 1) == text);
    // Half the width leaves room for 0.675 of the text, so it has to be cut: mode 1 takes
    // characters from the middle, mode 2 below from the end.
    const KvelSys::Core::uni16string middle = imp->TextToDraw(text, KvelUI::KvelUIDrawingRect{0, 0, 20, width / 2}, 1);
    EXPECT_NE(middle.find(u"..."), KvelSys::Core::uni16string::npos);
    EXPECT_LE(imp->MeasureText(middle).x, width / 2 * 1.35);
    const KvelSys::Core::uni16string end = imp->TextToDraw(text, KvelUI::KvelUIDrawingRect{0, 0, 20, width / 2}, 2);
    ASSERT_FALSE(end.empty());
    // The system's ellipsis: one character, or three periods under Wine.
    const bool ellipsis = end.back() == u'\u2026' || (end.size() >= 3 && end.compare(end.size() - 3, 3, u"...") == 0);
    EXPECT_TRUE(ellipsis) << "ends in an ellipsis";
    EXPECT_LT(end.size(), text.size());
    drawing.EndDrawing();
}

}  // namespace

namespace {

TEST_F(GuiDrawingTest, DrawingOnAPictureWritesItsPixelsBack) {
    std::vector<uint8_t> argb(20 * 10 * 4, 0);
    for (size_t i = 0; i < argb.size(); i += 4) argb[i] = 200, argb[i + 1] = 10, argb[i + 2] = 20, argb[i + 3] = 30;
    KvelUIDrawingImage picture;
    ASSERT_TRUE(picture.SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, 20, 10));
    {
        // The drawing lives in a block of its own, so it is gone before the picture's bytes are
        // read below.
        KvelUI::KvelUIDrawingOnImage drawing(&picture, true);
        ASSERT_TRUE(drawing.BeginDrawing());
        drawing.SetFillColor(KvelUIRGBColor(0, 1, 0));
        // Top 0, left 10, bottom 10, right 20: the right half of the picture.
        drawing.FillRect(MakeRect(0, 10, 10, 20));
        drawing.EndDrawing();
    }
    const uint8_t* left = picture.Pixels();
    // The half that was not painted must return byte for byte, although its alpha of 200 is
    // neither opaque nor clear.
    EXPECT_EQ((std::vector<uint8_t>{200, 10, 20, 30}), std::vector<uint8_t>(left, left + 4));
    const uint8_t* right = picture.Pixels() + 15 * 4;
    // Column 15 was painted: its colour is the new green while its alpha stays 200.
    EXPECT_EQ((std::vector<uint8_t>{200, 0, 255, 0}), std::vector<uint8_t>(right, right + 4));
    EXPECT_TRUE(picture.IsValid());
}

}  // namespace
