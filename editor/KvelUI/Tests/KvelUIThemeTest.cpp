// Themes: the standard themes made on the first lookup, defaults without
// imp, users reset when their theme goes, the backgrounds of each kind and
// the source list's selection pictures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIDrawing.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIResourceManager.h"
#include "KvelUITestSupport.h"
#include "KvelUITheme.h"

namespace theme_test {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIRGBColor;
using KvelUI::KvelUITheme;
using KvelUI::MakeRect;

uint32_t Bytes(const KvelUIRGBColor& color) { return color.ToPlatform(); }
// Red goes in the lowest byte, the layout ToPlatform is compared against: Rgb(0, 0, 255) is
// 0xff0000.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

TEST(KvelUIThemeTest, StandardThemesOnTheFirstLookup) {
    KvelUITheme* items = KvelUITheme::FindTheme(FourCharCode("itms"));
    ASSERT_TRUE(items);
    EXPECT_TRUE(dynamic_cast<KvelUI::KvelUIThemeItemList*>(items));
    EXPECT_TRUE(dynamic_cast<KvelUI::KvelUIFileBrowserTheme*>(KvelUITheme::FindTheme(FourCharCode("fibr"))));
    for (const char* code : {"dlog", "srcl", "srcw", "docu", "fibr", "filt", "smal", "mini"}) {
        // Rebuilds the shape of a four-letter literal, terminating zero included, because a const
        // char* no longer carries its array length.
        char c[5] = {code[0], code[1], code[2], code[3], 0};
        KvelUITheme* theme = KvelUITheme::FindTheme(FourCharCode(c));
        ASSERT_TRUE(theme) << code;
        // These defaults hold for each code in the list: metric 0 is 17 and color 0 is the
        // selection background.
        EXPECT_EQ(17, theme->GetMetric(0)) << code;
        EXPECT_EQ(Bytes(KvelUIRGBColor::SelectionBackground()), Bytes(theme->GetColor(0))) << code;
    }
    EXPECT_TRUE(static_cast<KvelUI::KvelUIThemeSourceList*>(KvelUITheme::FindTheme(FourCharCode("srcw")))
                    ->IsWindowVariant());
    EXPECT_TRUE(dynamic_cast<KvelUI::KvelUIFileBrowserTheme*>(KvelUITheme::FindTheme(FourCharCode("fibr"))));
    EXPECT_EQ(2, KvelUITheme::FindTheme(FourCharCode("smal"))->GetFontSizeClass());
    EXPECT_EQ(3, KvelUITheme::FindTheme(FourCharCode("mini"))->GetSizeClass());
    EXPECT_EQ(nullptr, KvelUITheme::FindTheme(FourCharCode("none")));
    // The first of a code wins.
    KvelUI::KvelUIThemeItemList second;
    EXPECT_EQ(items, KvelUITheme::FindTheme(FourCharCode("itms")));
}

class User : public KvelUI::KvelUIThemeUser {
public:
    explicit User(uint32_t code) : code(code) {}
    uint32_t GetThemeCode() const override { return code; }
    // Zeroes the code as well as counting, so a test sees both that the user was reset and how
    // often.
    void ClearTheme() override {
        code = 0;
        ++cleared;
    }
    uint32_t code;
    int cleared = 0;
};

TEST(KvelUIThemeTest, WithoutImpAndDeletion) {
    const uint32_t code = FourCharCode("tst1");
    // Both users exist before the theme does; only `user` names its code, so `other` shows that
    // the reset is limited to matching users.
    User user(code), other(FourCharCode("dlog"));
    {
        // The inner scope ends the theme's life at a known point; its destruction is what resets
        // `user` and frees the code for lookup.
        KvelUITheme bare(code, nullptr);
        EXPECT_EQ(&bare, KvelUITheme::FindTheme(code));
        EXPECT_EQ(17, bare.GetMetric(1));
        EXPECT_EQ(Rgb(255, 0, 0), Bytes(bare.GetColor(1)));
        // With no imp to draw, the null pane must not be touched.
        bare.DrawBackground(nullptr);
    }
    EXPECT_EQ(0u, user.code);
    EXPECT_EQ(1, user.cleared);
    EXPECT_EQ(0, other.cleared);
    EXPECT_EQ(nullptr, KvelUITheme::FindTheme(code));
}

// Records what the panes' drawings draw.
struct Drawn {
    const KvelUI::KvelUIDrawingImage* image = nullptr;
    KvelUI::KvelUIDrawingRect rect;
    // The top byte is set, which no Rgb value has, so a fill never set cannot pass for white,
    // 0x00ffffff.
    uint32_t fill = 0xffffffffu;
    int rects = 0;
};

class RecordingImp : public KvelUI::KvelUIDrawingImp {
public:
    RecordingImp(KvelUI::KvelUIDrawingBase* drawing, Drawn& drawn) : KvelUIDrawingImp(drawing), fDrawn(drawn) {}
    void SetFillColor(const KvelUIRGBColor& color, double) override { fDrawn.fill = color.ToPlatform(); }
    void FillRect(const KvelUI::KvelUIDrawingRect& rect) override {
        ++fDrawn.rects;
        fDrawn.rect = rect;
    }
    void DrawImage(const KvelUI::KvelUIDrawingImage& image, const KvelUI::KvelUIDrawingRect* rect) override {
        fDrawn.image = &image;
        // The rectangle is optional; without one the record keeps the rectangle it had.
        if (rect) fDrawn.rect = *rect;
    }

private:
    Drawn& fDrawn;
};

// Every imp made here writes into the same Drawn, which the factory only refers to and which must
// outlive both.
class RecordingFactory : public KvelUI::KvelUIDrawingImpFactory {
public:
    explicit RecordingFactory(Drawn& drawn) : fDrawn(drawn) {}
    KvelUI::KvelUIDrawingImp* CreateDrawingImp(KvelUI::KvelUIDrawingBase* drawing, KvelUI::KvelUIPane*) override {
        return new RecordingImp(drawing, fDrawn);
    }

private:
    Drawn& fDrawn;
};

// Reports state 1 for whatever pane is asked about, so a theme sees its window as active without a
// real one.
class ActiveWindows : public KvelUI::KvelUIThemeImpFactory {
public:
    int32_t GetWindowState(KvelUI::KvelUIPane*) override { return 1; }
};

class ThemeDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the root's window is made through the installed factory.
        kveluitest::InstallTestFactory();
        KvelUI::KvelUIDrawingImpFactory::Install(new RecordingFactory(drawn));
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
        // Sides run top, left, bottom, right: the row is 20 high and 120 wide, starting 10 down.
        row = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(10, 0, 30, 120));
    }
    // Removes the factory while `drawn`, to which it refers, still exists.
    void TearDown() override { KvelUI::KvelUIDrawingImpFactory::Install(nullptr); }
    // Draws the theme once on the row in the given state and returns the fill color. The record is
    // reset after the state is set, so nothing drawn by the state change counts.
    uint32_t Background(KvelUITheme& theme, uint32_t state) {
        row->SetPaneState(state);
        drawn = Drawn();
        theme.DrawBackground(row);
        EXPECT_EQ(1, drawn.rects);
        // The rectangle is in the row's own coordinates: bottom is its height, 20, and not 30 as
        // it would be in the root.
        EXPECT_EQ(20, drawn.rect.bottom);
        EXPECT_EQ(120, drawn.rect.right);
        return drawn.fill;
    }
    Drawn drawn;
    kveluitest::TestRoot root;
    KvelUI::KvelUIPane* row = nullptr;
};

