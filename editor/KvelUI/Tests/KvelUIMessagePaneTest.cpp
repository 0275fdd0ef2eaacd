// The message pane: lines split at "__NEWLINE__", and what it draws.
#include <gtest/gtest.h>

#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIMessagePane.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"

using KvelSys::Core::uni16string;

namespace {

// The calls of one drawing, in order. fShown and fBaselines grow together in ShowText, so the same
// index in both is the same line. fSizes also holds the size set for measuring.
struct MessageRecord {
    int fFills = 0;
    std::vector<double> fSizes;
    std::vector<uni16string> fShown;
    std::vector<double> fBaselines;
};

// Text half a unit wide per character and one unit high at size 1.
class MessageRecordingImp : public KvelUI::KvelUIDrawingOnImageImp {
public:
    // The record is the factory's, held by reference, so it can still be read once this object is
    // gone.
    MessageRecordingImp(KvelUI::KvelUIDrawingBase* drawing, KvelUI::KvelUIDrawingImage* image, MessageRecord& record)
        : KvelUIDrawingOnImageImp(drawing, image), fRecord(record) {}
    void FillRect(const KvelUI::KvelUIDrawingRect&) override { ++fRecord.fFills; }
    void SetFontSize(double size) override { fRecord.fSizes.push_back(size); }
    // Ignores the size last set, so the pane must do the scaling itself. An empty text has no
    // height, which makes three lines with an empty one among them 2 high, not 3.
    KvelUI::KvelUIDrawingPoint MeasureText(const uni16string& text) override {
        return {0.5 * static_cast<double>(text.size()), text.empty() ? 0.0 : 1.0};
    }
    void ShowText(const uni16string& text) override {
        fRecord.fShown.push_back(text);
        fRecord.fBaselines.push_back(GetTextPosition().y);
    }

private:
    MessageRecord& fRecord;
};

class MessageRecordingFactory : public KvelUI::KvelUIDrawingImpFactory {
public:
    KvelUI::KvelUIDrawingOnImageImp* CreateOnImageImp(KvelUI::KvelUIDrawingBase* drawing,
                                                      KvelUI::KvelUIDrawingImage* image) override {
        // Cleared in place for each new drawing: the record describes the latest one only, and the
        // reference given to the new object stays valid.
        fRecord = MessageRecord();
        return new MessageRecordingImp(drawing, image, fRecord);
    }
    MessageRecord fRecord;
};

class MessagePaneTest : public ::testing::Test {
protected:
    // The recording factory has to be installed before anything is drawn, since Draw reads its
    // results from fFactory and not from the drawing.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        fFactory = new MessageRecordingFactory;
        KvelUI::KvelUIDrawingImpFactory::Install(fFactory);
        fWindow = kveluitest::MakeTestWindow(KvelUI::MakeRect(0, 0, 100, 400));
        fPane = new KvelUI::KvelUIMessagePane(fWindow->GetContentPane());
    }
    // The window goes first, so the drawing factory is still installed while the window is being
    // destroyed.
    void TearDown() override {
        fWindow.reset();
        KvelUI::KvelUIDrawingImpFactory::Install(nullptr);
    }
    // The inner block ends the drawing before its record is read and before the image it draws on
    // is destroyed. The record is returned as a copy, so a later Draw does not change an earlier
    // result.
    MessageRecord Draw() {
        KvelUI::KvelUIDrawingImage image(KvelUI::KvelUIDrawingImage::kARGB, 400, 100);
        {
            KvelUI::KvelUIDrawingOnImage drawing(&image, true);
            fPane->DrawMessage(drawing, 400, 100);
        }
        return fFactory->fRecord;
    }
    MessageRecordingFactory* fFactory = nullptr;
    std::unique_ptr<KvelUI::KvelUIWindow> fWindow;
    KvelUI::KvelUIMessagePane* fPane = nullptr;
};

}  // namespace

TEST_F(MessagePaneTest, TwoMarkersInARowGiveAnEmptyMiddleLine) {
    fPane->SetText(u"No__NEWLINE____NEWLINE__connection");
    EXPECT_EQ(fPane->GetLines(), (std::vector<uni16string>{u"No", u"", u"connection"}));
    const MessageRecord imp = Draw();
    // Drawn from the last line up, at the scale that fits both limits:
    // width 5 → 400 / 5 × 0.5 = 40; height 2 + 2 × 1.25 × 2 / 3 = 11 / 3 →
    // 100 / (11 / 3) / 3 = 9.09...
    EXPECT_EQ(imp.fShown, (std::vector<uni16string>{u"connection", u"", u"No"}));
    // The first size, 1.0, is for measuring the lines; the second is the scale they are drawn at.
    ASSERT_EQ(imp.fSizes.size(), 2u);
    EXPECT_EQ(imp.fSizes[0], 1.0);
    const double scale = 100.0 / (2.0 + 2 * 1.25 * 2.0 / 3.0) / 3.0;
    EXPECT_NEAR(imp.fSizes[1], scale, 1e-9);
    // The pane draws with heights growing upwards: the last line lowest,
    // each earlier one above it, so the message reads from the top.
    ASSERT_EQ(imp.fBaselines.size(), 3u);
    // In numbers: the block is 11 / 3 × 9.09 = 33.33 high, so "connection" lies at (100 + 33.33) /
    // 2 = 66.67, the empty line at 83.33 and "No" at 90.91. Each step adds the height of the line
    // just drawn plus the leading, so the step after the empty line is the leading alone.
    const double leading = 1.25 * 2.0 / 3.0, block = (2.0 + 2 * leading) * scale;
    EXPECT_NEAR(imp.fBaselines[0], (100.0 + block) / 2, 1e-9);
    EXPECT_NEAR(imp.fBaselines[1], imp.fBaselines[0] + (1.0 + leading) * scale, 1e-9);
    EXPECT_NEAR(imp.fBaselines[2], imp.fBaselines[1] + (0.0 + leading) * scale, 1e-9);
}

// Before SetText there are no lines at all, so nothing is even measured. An empty text does get
// measured, which leaves the single size 1.0, but its width of 0 cannot divide the 400 and no text
// is shown.
TEST_F(MessagePaneTest, WithoutTextOnlyTheBackgroundIsDrawn) {
    EXPECT_TRUE(fPane->GetLines().empty());
    const MessageRecord never = Draw();
    EXPECT_EQ(never.fFills, 1);
    EXPECT_TRUE(never.fSizes.empty());
    // An empty text is one empty line, of no width: nothing to scale.
    fPane->SetText(u"");
    EXPECT_EQ(fPane->GetLines(), (std::vector<uni16string>{u""}));
    const MessageRecord empty = Draw();
    EXPECT_EQ(empty.fFills, 1);
    EXPECT_TRUE(empty.fShown.empty());
    EXPECT_EQ(empty.fSizes, (std::vector<double>{1.0}));
}
