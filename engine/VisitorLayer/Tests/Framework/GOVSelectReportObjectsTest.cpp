// Selecting the objects that the hits of one report result point to: one
// hit or every hit, content objects found again through the page signature,
// annotations through their kinds, pages and the document by their hits;
// a changed page reported and its changed part left unselected; nothing
// left selected after a page ends.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GOVFamilyTestSupport.h"
#include "GOVSelectReportObjects.h"
#include "GrAnnotationID.h"
#include "GrContentObjectID.h"
#include "GrDocumentID.h"
#include "GrPageID.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordConfigStore.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"

namespace {

// The report side of the selection: a result and the page slices, as the
// library interface supplies them.
class GOVSROFake : public GOVSelectReportObjects {
public:
    GOVSROFake(bool singleHit, GrReportItem* item) : GOVSelectReportObjects(singleHit), fItem(item) {}
    GOVisitorBase* Clone() const override { return new GOVSROFake(*this); }
    GrReportItem* GetReportItem() override { return fItem; }
    int32_t GetHitIndex() override { return hit; }
    void GetHitsOfPage(GOPage* page, GTable<int32_t>& out) override {
        for (int32_t i = 0; i < fItem->GetEntryCount(); ++i)
            if (fItem->GetEntryPage(i) >= 0 && fItem->GetEntryPage(i) == page->GetIndex()) out.Append(i);
    }
    GrRDBSlicePage* GetPageSlice(int32_t pageIndex) override {
        auto found = slices.find(pageIndex);
        return found == slices.end() ? nullptr : found->second;
    }
    void ReportPageMismatch(int32_t pageIndex) override { mismatches.push_back(pageIndex); }
    bool SelectsDocument() override { return document; }

    int32_t hit = 0;
    bool document = false;
    std::map<int32_t, GrRDBSlicePage*> slices;
    std::vector<int32_t> mismatches;

private:
    GrReportItem* fItem;
};

class GOVSelectReportObjectsTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        fScope.reset(new GrReportDatabaseScope(&fDatabase));
        // Pages 0 and 1 alike, page 2 painted otherwise; page 0 has an
        // annotation, page 2 none.
        fDocument.reset(govfamily::MakeDocument({"0 0 10 10 re f 20 20 5 5 re f", "0 0 10 10 re f 20 20 5 5 re f",
                                                 "0 0 10 10 re S"}));
        GADoc doc = fDocument->GetGADoc();
        GADict annotation(doc, kGADirect);
        annotation.Put(GName("Subtype"), GAName(doc, GBuffer("Square"), kGADirect));
        GAArray rect(doc, kGADirect);
        for (double v : {1, 1, 50, 50}) rect.Append(GANumber(doc, v, kGADirect));
        annotation.Put(GName("Rect"), rect);
        GAArray annots(doc, kGADirect);
        annots.Append(annotation);
        fDocument->GetPage(0)->GetDict().Put(GName("Annots"), annots);
        for (int32_t i = 0; i < 3; ++i) fPages.push_back(fDocument->GetPage(i));
        GrRDBSliceDoc* slice = fDatabase.FindOrCreateDocSlice(doc);
        for (int32_t i = 0; i < 3; ++i) {
            fSlices.push_back(slice->GetOrCreatePageSlice(*fPages[i]));
            // Taken now, as when the report was made.
            fSlices[i]->GetSignature();
            fSlices[i]->GetAnnotationSignature();
        }
        fConfiguration = fDatabase.GetConfigurationStore().CreateConfiguration(2, true);
        fItem.reset(new GrReportItem(*fConfiguration, GRectBase<double>()));
    }
    void TearDown() override {
        fItem.reset();
        fPages.clear();
        fDocument.reset();
        fScope.reset();
        LayerFixture::TearDown();
    }
    GOObject* Element(int32_t page, int32_t index) { return fPages[page]->GetContent()->GetAt(index); }
    // A hit on the page (-1: none) for the identifier.
    void AddHit(GrObjectID* id, int32_t page) { fItem->AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(id)), page); }
    // The content identifier of an element as a report keeps it: its place
    // in the page signature.
    GrObjectID* ContentHit(int32_t page, int32_t index) {
        GOPageSignature signature;
        fPages[page]->ComputeSignature(signature);
        return new GrContentObjectID(signature.IndexOfObject(Element(page, index)));
    }
    // What the selection makes of every object of the page.
    struct Verdict {
        bool page;
        std::vector<bool> elements;
        bool annotation;
    };
    Verdict SelectOn(GOVSROFake& select, int32_t page) {
        Verdict verdict;
        verdict.page = select.SelectBeginPage(fPages[page].Get());
        GOContent* content = fPages[page]->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i) verdict.elements.push_back(select.SelectObject(Element(page, i)));
        GTable<GOAnnotation*>& annotations = fPages[page]->GetAnnotations();
        verdict.annotation = annotations.Count() > 0 && select.SelectObject(annotations[0]);
        return verdict;
    }

    GrReportDatabase fDatabase;
    std::unique_ptr<GrReportDatabaseScope> fScope;
    std::unique_ptr<GODocument> fDocument;
    std::vector<GSharedObject<GOPage>> fPages;
    std::vector<GrRDBSlicePage*> fSlices;
    GrRecordConfiguration* fConfiguration = nullptr;
    std::unique_ptr<GrReportItem> fItem;
};

}  // namespace

