// The selection of objects in a region of the page: how each use makes the
// region (page boxes, the printing area, displayed rectangles with and
// without the page rotation, areas placed by anchors), regions made of
// numbers that are not usable, clipping paths taken all or nothing,
// annotations, and the stored versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GOAnnotation.h"
#include "GOClipPath.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectInRegion.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GValue.h"

namespace {

typedef GOVSelectInRegion::Rect Rect;

std::string RegionText(const Rect& r) {
    // Spanning a rectangle from its corners may leave a rounding trace.
    const auto round = [](double v) { return std::fabs(v) < 1e-6 ? 0.0 : v; };
    char text[160];
    std::snprintf(text, sizeof text, "%g %g %g %g", round(r.left), round(r.bottom), round(r.right), round(r.top));
    return text;
}

// Notes, in walk order, the selection of each path ("p"), sub-path ("s"),
// clipping path ("c") and annotation ("a"): the letter, then 1 or 0.
class RegionWords : public GOVDefaultSelect {
public:
    explicit RegionWords(std::shared_ptr<std::string> out) : fOut(out) {}
    GOVisitorBase* Clone() const override { return new RegionWords(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectPath(GOPath* path) override { return Note("p", path->IsSelected()); }
    bool SelectSubPath(GOSubPath* subPath) override { return Note("s", subPath->IsSelected()); }
    bool SelectClipPath(GOClipPath* clip) override { return Note("c", clip->IsSelected()); }
    bool SelectAnnotation(GOAnnotation* annotation) override { return Note("a", annotation->IsSelected()); }

private:
    bool Note(const char* kind, bool selected) {
        if (!fOut->empty()) *fOut += " ";
        *fOut += std::string(kind) + (selected ? "1" : "0");
        return false;
    }
    std::shared_ptr<std::string> fOut;
};

}  // namespace

class GOVSelectInRegionTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Page(const std::string& dict, const std::string& content = "") {
        return Open("region" + std::to_string(fCount++) + ".pdf", govpages::Objects({{dict, content}}));
    }
    // The region the selection makes on a page with the dictionary entries.
    std::string Region(GOVSelectInRegion& select, const std::string& dict) {
        std::unique_ptr<GODocument> document = Page(dict);
        GSharedObject<GOPage> page = document->GetPage(0);
        select.SelectBeginPage(page.Get());
        return select.IsRegionEmpty() ? "empty" : RegionText(select.GetHitTest().GetRegion());
    }
    // Runs the selection (taken) over the page and lists what it selected.
    std::string Words(GOVisitorBase* select, const std::string& dict, const std::string& content) {
        std::unique_ptr<GODocument> document = Page(dict, content);
        auto out = std::make_shared<std::string>();
        GOVTable chain;
        chain.Append(select);
        chain.Append(new RegionWords(out));
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        return *out;
    }
    template <class T>
    static void Set(GOVisitorBase& visitor, const char* name, const T& value) {
        visitor.ReplaceParameter(GBuffer(name), GValue(value));
        visitor.ApplyParameters();
    }
    GOValueDict Stored() { return GOValueDict(GADict(Doc(), kGADirect)); }
    int fCount = 0;
};

TEST_F(GOVSelectInRegionTest, PageBoxesAndThePrintingArea) {
    const std::string media = "/MediaBox [0 0 612 792] ";
    const std::string all = media + "/TrimBox [20 20 592 772] /ArtBox [30 30 582 762] /BleedBox [10 10 602 782]";
    GOVSelectInRegion trim(int32_t(GOPage::kTrimBox), true, true, false);
    EXPECT_EQ(Region(trim, all), "20 20 592 772");
    // A page box code outside 1 to 5, and a use above 4, give the all-zero
    // region, which the hit test widens to the square around the origin.
    GOVSelectInRegion unknown(int32_t(9), true, true, false);
    EXPECT_EQ(Region(unknown, all), "-0.5 -0.5 0.5 0.5");
    GOVSelectInRegion farUse(int32_t(GOPage::kTrimBox), true, true, false);
    farUse.SetUse(5);
    EXPECT_EQ(Region(farUse, all), "-0.5 -0.5 0.5 0.5");

    GOVSelectInRegion printing(int32_t(GOPage::kTrimBox), true, true, false);
    printing.UsePrintingArea();
    EXPECT_EQ(printing.GetUse(), GOVSelectInRegion::kUsePrintingArea);
    EXPECT_EQ(printing.GetCertifyCategory(), 0x4020u);
    EXPECT_EQ(Region(printing, all), "10 10 602 782");
    EXPECT_EQ(Region(printing, media + "/TrimBox [20 20 592 772] /ArtBox [30 30 582 762]"), "30 30 582 762");
    EXPECT_EQ(Region(printing, media + "/TrimBox [20 20 592 772]"), "20 20 592 772");
    // Without a trim box: the crop box, then the media box.
    EXPECT_EQ(Region(printing, media + "/CropBox [5 5 600 700]"), "5 5 600 700");
    EXPECT_EQ(Region(printing, media), "0 0 612 792");

    GOVSelectInRegion artOrTrim(int32_t(GOPage::kTrimBox), true, true, true);
    artOrTrim.SetUse(GOVSelectInRegion::kUseArtOrTrim);
    EXPECT_EQ(artOrTrim.GetCertifyCategory(), 0x4420u);
    EXPECT_EQ(Region(artOrTrim, all), "30 30 582 762");
    EXPECT_EQ(Region(artOrTrim, media + "/TrimBox [20 20 592 772] /BleedBox [10 10 602 782]"), "20 20 592 772");
}

TEST_F(GOVSelectInRegionTest, DisplayedRectanglesAndPlacedAreas) {
    GOVSelectInRegion rect(Rect(0, 0, 100, 50), true, true, false);
    EXPECT_EQ(rect.GetCertifyCategory(), 0xc01ffe0u | 0x4000u);
    EXPECT_EQ(Region(rect, "/MediaBox [0 0 612 792] /Rotate 90"), "562 0 612 100");
    EXPECT_EQ(Region(rect, "/MediaBox [0 0 612 792]"), "0 0 100 50");
    // Without the page rotation the rectangle is taken from the media box's
    // lower left corner.
    Set(rect, "UsePageRotation", false);
    EXPECT_EQ(rect.GetCertifyCategory(), 0x4000u);
    EXPECT_EQ(Region(rect, "/MediaBox [10 20 612 792] /Rotate 90"), "10 20 110 70");

    GOVSelectInRegion area(int32_t(GOPage::kTrimBox), true, true, false);
    area.SetUse(GOVSelectInRegion::kUseArea);
    Set(area, "Area", Rect(0, 0, 100, 100));
    Set(area, "AreaAnchor", int32_t(4));
    Set(area, "ReferenceBoxAnchor", int32_t(4));
    Set(area, "Offset", GPointBase<double>(-10, -10));
    EXPECT_EQ(area.GetReferenceBox(), 1);
    EXPECT_EQ(Region(area, "/MediaBox [0 0 612 792]"), "502 682 602 782");
    // The centre of the area on the centre of the trim box.
    Set(area, "AreaAnchor", int32_t(0));
    Set(area, "ReferenceBoxAnchor", int32_t(0));
    Set(area, "ReferenceBox", int32_t(GOPage::kTrimBox));
    Set(area, "Offset", GPointBase<double>(0, 0));
    EXPECT_EQ(Region(area, "/MediaBox [0 0 612 792] /TrimBox [100 100 300 300]"), "150 150 250 250");
}

TEST_F(GOVSelectInRegionTest, NumbersThatMakeNoRegionGiveAnEmptyOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Rect bad[] = {Rect(nan, 0, 100, 100), Rect(0, 0, inf, 100), Rect(100, 0, 0, 100), Rect(0, 100, 100, 0)};
    for (const Rect& r : bad) {
        GOVSelectInRegion rect(r, true, true, false);
        EXPECT_EQ(Region(rect, "/MediaBox [0 0 612 792]"), "empty") << RegionText(r);
        GOVSelectInRegion area(int32_t(GOPage::kMediaBox), true, true, false);
        area.SetUse(GOVSelectInRegion::kUseArea);
        Set(area, "Area", r);
        EXPECT_EQ(Region(area, "/MediaBox [0 0 612 792]"), "empty") << RegionText(r);
    }
    GOVSelectInRegion offset(int32_t(GOPage::kMediaBox), true, true, false);
    offset.SetUse(GOVSelectInRegion::kUseArea);
    Set(offset, "Area", Rect(0, 0, 10, 10));
    Set(offset, "Offset", GPointBase<double>(nan, 0));
    EXPECT_EQ(Region(offset, "/MediaBox [0 0 612 792]"), "empty");
    // Nothing lies inside or across an empty region; everything outside it.
    const char* const content = "0 0 10 10 re f 300 300 10 10 re f";
    EXPECT_EQ(Words(new GOVSelectInRegion(Rect(nan, 0, 1, 1), true, true, false), "/MediaBox [0 0 612 792]", content),
              "s0 p0 s0 p0");
    EXPECT_EQ(Words(new GOVSelectInRegion(Rect(nan, 0, 1, 1), false, false, false), "/MediaBox [0 0 612 792]", content),
              "s1 p1 s1 p1");
}

TEST_F(GOVSelectInRegionTest, ClippingPathsAreTakenAllOrNothing) {
    const std::string page = "/MediaBox [0 0 612 792] /TrimBox [0 0 100 100]";
    // Both sub-paths of the clip inside the trim box: the clip and its
    // sub-paths are selected for hit type 0, as is the path inside (sub-paths
    // are walked before their path).
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kTrimBox), true, false, false), page,
                    "q 10 10 20 20 re 50 50 20 20 re W n 15 15 5 5 re f Q"),
              "s1 s1 c1 s1 p1");
    // One sub-path outside: neither the clip nor any of its sub-paths.
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kTrimBox), true, false, false), page,
                    "q 10 10 20 20 re 200 200 20 20 re W n 15 15 5 5 re f Q"),
              "s0 s0 c0 s1 p1");
    // A clip without sub-paths is selected.
    GOVSelectInRegion empty(int32_t(GOPage::kTrimBox), true, false, false);
    EXPECT_TRUE(empty.SelectClipPath(nullptr));
}

