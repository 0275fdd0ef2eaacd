// The hit test of one object against a region: the box tests of each hit
// type with and without the object's exact test, the widening of a region
// that is a line, clipping, stopping after the first hit, the annotation
// box test of the printable-area check, and nothing selected inside
// patterns, soft masks and glyphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOAnnotation.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GOVFixtureSupport.h"
#include "GOVSelectHitElement.h"
#include "GODefaultExHandler.h"
#include "GPathName.h"
#include "GQuad.h"
#include "OvTestSupport.h"

namespace {

typedef GOVSelectHitElement::Rect Box;
typedef GOVSelectHitElement::FlaggedBox Flagged;

Flagged GOVHitValid(double x0, double y0, double x1, double y1) { return Flagged{Box(x0, y0, x1, y1), true}; }

std::string RectText(const Box& r) {
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", r.left, r.bottom, r.right, r.top);
    return text;
}

// Asks the hit test about every path of a page and lists the answers, "1"
// for a hit, in walk order; paths inside patterns, masks and glyphs are
// listed with a leading "p".
class GOVHitRecorder : public GOVDefault {
public:
    explicit GOVHitRecorder(GOVSelectHitElement& hit) : fHit(hit) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyResource));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        if (!answers.empty()) answers += " ";
        if (GOContext::PatternLikeCount() > 0) answers += "p";
        answers += fHit.SelectPath(path) ? "1" : "0";
    }
    std::string answers;

private:
    GOVSelectHitElement& fHit;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

class GOVSelectHitElementTest : public govfixture::FixtureTest {
protected:
    // A 200 by 200 page with the content; more objects from 5 on.
    std::string Answers(GOVSelectHitElement& hit, const std::string& resources, const std::string& content,
                        const std::vector<std::string>& more = {}) {
        std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " + resources +
                " >> /Contents 4 0 R >>",
            govfixture::Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        std::unique_ptr<GODocument> document = Open("hit" + std::to_string(fCount++) + ".pdf", bodies);
        GSharedObject<GOPage> page = document->GetPage(0);
        GOVHitRecorder recorder(hit);
        GOContextScope scope(document.get());
        page->Accept(recorder);
        return recorder.answers;
    }
    int fCount = 0;
};

TEST_F(GOVSelectHitElementTest, ARegionThatIsALineIsWidenedToOnePoint) {
    GOVSelectHitElement hit;
    hit.SetRegion(Box(10, 20, 10, 80));
    EXPECT_EQ(RectText(hit.GetRegion()), "9.5 20 10.5 80");
    hit.SetRegion(Box(10, 20, 90, 20));
    EXPECT_EQ(RectText(hit.GetRegion()), "10 19.5 90 20.5");
    // Sides given the wrong way round are put in order first.
    hit.SetRegion(Box(90, 80, 10, 20));
    EXPECT_EQ(RectText(hit.GetRegion()), "10 20 90 80");
    const double inf = std::numeric_limits<double>::infinity();
    hit.SetRegion(Box(-inf, 5, inf, 5));
    EXPECT_EQ(hit.GetRegion().top, 5);
}

TEST_F(GOVSelectHitElementTest, HitTypeCodes) {
    GOVSelectHitElement hit;
    EXPECT_EQ(hit.GetHitType(), 1);
    EXPECT_EQ(GOVSelectHitElement(Box(0, 0, 1, 1), false, true, false).GetHitType(), 0);
    EXPECT_EQ(GOVSelectHitElement(Box(0, 0, 1, 1), false, false, false).GetHitType(), 1);
    for (int32_t type : {0, 1, 2, 3, 4}) {
        hit.SetHitType(type);
        EXPECT_EQ(hit.GetHitType(), type);
    }
    // Covering keeps the other two flags; any other type clears it.
    hit.SetHitType(2);
    hit.SetHitType(4);
    hit.SetHitType(9);
    hit.SetHitType(-1);
    EXPECT_EQ(hit.GetHitType(), 4);
    hit.SetHitType(3);
    EXPECT_EQ(hit.GetHitType(), 3);
}