TEST_F(ThemeDrawingTest, BackgroundsOfEachKind) {
    KvelUI::KvelUIThemeItemList list(FourCharCode("tls1"));
    const uint32_t highlight = Bytes(KvelUIRGBColor::SelectionBackground());
    EXPECT_EQ(Rgb(255, 255, 255), Background(list, 0));
    // 255 - 0.35 * 15 = 249.75, and the fraction is dropped.
    EXPECT_EQ(Rgb(249, 249, 249), Background(list, 8));  // 35 % towards 240
    // 1 marks the row as selected: adding 4 gives the highlight color, adding 2 alone gives gray.
    EXPECT_EQ(highlight, Background(list, 1 | 4));
    EXPECT_EQ(Rgb(240, 240, 240), Background(list, 1 | 2));
    KvelUI::KvelUIThemeDialog dialog;
    EXPECT_EQ(Rgb(240, 240, 240), Background(dialog, 0));
    KvelUI::KvelUIThemeDocumentWindow document;
    EXPECT_EQ(Rgb(255, 255, 255), Background(document, 0));
    KvelUI::KvelUICustomTheme custom(FourCharCode("tcu1"));
    // The color applies to the selected state only, so state 0 below still gives the gray 240.
    // Component 1 becomes 255.
    custom.SetColor(KvelUIRGBColor(0, 0, 1));
    EXPECT_EQ(Rgb(0, 0, 255), Background(custom, 1));
    EXPECT_EQ(Rgb(240, 240, 240), Background(custom, 0));
    KvelUI::KvelUIThemeSourceList source(false);
    EXPECT_EQ(Rgb(232, 232, 232), Background(source, 0));
    // From here windows count as active, which gives the list built with true its bluish fill. The
    // factory is taken out again at the end so that other tests do not meet it.
    KvelUI::KvelUIThemeImpFactory::Install(new ActiveWindows);
    KvelUI::KvelUIThemeSourceList active(true);
    EXPECT_EQ(Rgb(209, 215, 226), Background(active, 0));
    KvelUI::KvelUIThemeImpFactory::Install(nullptr);
}