TEST_F(GOVSelectInRegionTest, HitTypesAgainstThePageBox) {
    const std::string page = "/MediaBox [0 0 200 200]";
    const std::string content = "-50 10 20 20 re f -10 10 20 20 re f 10 10 20 20 re f";
    // Outside, across the edge, inside.
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kMediaBox), false, false, false), page, content),
              "s1 p1 s0 p0 s0 p0");
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kMediaBox), false, true, false), page, content),
              "s1 p1 s1 p1 s0 p0");
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kMediaBox), true, false, false), page, content),
              "s0 p0 s0 p0 s1 p1");
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kMediaBox), true, true, false), page, content),
              "s0 p0 s1 p1 s1 p1");
}

TEST_F(GOVSelectInRegionTest, AnnotationsOnlyWhenHandled) {
    const std::string page = "/MediaBox [0 0 612 792] /Annots [<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] >>]";
    for (bool inside : {true, false}) {
        for (bool overlapping : {true, false}) {
            EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kMediaBox), inside, overlapping, false), page, ""),
                      "a0")
                << inside << overlapping;
        }
    }
    EXPECT_EQ(Words(new GOVSelectInRegion(int32_t(GOPage::kMediaBox), true, true, true), page, ""), "a1");
}

TEST_F(GOVSelectInRegionTest, StoredVersionsAndTheirKeys) {
    const auto version = [&](GOVSelectInRegion& select) {
        GOValueDict stored = Stored();
        select.SaveParameters(stored);
        return govdoctest::StoredVersions(stored);
    };
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectInRegion::kIdentity));
    ASSERT_NE(prototype, nullptr);
    auto& registered = static_cast<GOVSelectInRegion&>(*prototype);
    EXPECT_EQ(registered.GetPageBox(), GOPage::kTrimBox);
    EXPECT_EQ(registered.GetHitType(), 1);
    EXPECT_FALSE(registered.GetHandleAnnotations());
    EXPECT_EQ(registered.GetCertifyCategory(), 0x4020u);
    EXPECT_EQ(version(registered), std::vector<int32_t>({1}));
    GString text;
    registered.GetName(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select objects inside or outside region");
    registered.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select objects inside region");

    GOVSelectInRegion select(int32_t(GOPage::kBleedBox), false, true, true);
    EXPECT_EQ(version(select), std::vector<int32_t>({3}));
    select.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select objects outside region");
    Set(select, "Offset", GPointBase<double>(0, 5));
    EXPECT_EQ(version(select), std::vector<int32_t>({4}));
    Set(select, "UsePageRotation", false);
    EXPECT_EQ(version(select), std::vector<int32_t>({5}));
    Set(select, "HitType", GOVSelectHitElement::kCovering);
    EXPECT_EQ(select.GetHitTest().GetHitType(), 4);
    EXPECT_EQ(version(select), std::vector<int32_t>({6}));
    select.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select objects completely covering region");
    // A hit type of another value type, or out of range, is passed over.
    Set(select, "HitType", int32_t(2));
    Set(select, "HitType", static_cast<GOVSelectHitElement::HitType>(7));
    EXPECT_EQ(select.GetHitType(), 4);

    // Hit type 4 reads back from version 6 with everything else.
    GOValueDict six = Stored();
    select.SaveParameters(six);
    GOVSelectInRegion read(Rect(1, 2, 3, 4), true, true, false);
    read.LoadParameters(six);
    EXPECT_EQ(read.GetHitType(), 4);
    EXPECT_EQ(read.GetUse(), GOVSelectInRegion::kUsePageBox);
    EXPECT_EQ(read.GetPageBox(), GOPage::kBleedBox);
    EXPECT_TRUE(read.GetHandleAnnotations());
    EXPECT_FALSE(read.GetUsePageRotation());
    EXPECT_EQ(read.GetOffset().y, 5);
    EXPECT_EQ(read.GetHitTest().GetHitType(), 4);

    // A version-1 record: Use from key 4, the hit type from keys 2 and 3,
    // the rest at its defaults whatever the record holds besides.
    const struct {
        int32_t code;
        bool inside, overlapping;
        int32_t use, pageBox, hitType;
    } rows[] = {{6, true, false, 2, 1, 0}, {7, false, true, 1, 1, 3}, {8, false, false, 3, 1, 2}, {3, true, true, 0, 3, 1}};
    for (const auto& row : rows) {
        GOValueDict one = Stored();
        one.PutRect(1, Rect(5, 6, 7, 8));
        one.PutBool(2, row.inside);
        one.PutBool(3, row.overlapping);
        one.PutLong(4, row.code);
        one.PutBool(5, true);
        one.PutLong(6, 4);
        one.PutBool(11, false);
        one.PutLong(12, 4);
        GOVSelectInRegion loaded(int32_t(GOPage::kTrimBox), false, false, true);
        Set(loaded, "UsePageRotation", false);
        Set(loaded, "ReferenceBox", int32_t(5));
        loaded.LoadParameters(one);
        EXPECT_EQ(loaded.GetUse(), row.use) << row.code;
        EXPECT_EQ(loaded.GetPageBox(), row.pageBox) << row.code;
        EXPECT_EQ(loaded.GetHitType(), row.hitType) << row.code;
        EXPECT_FALSE(loaded.GetHandleAnnotations()) << row.code;
        EXPECT_EQ(loaded.GetReferenceBox(), 1) << row.code;
        EXPECT_TRUE(loaded.GetUsePageRotation()) << row.code;
        EXPECT_EQ(RegionText(loaded.GetRect()), "5 6 7 8");
    }
    // Keys 2 and 3 absent: inside and not overlapping.
    GOValueDict bare = Stored();
    bare.PutLong(4, 6);
    GOVSelectInRegion loaded(int32_t(GOPage::kTrimBox), false, true, false);
    loaded.LoadParameters(bare);
    EXPECT_EQ(loaded.GetHitType(), 0);
    EXPECT_EQ(loaded.GetUse(), GOVSelectInRegion::kUseRect);
}

