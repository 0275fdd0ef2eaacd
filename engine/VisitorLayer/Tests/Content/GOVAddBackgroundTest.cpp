// "Add background": a rectangle behind the page sized to a page box (the
// action's own numbering: 3 the TrimBox, 5 the ArtBox) or to the selected
// objects, placed right before the form that holds them; a page selected
// only through one of its objects gets it and the selection is the same
// afterwards; the stored form's versions. Saved files pass qpdf --check.
#include "GOVAddBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "OvTestSupport.h"

namespace {

std::string GOVBgBox(GOObject* object) {
    GRectBase<double> box;
    if (auto* element = dynamic_cast<GOElement*>(object)) element->GetBoundingBox(box);
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g %g", std::round(box.left), std::round(box.bottom), std::round(box.right),
                  std::round(box.top));
    return text;
}

// The page's top-level objects: "path <box>" or "form".
std::vector<std::string> GOVBgObjects(GODocument& document) {
    std::vector<std::string> out;
    GOContextScope scope(&document);
    GSharedObject<GOPage> page = document.GetPage(0);
    GOContent* content = page->GetContent();
    for (int32_t i = 0; content && i < content->GetCount(); ++i) {
        GOContentObject* object = content->GetAt(i);
        if (dynamic_cast<GOPath*>(object))
            out.push_back("path " + GOVBgBox(object));
        else if (dynamic_cast<GOForm*>(object))
            out.push_back("form");
    }
    return out;
}

class GOVAddBackgroundTest : public govfixture::FixtureTest {
protected:
    // Page boxes: Media 0 0 200 200, Bleed 5, Trim 10, Art 20 (each inset).
    // A blue square at 10 10, then a form (moved by 100 100) drawing squares at 0 0 and 40 40.
    std::unique_ptr<GODocument> Fixture(const std::string& name) {
        return Open(name, {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /BleedBox [5 5 195 195] "
                           "/TrimBox [10 10 190 190] /ArtBox [20 20 180 180] /Resources << /XObject << /Fm0 5 0 R >> "
                           ">> /Contents 4 0 R >>",
                           govfixture::Stream("", "0 0 1 rg 10 10 20 20 re f q 1 0 0 1 100 100 cm /Fm0 Do Q"),
                           govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 80 80]",
                                              "1 0 0 rg 0 0 10 10 re f 40 40 30 20 re f")});
    }

    // Runs the action's program after `select`, and records after it
    // whether the page is selected and which paths are.
    void Run(GODocument& document, const GOVAddBackground& action, std::function<bool(GOObject*)> select) {
        GTable<GOVisitorBase*> expansion;
        action.AppendExpansion(expansion);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(new govfixture::PickSelect(select));
        for (int32_t i = 0; i < expansion.Count(); ++i) chain.Append(expansion[i]);
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kDuplicate));
        chain.Append(new govfixture::PickSelect([this](GOObject* object) {
            if (dynamic_cast<GOPage*>(object)) fPageSelected = object->IsSelected();
            if (dynamic_cast<GOPath*>(object) && object->IsSelected()) fSelectedPaths.push_back(GOVBgBox(object));
            return object->IsSelected();
        }));
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kPop));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    bool fPageSelected = false;
    std::vector<std::string> fSelectedPaths;
};

bool GOVBgPickFormSquare(GOObject* object) {
    auto* path = dynamic_cast<GOPath*>(object);
    if (!path) return false;
    GRectBase<double> box;
    path->GetBoundingBox(box);
    return box.left >= 40;
}

}  // namespace

// The selected square inside the form (40 40 70 60, moved by 100 100):
// the background covers it, right before the form, on a page that was
// selected only through the square, and afterwards only the square is
// selected, as before.
TEST_F(GOVAddBackgroundTest, SelectedObjectsInAFormGetABackgroundBeforeTheForm) {
    std::unique_ptr<GODocument> document = Fixture("form.pdf");
    GOVAddBackground action;
    action.SetColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 1, 0)));
    Run(*document, action, GOVBgPickFormSquare);
    EXPECT_EQ(GOVBgObjects(*document),
              (std::vector<std::string>{"path 10 10 30 30", "path 140 140 170 160", "form"}));
    EXPECT_FALSE(fPageSelected);
    EXPECT_EQ(fSelectedPaths, std::vector<std::string>{"40 40 70 60"});
    const std::string saved = Save(*document, "form-out.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    if (ovtest::HaveTool("pdftoppm")) {
        // Yellow under the red square's gap: the form's square is opaque,
        // so look at a pixel of the background outside it is none; inside
        // the selected square's bounds the square paints red on top.
        std::string ppm;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", "-x", "155", "-y", "45", "-W", "1", "-H", "1",
                                          saved},
                                         ppm),
                  0);
        EXPECT_EQ(ovtest::HexText(ppm.substr(ppm.size() - 3)), "ff0000");
    }
}

// Page boxes in the action's numbering, clipped to the MediaBox, behind
// everything; no selected object gives nothing for size 0; an unknown
// size gives nothing.
TEST_F(GOVAddBackgroundTest, PageBoxesInTheActionsOwnNumbering) {
    const struct {
        int32_t size;
        const char* rect;  // of the new first path, or "" for none
    } rows[] = {{1, "0 0 200 200"}, {2, "0 0 200 200"}, {3, "10 10 190 190"}, {4, "5 5 195 195"},
                {5, "20 20 180 180"}, {0, ""},           {6, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        std::unique_ptr<GODocument> document = Fixture("boxes-" + std::to_string(row.size) + ".pdf");
        GOVAddBackground action;
        action.SetBoxSize(row.size);
        // The page itself is selected; no object is.
        Run(*document, action, [](GOObject* object) { return dynamic_cast<GOPage*>(object) != nullptr; });
        const std::vector<std::string> objects = GOVBgObjects(*document);
        if (row.rect[0] == 0) {
            EXPECT_EQ(objects.size(), 2u);
            continue;
        }
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(objects[0], std::string("path ") + row.rect);
        EXPECT_TRUE(fPageSelected);
    }
}

TEST_F(GOVAddBackgroundTest, DefaultsStoreVersionOneOnly) {
    std::unique_ptr<GODocument> document = Fixture("stored.pdf");
    GOVAddBackground defaults;
    GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
    defaults.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(1));
    EXPECT_FALSE(stored.Has(GOVAddBackground::kObjectsKey));

    GOVAddBackground trim;
    trim.SetBoxSize(GOVAddBackground::kTrimBox);
    GOValueDict second(GADict(document->GetGADoc(), kGADirect));
    trim.SaveParameters(second);
    EXPECT_EQ(govdoctest::StoredVersions(second), std::vector<int32_t>{2});
    int32_t size = 0;
    EXPECT_TRUE(second.GetLong(1, size));
    EXPECT_EQ(size, 3);

    // Version 1 loads the defaults, whatever the visitor held.
    GOVAddBackground loaded;
    loaded.SetBoxSize(4);
    loaded.SetColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0)));
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetBoxSize(), 0);
    EXPECT_TRUE(loaded.GetColor() == GOVAddBackground::DefaultColor());
    govdoctest::ExpectPrototype(GOVAddBackground::kIdentity, "Add background", 0x5000);
}