TEST_F(ThemeDrawingTest, SourceListSelectionPictures) {
    auto& manager = KvelUI::KvelUIResourceManager::Instance();
    auto* activeImage = new KvelUI::KvelUIDrawingImage;
    auto* inactiveImage = new KvelUI::KvelUIDrawingImage;
    const std::vector<uint8_t> pixel = {255, 1, 2, 3};
    // One pixel of four bytes. Both images have the same content; the checks tell them apart by
    // address.
    ASSERT_TRUE(activeImage->SetPixels(pixel.data(), 4, KvelUI::KvelUIDrawingImage::kARGB, 1, 1));
    ASSERT_TRUE(inactiveImage->SetPixels(pixel.data(), 4, KvelUI::KvelUIDrawingImage::kARGB, 1, 1));
    // The theme finds its pictures by name and group, so both must be in the manager before it
    // draws.
    manager.AddImage(activeImage, KvelUI::kSourceListActiveImage, "KvelUI");
    manager.AddImage(inactiveImage, KvelUI::kSourceListInactiveImage, "KvelUI");
    KvelUI::KvelUIThemeSourceList source(true);
    struct Case {
        uint32_t state;
        const KvelUI::KvelUIDrawingImage* image;
    };
    // Selected with the active look (bits 1 and 2), selected in an
    // inactive window (bit 1 or 2 alone, or neither).
    for (const Case& c : {Case{1 | 2 | 4, activeImage}, Case{1 | 4, inactiveImage}, Case{1 | 2, inactiveImage},
                          Case{1, inactiveImage}}) {
        row->SetPaneState(c.state);
        drawn = Drawn();
        source.DrawBackground(row);
        EXPECT_EQ(c.image, drawn.image) << c.state;
        // The picture replaces the fill and is not laid over one.
        EXPECT_EQ(0, drawn.rects);
        EXPECT_EQ(20, drawn.rect.bottom);
        EXPECT_EQ(120, drawn.rect.right);
    }
    // Unselected, the row goes back to a plain fill and no picture.
    row->SetPaneState(0);
    drawn = Drawn();
    source.DrawBackground(row);
    EXPECT_EQ(nullptr, drawn.image);
    EXPECT_EQ(1, drawn.rects);
}

}  // namespace theme_test