TEST_F(GOVSelectInRegionTest, NamedParametersAndCopies) {
    GOVSelectInRegion select(Rect(1, 2, 3, 4), false, false, true);
    const char* const names[] = {"Rect",       "PageBox",            "HitType",    "HandleAnnots",
                                 "Use",        "ReferenceBox",       "ReferenceBoxAnchor", "AreaAnchor",
                                 "Offset",     "Area",               "UsePageRotation"};
    for (const char* name : names) EXPECT_NE(select.FindParameter(GBuffer(name)), nullptr) << name;
    EXPECT_EQ(select.GetParameterCount(), 11);
    // A value of another type leaves the setting.
    Set(select, "PageBox", GOPage::kBleedBox);
    Set(select, "HandleAnnots", int32_t(0));
    EXPECT_EQ(select.GetPageBox(), 4);
    EXPECT_TRUE(select.GetHandleAnnotations());
    EXPECT_TRUE(select.GetHitTest().GetHandleAnnotations());
    Set(select, "HandleAnnots", false);
    EXPECT_FALSE(select.GetHitTest().GetHandleAnnotations());
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    auto& copied = static_cast<GOVSelectInRegion&>(*copy);
    EXPECT_EQ(RegionText(copied.GetRect()), "1 2 3 4");
    EXPECT_EQ(copied.GetHitTest().GetHitType(), 2);
    EXPECT_TRUE(copied.GetHitTest().GetUseClipping());
    EXPECT_TRUE(copied.GetHitTest().GetSubPathFlag());
    EXPECT_EQ(copied.DescribeArguments(), "(4, 0, 0, 0) use=2");
}