TEST_F(GOVSelectHitElementTest, BoxTestsOfEachMode) {
    int asked = 0;
    auto answer = [&asked](bool value) {
        return GOVSelectHitElement::ExactTest([&asked, value](const GQuad&) {
            ++asked;
            return value;
        });
    };
    const Flagged region = GOVHitValid(10, 10, 50, 50);
    const struct {
        const char* what;
        Flagged object;
        bool exact;
        bool modes[5];
        bool asksExact;
    } cases[] = {
        // No strict overlap: not inside, but the region holds it.
        {"zero width on the left side", GOVHitValid(10, 20, 10, 30), false, {false, true, false, true, false}, false},
        // Inside: never outside, whatever the exact test would say.
        {"inside", GOVHitValid(20, 20, 30, 30), false, {true, true, false, false, false}, false},
        {"partly over, exact misses", GOVHitValid(40, 40, 60, 60), false, {false, false, true, true, false}, true},
        {"partly over, exact meets", GOVHitValid(40, 40, 60, 60), true, {false, true, false, true, false}, true},
        {"apart", GOVHitValid(60, 60, 70, 70), true, {false, false, true, true, false}, false},
        {"covering", GOVHitValid(0, 0, 60, 60), true, {false, true, false, true, true}, true},
        {"invalid", Flagged{Box(20, 20, 30, 30), false}, true, {false, false, false, false, false}, false},
    };
    for (const auto& c : cases) {
        for (int32_t mode = 0; mode < 5; ++mode) {
            asked = 0;
            EXPECT_EQ(GOVSelectHitElement::TestInMode(mode, c.object, region, answer(c.exact)), c.modes[mode])
                << c.what << " mode " << mode;
            if (mode == 1 || mode == 2) {
                EXPECT_EQ(asked > 0, c.asksExact) << c.what << " mode " << mode;
            }
        }
        EXPECT_FALSE(GOVSelectHitElement::TestInMode(5, c.object, region, answer(true))) << c.what;
    }
}

TEST_F(GOVSelectHitElementTest, PathsAgainstTheRegionWithTheirExactTests) {
    // A thin diagonal stroke whose box overlaps the region's corner but
    // whose line passes it by; a filled square partly over the region.
    const std::string content = "1 w 55 0 m 100 45 l S 40 40 20 20 re f";
    GOVSelectHitElement hit(Box(0, 0, 50, 50), false, false, false);
    EXPECT_EQ(Answers(hit, "", content), "0 1");
    hit.SetHitType(2);
    EXPECT_EQ(Answers(hit, "", content), "1 0");
}

TEST_F(GOVSelectHitElementTest, AnElementWhoseBoxMissesItsClipIsNeverSelected) {
    const std::string content = "0 0 10 10 re W n 100 100 20 20 re f";
    for (int32_t type : {0, 1, 2, 3, 4}) {
        GOVSelectHitElement hit(Box(90, 90, 130, 130), false, false, false);
        hit.SetHitType(type);
        hit.SetUseClipping(true);
        EXPECT_EQ(Answers(hit, "", content), "0") << type;
    }
    // Without clipping the box alone counts.
    GOVSelectHitElement plain(Box(90, 90, 130, 130), false, false, false);
    EXPECT_EQ(Answers(plain, "", content), "1");
    // A clip that the box meets cuts it down: the visible part lies inside.
    GOVSelectHitElement inside(Box(95, 95, 112, 112), false, true, false);
    inside.SetUseClipping(true);
    EXPECT_EQ(Answers(inside, "", "100 100 10 10 re W n 100 100 20 20 re f"), "1");
    inside.SetUseClipping(false);
    EXPECT_EQ(Answers(inside, "", "100 100 10 10 re W n 100 100 20 20 re f"), "0");
}