// One hit: on its page exactly its object; on another page nothing; after
// the page ends nothing either.
TEST_F(GOVSelectReportObjectsTest, SingleHitSelectsItsObjectOnItsPageOnly) {
    AddHit(ContentHit(1, 1), 1);
    AddHit(ContentHit(0, 0), 0);
    GOVSROFake select(true, fItem.get());
    select.slices = {{0, fSlices[0]}, {1, fSlices[1]}};
    select.hit = 0;
    EXPECT_TRUE(select.IsSingleHit());
    Verdict on0 = SelectOn(select, 0);
    EXPECT_FALSE(on0.page);
    EXPECT_EQ(on0.elements, (std::vector<bool>{false, false}));
    select.SelectEndPage(fPages[0].Get());
    Verdict on1 = SelectOn(select, 1);
    EXPECT_FALSE(on1.page);
    EXPECT_EQ(on1.elements, (std::vector<bool>{false, true}));
    EXPECT_FALSE(select.SelectEndPage(fPages[1].Get()));
    EXPECT_FALSE(select.SelectObject(Element(1, 1)));
    EXPECT_TRUE(select.mismatches.empty());
}

// A hit index beyond the hits, a negative index, and a hit without a page
// select nothing.
TEST_F(GOVSelectReportObjectsTest, HitsOutsideTheItemOrWithoutAPageSelectNothing) {
    AddHit(new GrPageID(fPages[0].Get()), -1);
    for (int32_t hit : {5, -1, 0}) {
        SCOPED_TRACE(hit);
        GOVSROFake select(true, fItem.get());
        select.hit = hit;
        Verdict verdict = SelectOn(select, 0);
        EXPECT_FALSE(verdict.page);
        EXPECT_EQ(verdict.elements, (std::vector<bool>{false, false}));
        EXPECT_FALSE(select.SelectDocument(fDocument.get()));
    }
    GOVSROFake all(false, fItem.get());
    EXPECT_FALSE(SelectOn(all, 0).page);
}

// A page hit selects the page and no content; a document hit, also inside
// a unique wrapper, selects the document.
TEST_F(GOVSelectReportObjectsTest, PageAndDocumentHitsSelectThePageAndTheDocument) {
    AddHit(new GrPageID(fPages[2].Get()), 2);
    AddHit(new GrUniqueObjectID(true, new GrDocumentID(), 3), -1);
    GOVSROFake page(true, fItem.get());
    page.hit = 0;
    Verdict verdict = SelectOn(page, 2);
    EXPECT_TRUE(verdict.page);
    EXPECT_EQ(verdict.elements, std::vector<bool>{false});
    EXPECT_FALSE(page.SelectDocument(fDocument.get()));
    GOVSROFake document(true, fItem.get());
    document.hit = 1;
    EXPECT_TRUE(document.SelectDocument(fDocument.get()));
    // All hits: the document as the report side says.
    GOVSROFake all(false, fItem.get());
    EXPECT_FALSE(all.SelectDocument(fDocument.get()));
    all.document = true;
    EXPECT_TRUE(all.SelectDocument(fDocument.get()));
}

// Every hit of the page; a page that changed since the report selects
// nothing of its content or annotations and is reported, its page hit
// still counts.
TEST_F(GOVSelectReportObjectsTest, AChangedPageSelectsNothingOfWhatChangedAndIsReported) {
    AddHit(ContentHit(0, 1), 0);
    AddHit(new GrAnnotationID(fPages[0]->GetAnnotations()[0]), 0);
    AddHit(new GrPageID(fPages[0].Get()), 0);
    AddHit(ContentHit(1, 0), 1);
    GOVSROFake same(false, fItem.get());
    same.slices = {{0, fSlices[0]}};
    Verdict verdict = SelectOn(same, 0);
    EXPECT_TRUE(verdict.page);
    EXPECT_EQ(verdict.elements, (std::vector<bool>{false, true}));
    EXPECT_TRUE(verdict.annotation);
    EXPECT_TRUE(same.mismatches.empty());
    same.SelectEndPage(fPages[0].Get());

    // The report's page 0 looked like page 2: painted otherwise, without
    // annotations.
    GOVSROFake changed(false, fItem.get());
    changed.slices = {{0, fSlices[2]}};
    verdict = SelectOn(changed, 0);
    EXPECT_TRUE(verdict.page);
    EXPECT_EQ(verdict.elements, (std::vector<bool>{false, false}));
    EXPECT_FALSE(verdict.annotation);
    EXPECT_EQ(changed.mismatches, (std::vector<int32_t>{0, 0}));
    // Without a slice the page cannot be matched either.
    GOVSROFake none(false, fItem.get());
    verdict = SelectOn(none, 1);
    EXPECT_EQ(verdict.elements, (std::vector<bool>{false, false}));
    EXPECT_EQ(none.mismatches, std::vector<int32_t>{1});
}

TEST_F(GOVSelectReportObjectsTest, ACopyKeepsTheModeAndTheSelectionOfThePage) {
    AddHit(ContentHit(0, 0), 0);
    GOVSROFake select(true, fItem.get());
    select.slices = {{0, fSlices[0]}};
    EXPECT_EQ(select.GetFamily(), GOVisitorBase::kFamilySelect);
    EXPECT_EQ(select.GetLevel(), 1);
    EXPECT_TRUE(select.GetProcessingStrategy()->WantsObject(GOTypeSet(GOTypeSet::kAll)));
    SelectOn(select, 0);
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    auto* copied = static_cast<GOVSROFake*>(copy.get());
    EXPECT_TRUE(copied->IsSingleHit());
    EXPECT_TRUE(copied->SelectObject(Element(0, 0)));
    GString name;
    copied->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Unknown action");
}
