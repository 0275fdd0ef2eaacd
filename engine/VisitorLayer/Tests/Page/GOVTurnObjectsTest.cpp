// Turning objects: each about its own centre, a page's selection as a group
// about a page box anchor (also on a page shown turned), straightening
// objects to an angle, and stretching them to an aspect ratio; paths of
// which only some sub-paths are selected, singular matrices and ratios that
// are no positive number stay as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVActor.h"
#include "GOVChangeAngle.h"
#include "GOVChangeAspectRatio.h"
#include "GOVChangeRotate.h"
#include "GOVChangeRotateSelection.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"

namespace {

class GOVTurnObjectsTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OnePage(const std::string& dict, const std::string& content) {
        return Open("turn" + std::to_string(fCount++) + ".pdf", govpages::Objects({{dict, content}}));
    }
    static GOElement* Element(GODocument& document, int32_t index) {
        return dynamic_cast<GOElement*>(document.GetPage(0)->GetContent()->GetAt(index));
    }
    static std::string Box(GODocument& document, int32_t index) {
        GRectBase<double> box;
        Element(document, index)->GetBoundingBox(box);
        return govwalktest::RectText(box);
    }
    static std::string R(double l, double b, double r, double t) {
        return govwalktest::RectText(GRectBase<double>(l, b, r, t));
    }
    static GMatrixBase<double> MatrixOf(GODocument& document, int32_t index) {
        GMatrixBase<double> m;
        Element(document, index)->GetMatrix(m);
        return m;
    }
    // What the predicate picks, then the fix (taken).
    static void Run(GODocument& document, GOVisitorBase* fix, std::function<bool(GOObject*)> pick) {
        GOVTable chain;
        chain.Append(new govfixture::PickSelect(pick));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
    static bool Everything(GOObject*) { return true; }
    static bool Elements(GOObject* o) { return dynamic_cast<GOElement*>(o) != nullptr; }
    int fCount = 0;
};

constexpr const char* kCrop = "/MediaBox [0 0 612 792] /CropBox [36 36 576 756]";
constexpr const char* kTwo = "100 100 50 20 re f 300 400 10 10 re f";
// One grey pixel drawn through the matrix before it.
std::string Image(const std::string& matrix) { return "q " + matrix + " cm BI /W 1 /H 1 /CS /G /BPC 8 ID x EI Q "; }

TEST_F(GOVTurnObjectsTest, AnObjectTurnsAboutItsOwnCentre) {
    auto document = OnePage(kCrop, "0 0 100 50 re f");
    Run(*document, new GOVChangeRotate(90), Everything);
    EXPECT_EQ(Box(*document, 0), R(25, -25, 75, 75));
    // Stored under key 1, and read back.
    GOVChangeRotate rotate(30);
    GOValueDict stored(GADict(Doc(), kGADirect));
    rotate.SaveParameters(stored);
    GOVChangeRotate back(0);
    back.LoadParameters(stored);
    EXPECT_EQ(back.GetAngle(), 30);
}

// As a group the objects exchange sides of the page; one by one each
// stays where it was, turned.
TEST_F(GOVTurnObjectsTest, TheSelectionTurnsAsOneGroupAboutABoxAnchor) {
    auto group = OnePage(kCrop, kTwo);
    Run(*group, new GOVChangeRotateSelection(180, 0, GOPage::kCropBox, true), Elements);
    EXPECT_EQ(Box(*group, 0), R(462, 672, 512, 692));
    EXPECT_EQ(Box(*group, 1), R(302, 382, 312, 392));
    auto single = OnePage(kCrop, kTwo);
    Run(*single, new GOVChangeRotate(180), Elements);
    EXPECT_EQ(Box(*single, 0), R(100, 100, 150, 120));
    EXPECT_EQ(Box(*single, 1), R(300, 400, 310, 410));

    // Shown turned by 90, the corner shown lower left is the crop box's
    // lower right (576, 36).
    auto turned = OnePage(std::string(kCrop) + " /Rotate 90", "100 100 50 20 re f");
    Run(*turned, new GOVChangeRotateSelection(90, 1, GOPage::kCropBox, true), Elements);
    EXPECT_EQ(Box(*turned, 0), R(492, -440, 512, -390));

    GOVChangeRotateSelection settings(45, 3, GOPage::kTrimBox, false);
    GOValueDict stored(GADict(Doc(), kGADirect));
    settings.SaveParameters(stored);
    GOVChangeRotateSelection back(0, 0, GOPage::kCropBox, true);
    back.LoadParameters(stored);
    EXPECT_EQ(back.GetDegrees(), 45);
    EXPECT_EQ(back.GetSourceAnchorPoint(), 3);
    EXPECT_EQ(back.GetSourceBox(), GOPage::kTrimBox);
    EXPECT_FALSE(back.GetUsePageRotation());
}

TEST_F(GOVTurnObjectsTest, AnObjectIsStraightenedToTheRequiredAngle) {
    // 100 x 100 turned by 30 degrees, and one upright.
    auto document = OnePage(kCrop, Image("86.60254 50 -50 86.60254 200 200") + Image("100 0 0 100 400 400"));
    const std::string centre = [&] {
        GRectBase<double> box;
        Element(*document, 0)->GetBoundingBox(box);
        return govwalktest::RectText(GRectBase<double>((box.left + box.right) / 2, (box.bottom + box.top) / 2,
                                                       (box.left + box.right) / 2, (box.bottom + box.top) / 2));
    }();
    auto* straighten = new GOVChangeAngle(0);
    Run(*document, straighten, Everything);
    const GMatrixBase<double> m = MatrixOf(*document, 0);
    EXPECT_NEAR(m.a, 100, 1e-6);
    EXPECT_NEAR(m.b, 0, 1e-6);
    EXPECT_NEAR(m.d, 100, 1e-6);
    GRectBase<double> box;
    Element(*document, 0)->GetBoundingBox(box);
    EXPECT_EQ(govwalktest::RectText(GRectBase<double>((box.left + box.right) / 2, (box.bottom + box.top) / 2,
                                                      (box.left + box.right) / 2, (box.bottom + box.top) / 2)),
              centre);
    EXPECT_EQ(Box(*document, 1), R(400, 400, 500, 500));

    // Only the turned image is reported as turned.
    auto again = OnePage(kCrop, Image("86.60254 50 -50 86.60254 200 200") + Image("100 0 0 100 400 400"));
    GOVChangeAngle logged(0);
    govdoctest::RunVisitorOverPages(logged, *again);
    size_t hits = 0;
    for (const std::string& value : govdoctest::Logged(logged))
        if (value.compare(0, 10, "Instances=") == 0) ++hits;
    EXPECT_EQ(hits, 1u);

    // A matrix with a = b = 0 has the angle 0: nothing to straighten.
    EXPECT_EQ(GOVObjectMatrixChange::AngleOf(GMatrixBase<double>(0, 0, 1, 1, 0, 0)), 0);
    GString description;
    GOVChangeAngle(12.5).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Change angle to 12.5");
}

TEST_F(GOVTurnObjectsTest, AnObjectIsStretchedToTheRequiredAspectRatio) {
    // A 200 x 100 image: ratio 1 stretches it about its middle line, 0.5 is
    // what it has.
    const struct {
        double ratio;
        std::string box;
    } rows[] = {{1, R(50, 0, 250, 200)},
                {0.5, R(50, 50, 250, 150)},
                {0, R(50, 50, 250, 150)},
                {-1, R(50, 50, 250, 150)},
                {std::numeric_limits<double>::quiet_NaN(), R(50, 50, 250, 150)},
                {std::numeric_limits<double>::infinity(), R(50, 50, 250, 150)}};
    for (const auto& row : rows) {
        auto document = OnePage(kCrop, Image("200 0 0 100 50 50"));
        Run(*document, new GOVChangeAspectRatio(row.ratio), Everything);
        EXPECT_EQ(Box(*document, 0), row.box) << row.ratio;
    }
    EXPECT_EQ(GOVChangeAspectRatio::RatioOf(GMatrixBase<double>(200, 0, 0, 100, 0, 0)), 0.5);
    GString description;
    GOVChangeAspectRatio(1.5).GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Change aspect ratio to 1.5");
    GOVChangeAspectRatio stretch(2);
    GOValueDict stored(GADict(Doc(), kGADirect));
    stretch.SaveParameters(stored);
    GOVChangeAspectRatio back(1);
    back.LoadParameters(stored);
    EXPECT_EQ(back.GetRatio(), 2);
}

// A path chosen only in part, and objects whose matrix is singular, are
// neither straightened nor stretched.
TEST_F(GOVTurnObjectsTest, PartlySelectedPathsAndSingularMatricesStay) {
    auto part = [](GOObject* o) {
        if (auto* sub = dynamic_cast<GOSubPath*>(o)) return sub->GetOwner() && sub->GetOwner()->GetSubPath(0) == sub;
        return dynamic_cast<GOPath*>(o) != nullptr;
    };
    const std::string path = "q 0.8660254 0.5 -0.5 0.8660254 100 100 cm 0 0 40 10 re 0 30 40 10 re f Q";
    for (int kind = 0; kind < 2; ++kind) {
        auto document = OnePage(kCrop, path);
        const std::string before = Box(*document, 0);
        Run(*document, kind == 0 ? static_cast<GOVisitorBase*>(new GOVChangeAngle(0)) : new GOVChangeAspectRatio(3),
            part);
        EXPECT_EQ(Box(*document, 0), before) << kind;
        // Wholly selected, the same path changes.
        auto whole = OnePage(kCrop, path);
        Run(*whole, kind == 0 ? static_cast<GOVisitorBase*>(new GOVChangeAngle(0)) : new GOVChangeAspectRatio(3),
            Everything);
        EXPECT_NE(Box(*whole, 0), before) << kind;
    }
    // A singular image matrix: left alone, no failure.
    for (int kind = 0; kind < 3; ++kind) {
        auto document = OnePage(kCrop, Image("0 0 50 50 10 10"));
        GOVisitorBase* fix = kind == 0   ? static_cast<GOVisitorBase*>(new GOVChangeAspectRatio(1))
                             : kind == 1 ? static_cast<GOVisitorBase*>(new GOVChangeAngle(0))
                                         : new GOVChangeRotate(90);
        const GMatrixBase<double> before = MatrixOf(*document, 0);
        Run(*document, fix, Everything);
        const GMatrixBase<double> after = MatrixOf(*document, 0);
        if (kind < 2) {
            EXPECT_TRUE(after.a == before.a && after.b == before.b && after.c == before.c) << kind;
        }
    }
}

}  // namespace