TEST_F(GOVSelectHitElementTest, OnlyTheFirstHitCountsWhenAsked) {
    const std::string content = "10 10 5 5 re f 100 100 5 5 re f 20 20 5 5 re f";
    GOVSelectHitElement once(Box(0, 0, 200, 200), true, false, false);
    EXPECT_EQ(Answers(once, "", content), "1 0 0");
    EXPECT_TRUE(once.HasFoundHit());
    // A copy starts afresh.
    std::unique_ptr<GOVisitorBase> copy(once.Clone());
    EXPECT_FALSE(static_cast<GOVSelectHitElement&>(*copy).HasFoundHit());
    GOVSelectHitElement every(Box(0, 0, 200, 200), false, false, false);
    EXPECT_EQ(Answers(every, "", content), "1 1 1");
}

TEST_F(GOVSelectHitElementTest, NothingInsidePatternsMasksAndGlyphsIsSelected) {
    const std::vector<std::string> more = {
        govfixture::Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                           "/XStep 10 /YStep 10 /Resources << >>",
                           "0 0 5 5 re f"),
        "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 7 0 R >> >>",
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS "
                           "/DeviceGray >>",
                           "1 g 0 0 200 200 re f")};
    GOVSelectHitElement hit(Box(0, 0, 200, 200), false, false, false);
    const std::string answers = Answers(hit, "/Pattern << /P0 5 0 R >> /ExtGState << /G0 6 0 R >>",
                                        "/Pattern cs /P0 scn 0 0 50 50 re f /G0 gs 60 60 50 50 re f", more);
    // The page's own paths are hit; every path met inside a pattern or mask is not.
    std::istringstream words(answers);
    int page = 0, inside = 0;
    for (std::string word; words >> word;) {
        if (word[0] == 'p') {
            EXPECT_EQ(word, "p0") << answers;
            ++inside;
        } else {
            EXPECT_EQ(word, "1") << answers;
            ++page;
        }
    }
    EXPECT_EQ(page, 2) << answers;
    EXPECT_GE(inside, 1) << answers;
}

TEST_F(GOVSelectHitElementTest, TheAnnotationBoxTestOfThePrintableAreaCheckIsKept) {
    std::unique_ptr<GODocument> document =
        Open("annots.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>",
                            "<< >>", "<< /Type /Annot /Subtype /Square /Rect [10 10 20 20] >>",
                            "<< /Type /Annot /Subtype /Square /Rect [50 10 60 20] >>",
                            "<< /Type /Annot /Subtype /Square /Rect [20 20 30 30] >>",
                            "<< /Type /Annot /Subtype /Square >>"});
    GSharedObject<GOPage> page = document->GetPage(0);
    const GTable<GOAnnotation*>& annotations = page->GetAnnotations();
    ASSERT_EQ(annotations.Count(), 4);
    auto answers = [&](GOVSelectHitElement& hit) {
        std::string out;
        for (int32_t i = 0; i < annotations.Count(); ++i) out += hit.SelectAnnotation(annotations[i]) ? "1" : "0";
        return out;
    };
    // Mode 1: the rectangles that meet the region, touching edges included.
    GOVSelectHitElement printable;
    printable.SetHitMode(1);
    printable.SetRegion(Box(0, 0, 20, 20));
    EXPECT_EQ(answers(printable), "1010");
    printable.SetHitMode(0);
    EXPECT_EQ(answers(printable), "0000");
    // The hit types judge annotations by their boxes, touching edges not counting.
    GOVSelectHitElement typed(Box(0, 0, 20, 20), false, false, true);
    EXPECT_EQ(answers(typed), "1000");
    typed.SetHitType(2);
    EXPECT_EQ(answers(typed), "0110");
    GOVSelectHitElement off(Box(0, 0, 20, 20), false, false, false);
    EXPECT_EQ(answers(off), "0000");
}
