// Locating the objects of a report item on one page: rectangles of page,
// removed-object and area records as stored, content objects through the
// page signature the database kept, annotations while the page's
// annotations keep their stored types. The records come from a database
// the way a run leaves it (committed, and for the corpus files saved and
// read back); the quads are checked against the objects' boxes and, for
// annotations, against the /Rect that qpdf reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPathBase.h"
#include "GOVFamilyTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVWalkTestSupport.h"
#include "GPathName.h"
#include "GrAnnotationID.h"
#include "GrAreaID.h"
#include "GrContentObjectID.h"
#include "GrDocumentID.h"
#include "GrPageID.h"
#include "GrRDBIterator.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrRemovedContentObjectID.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"
#include "GrValueNumber.h"
#include "OvTestSupport.h"
#include "ReportItemLocator.h"

namespace {

using govwalktest::QuadText;

std::vector<std::string> QuadTexts(const GTable<GOVQuad>& quads) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < quads.Count(); ++i) out.push_back(QuadText(quads[i]));
    return out;
}

std::string RectQuad(double x0, double y0, double x1, double y1) {
    GOVQuad quad;
    quad.corners[0] = GPointBase<double>(x0, y0);
    quad.corners[1] = GPointBase<double>(x1, y0);
    quad.corners[2] = GPointBase<double>(x1, y1);
    quad.corners[3] = GPointBase<double>(x0, y1);
    return QuadText(quad);
}

GAArray RectArray(const GADoc& doc, std::initializer_list<double> values) {
    GAArray rect(doc, kGADirect);
    for (double v : values) rect.Append(GANumber(doc, v, kGADirect));
    return rect;
}

class ReportItemLocatorTest : public govfamily::LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        fDatabase.reset(new GrReportDatabase());
        fScope.reset(new GrReportDatabaseScope(fDatabase.get()));
        fConfiguration = fDatabase->GetConfigurationStore().CreateConfiguration(2, true);
        fConfiguration->GetContext()->SetStringID(7001);
    }
    void TearDown() override {
        fScope.reset();
        fDatabase.reset();
        fDocument.reset();
        LayerFixture::TearDown();
    }
    // Two pages: three filled squares on page 0, one on page 1; page 0 with
    // a square and a text annotation.
    void MakePages() {
        fDocument.reset(govfamily::MakeDocument({"0 0 10 10 re f 20 20 5 5 re f 40 40 8 8 re f", "1 1 2 2 re f"}));
        const GADoc doc = fDocument->GetGADoc();
        GAArray annots(doc, kGADirect);
        for (const char* subtype : {"Square", "Text"}) {
            GADict annotation(doc, kGADirect);
            annotation.Put(GName("Subtype"), GAName(doc, GBuffer(subtype), kGADirect));
            annotation.Put(GName("Rect"), RectArray(doc, {subtype[0] == 'S' ? 1.0 : 60.0, 1, 50, 50}));
            annots.Append(annotation);
        }
        fDocument->GetPage(0)->GetDict().Put(GName("Annots"), annots);
    }
    GOObject* Element(int32_t page, int32_t index) { return fDocument->GetPage(page)->GetContent()->GetAt(index); }
    GOAnnotation* Annotation(int32_t index) { return fDocument->GetPage(0)->GetAnnotations()[index]; }
    // Logs one object of the run's finding on the page, as a check does.
    void Log(int32_t page, GrObjectID* id) {
        GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(fDocument->GetGADoc());
        GrRecord* record = page < 0 ? slice->AddRecord(fConfiguration)
                                    : slice->GetOrCreatePageSlice(*fDocument->GetPage(page))->AddRecord(fConfiguration);
        record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(++fLogged)),
                         GAutoPtr<GrObjectID>(id));
    }
    // The finding as the report reads it after the run committed: one entry
    // per logged object, on its page; document records first, as the
    // iterator gives them.
    std::unique_ptr<GrReportItem> Item() {
        fDatabase->Commit();
        std::unique_ptr<GrReportItem> item;
        GrRDBIterator iterator(fDatabase.get());
        while (iterator.Next()) {
            if (iterator.GetConfiguration()->GetContext()->GetStringID() != 7001) continue;
            if (!item) item.reset(new GrReportItem(*iterator.GetConfiguration(), GRectBase<double>()));
            GTable<GrRecordObject*> objects;
            iterator.GetObjects(objects);
            for (int32_t i = 0; i < objects.Count(); ++i) item->AddEntry(*objects[i], iterator.GetPageIndex());
        }
        return item;
    }
    // Identifiers as a stored database gives them: by number only.
    GrObjectID* PageRecord(int32_t index) {
        GADict dict(fDocument->GetGADoc(), kGADirect);
        dict.Put(GName("PageIndex"), GANumber(fDocument->GetGADoc(), index, kGADirect));
        GrPageID* id = new GrPageID();
        id->Read(dict);
        return id;
    }
    GrObjectID* AnnotationRecord(int32_t index) {
        GADict dict(fDocument->GetGADoc(), kGADirect);
        dict.Put(GName("Rect"), RectArray(fDocument->GetGADoc(), {0, 0, 1, 1}));
        dict.Put(GName("Index"), GANumber(fDocument->GetGADoc(), index, kGADirect));
        dict.Put(GName("AnnotType"), GANumber(fDocument->GetGADoc(), 0, kGADirect));
        GrAnnotationID* id = new GrAnnotationID();
        id->Read(dict);
        return id;
    }
    std::vector<std::string> Locate(const GrReportItem& item, int32_t page) {
        ReportItemLocator locator(*fDocument, fDatabase.get(), page);
        GTable<GOVQuad> quads;
        // Emptied first.
        quads.Append(GOVQuad());
        locator.LocateItem(item, quads);
        return QuadTexts(quads);
    }
    std::string BoxQuad(int32_t page, int32_t element) {
        GRectBase<double> box;
        dynamic_cast<GOPathBase*>(Element(page, element))->GetBoundingBox(box);
        return RectQuad(box.left, box.bottom, box.right, box.top);
    }

    std::unique_ptr<GrReportDatabase> fDatabase;
    std::unique_ptr<GrReportDatabaseScope> fScope;
    std::unique_ptr<GODocument> fDocument;
    GrRecordConfiguration* fConfiguration = nullptr;
    int32_t fLogged = 0;
};

}  // namespace

// Record rectangles in record order, then the content objects, then the
// annotations; an area of three rectangles gives three quads, corners from
// (x0, y0) round; a page record gives the crop box cut to the media box.
TEST_F(ReportItemLocatorTest, RectanglesThenContentObjectsThenAnnotations) {
    MakePages();
    fDocument->GetPage(0)->GetDict().Put(GName("CropBox"), RectArray(fDocument->GetGADoc(), {-10, 5, 80, 300}));
    Log(0, new GrAnnotationID(Annotation(1)));
    Log(0, new GrContentObjectID(Element(0, 2)));
    GTable<GRectBase<double>> rects;
    rects.Append(GRectBase<double>(1, 2, 3, 4));
    rects.Append(GRectBase<double>(5, 6, 7, 8));
    rects.Append(GRectBase<double>(9, 10, 11, 12));
    Log(0, new GrAreaID(rects, 1));
    Log(0, new GrPageID(fDocument->GetPage(0).Get()));
    Log(0, new GrRemovedContentObjectID(GRectBase<double>(30, 31, 32, 33), 2));
    // Wrapped, a content object counts as itself.
    Log(0, new GrUniqueObjectID(true, new GrContentObjectID(Element(0, 0)), 3));
    std::unique_ptr<GrReportItem> item = Item();
    ASSERT_TRUE(item);
    std::vector<std::string> quads = Locate(*item, 0);
    ASSERT_EQ(quads.size(), 8u);
    // The area's three in stored order, page and removed object where their
    // records stand.
    std::vector<std::string> rectangles(quads.begin(), quads.begin() + 5);
    std::sort(rectangles.begin(), rectangles.end());
    std::vector<std::string> expected = {RectQuad(1, 2, 3, 4),    RectQuad(5, 6, 7, 8),    RectQuad(9, 10, 11, 12),
                                         RectQuad(0, 5, 80, 100), RectQuad(30, 31, 32, 33)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rectangles, expected);
    const auto area = std::find(quads.begin(), quads.end(), RectQuad(1, 2, 3, 4));
    ASSERT_LE(area + 3, quads.begin() + 5);
    EXPECT_EQ(area[1], RectQuad(5, 6, 7, 8));
    EXPECT_EQ(area[2], RectQuad(9, 10, 11, 12));
    // Content objects in page order, then the annotation.
    EXPECT_EQ(std::vector<std::string>(quads.begin() + 5, quads.begin() + 7),
              (std::vector<std::string>{BoxQuad(0, 0), BoxQuad(0, 2)}));
    EXPECT_EQ(quads[7], RectQuad(60, 1, 50, 50));
}

// A document record ends the search, whatever follows; records of other
// pages give nothing here; a page outside the document gives nothing.
TEST_F(ReportItemLocatorTest, DocumentRecordsAndOtherPagesGiveNothing) {
    MakePages();
    Log(-1, new GrDocumentID());
    Log(0, new GrContentObjectID(Element(0, 0)));
    Log(0, new GrPageID(fDocument->GetPage(0).Get()));
    std::unique_ptr<GrReportItem> item = Item();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetEntry(0).GetID().GetKind(), GrObjectID::kDocument);
    EXPECT_TRUE(Locate(*item, 0).empty());

    GrReportItem onPage1(*fConfiguration, GRectBase<double>());
    onPage1.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(new GrRemovedContentObjectID(GRectBase<double>(1, 1, 2, 2)))), 1);
    onPage1.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(new GrContentObjectID(int32_t(3)))), 1);
    EXPECT_TRUE(Locate(onPage1, 0).empty());
    EXPECT_EQ(Locate(onPage1, 1), std::vector<std::string>{RectQuad(1, 1, 2, 2)});
    for (int32_t page : {2, -1, 1000}) {
        SCOPED_TRACE(page);
        GrReportItem outside(*fConfiguration, GRectBase<double>());
        outside.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(PageRecord(page))), page);
        outside.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(new GrContentObjectID(int32_t(3)))), page);
        outside.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(AnnotationRecord(0))), page);
        EXPECT_TRUE(Locate(outside, page).empty());
    }
}

// Indices a stored database may hold beyond what the page has now: content
// indices past the signature, annotation indices past the annotation list,
// a page record of a page that is gone; each is skipped.
TEST_F(ReportItemLocatorTest, IndicesOutsideThePageAreSkipped) {
    MakePages();
    Log(0, new GrContentObjectID(Element(0, 1)));
    Log(0, new GrAnnotationID(Annotation(0)));
    std::unique_ptr<GrReportItem> item = Item();
    ASSERT_TRUE(item);
    GrReportItem hostile(*fConfiguration, GRectBase<double>());
    for (int32_t i = 0; i < item->GetEntryCount(); ++i) hostile.AddEntry(item->GetEntry(i), item->GetEntryPage(i));
    for (int32_t index : {-5, 2, 999, 1 << 30}) {
        hostile.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(new GrContentObjectID(index))), 0);
        hostile.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(AnnotationRecord(index))), 0);
    }
    hostile.AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(PageRecord(7))), 0);
    const std::string annotation = RectQuad(1, 1, 50, 50);
    EXPECT_EQ(Locate(hostile, 0), (std::vector<std::string>{BoxQuad(0, 1), annotation}));
    // "Annots" of more entries than annotations: an entry that is none has
    // no place in the list, and the index past the list is skipped.
    GAArray annots;
    fDocument->GetPage(0)->GetDict().GetArray(annots, GName("Annots"));
    annots.Append(GANumber(fDocument->GetGADoc(), 5, kGADirect));
    fDocument->GetPage(0)->ForgetContent();
    ASSERT_EQ(fDocument->GetPage(0)->GetAnnotationCount(), 3);
    ASSERT_EQ(fDocument->GetPage(0)->GetAnnotations().Count(), 2);
    EXPECT_EQ(Locate(hostile, 0), (std::vector<std::string>{BoxQuad(0, 1), annotation}));
}

// An annotation added behind the stored ones leaves the stored ones found;
// one lost, or one put in front, loses every annotation quad while the
// content objects are still located.
TEST_F(ReportItemLocatorTest, AnnotationsFoundWhileTheStoredOnesStayInFront) {
    MakePages();
    Log(0, new GrAnnotationID(Annotation(1)));
    Log(0, new GrContentObjectID(Element(0, 0)));
    std::unique_ptr<GrReportItem> item = Item();
    ASSERT_TRUE(item);
    const GADoc doc = fDocument->GetGADoc();
    const auto setAnnots = [&](std::initializer_list<const char*> subtypes) {
        GAArray annots(doc, kGADirect);
        for (const char* subtype : subtypes) {
            GADict annotation(doc, kGADirect);
            annotation.Put(GName("Subtype"), GAName(doc, GBuffer(subtype), kGADirect));
            annotation.Put(GName("Rect"), RectArray(doc, {60, 1, 50, 50}));
            annots.Append(annotation);
        }
        fDocument->GetPage(0)->GetDict().Put(GName("Annots"), annots);
        fDocument->GetPage(0)->ForgetContent();
    };
    const std::string text = RectQuad(60, 1, 50, 50);
    EXPECT_EQ(Locate(*item, 0), (std::vector<std::string>{BoxQuad(0, 0), text}));
    GTable<int32_t> stored;
    for (int32_t i = 0; i < 2; ++i) stored.Append(Annotation(i)->GetSubtypeCode());
    struct Case {
        std::initializer_list<const char*> subtypes;
        bool found;
    };
    for (const Case& c : {Case{{"Square", "Text", "Circle"}, true}, Case{{"Square"}, false},
                          Case{{"Circle", "Square", "Text"}, false}, Case{{"Text", "Square"}, false}}) {
        SCOPED_TRACE(*c.subtypes.begin());
        setAnnots(c.subtypes);
        std::vector<std::string> expected = {BoxQuad(0, 0)};
        if (c.found) expected.push_back(text);
        EXPECT_EQ(Locate(*item, 0), expected);
        EXPECT_EQ(ReportItemLocator::AnnotationsUnchanged(*fDocument->GetPage(0), stored), c.found);
        EXPECT_TRUE(ReportItemLocator::AnnotationsUnchanged(*fDocument->GetPage(0), GTable<int32_t>()));
    }
}

// A fix that removed one path during the run: the page's signature is
// taken as the run leaves the page, so the other paths are located at
// their boxes and the removed one at the box stored with it. A path
// removed after the run leaves the page unmatched: no content quads, the
// stored rectangles still.
TEST_F(ReportItemLocatorTest, ContentObjectsAfterAPathIsRemoved) {
    MakePages();
    GRectBase<double> removedBox;
    dynamic_cast<GOPathBase*>(Element(0, 1))->GetBoundingBox(removedBox);
    Log(0, new GrContentObjectID(Element(0, 0)));
    Log(0, new GrContentObjectID(Element(0, 2)));
    GOContent* content = fDocument->GetPage(0)->GetContent();
    content->Delete(dynamic_cast<GOContentObject*>(Element(0, 1)));
    Log(0, new GrRemovedContentObjectID(removedBox));
    std::unique_ptr<GrReportItem> item = Item();
    ASSERT_TRUE(item);
    ASSERT_EQ(content->GetCount(), 2);
    const std::string removed = RectQuad(removedBox.left, removedBox.bottom, removedBox.right, removedBox.top);
    EXPECT_EQ(Locate(*item, 0), (std::vector<std::string>{removed, BoxQuad(0, 0), BoxQuad(0, 1)}));
    EXPECT_EQ(BoxQuad(0, 1), RectQuad(40, 40, 48, 48));

    content->Delete(dynamic_cast<GOContentObject*>(Element(0, 0)));
    EXPECT_EQ(Locate(*item, 0), std::vector<std::string>{removed});
    GTable<GOObject*> objects;
    ReportItemLocator locator(*fDocument, fDatabase.get(), 0);
    EXPECT_FALSE(locator.MapContentObjects(GTable<int32_t>(), objects));
}

namespace {

// The annotation rectangles of every page as qpdf reads them: per page, per
// annotation, its quad corners as the rectangle's numbers stand (a
// rectangle written right to left stays so).
std::vector<std::vector<std::string>> QpdfAnnotationRects(const std::string& file) {
    std::vector<std::vector<std::string>> pages;
    const ovtest::Json json = govfixture::QpdfJson(file);
    for (const ovtest::Json& page : json.At("pages").items) {
        pages.emplace_back();
        const ovtest::Json* dict = govfixture::QpdfObject(json, page.At("object").text);
        const ovtest::Json* annots = dict ? govfixture::QpdfResolve(json, dict->Find("/Annots")) : nullptr;
        if (!annots) continue;
        for (const ovtest::Json& reference : annots->items) {
            const ovtest::Json* annotation = govfixture::QpdfResolve(json, &reference);
            const ovtest::Json* rect = annotation ? govfixture::QpdfResolve(json, annotation->Find("/Rect")) : nullptr;
            if (!rect || rect->items.size() != 4) continue;
            double v[4];
            for (int i = 0; i < 4; ++i) v[i] = govfixture::QpdfResolve(json, &rect->items[i])->number;
            pages.back().push_back(RectQuad(v[0], v[1], v[2], v[3]));
        }
    }
    return pages;
}

}  // namespace

// Every annotation of the annotation-*.pdf files, logged by a run and read
// back from the saved database over the file opened again: its quad is
// the /Rect qpdf reads.
TEST_F(ReportItemLocatorTest, CorpusAnnotationQuadsAreTheirRects) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    int32_t files = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.compare(0, 11, "annotation-") != 0) continue;
        SCOPED_TRACE(name);
        ++files;
        const std::vector<std::vector<std::string>> rects = QpdfAnnotationRects(path);
        const std::string saved = scratch.File(name + ".rdb");
        fDocument.reset(new GODocument(GPathName(path.c_str())));
        {
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(2, true);
            configuration->GetContext()->SetStringID(7001);
            GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(fDocument->GetGADoc());
            for (int32_t p = 0; p < fDocument->GetPageCount(); ++p) {
                GOPage& page = *fDocument->GetPage(p);
                GrRDBSlicePage* pageSlice = slice->GetOrCreatePageSlice(page);
                for (int32_t a = 0; a < page.GetAnnotations().Count(); ++a)
                    pageSlice->AddRecord(configuration)
                        ->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(a)),
                                   GAutoPtr<GrObjectID>(new GrAnnotationID(page.GetAnnotations()[a])));
            }
            database.Commit();
            database.SaveAs(GPathName(saved.c_str()));
        }
        fDocument.reset(new GODocument(GPathName(path.c_str())));
        GrReportDatabase stored{GPathName(saved.c_str())};
        std::vector<std::vector<std::string>> located(static_cast<size_t>(fDocument->GetPageCount()));
        GrRDBIterator iterator(&stored);
        while (iterator.Next()) {
            if (iterator.GetConfiguration()->GetContext()->GetStringID() != 7001) continue;
            GrReportItem item(*iterator.GetConfiguration(), GRectBase<double>());
            GTable<GrRecordObject*> objects;
            iterator.GetObjects(objects);
            for (int32_t i = 0; i < objects.Count(); ++i) item.AddEntry(*objects[i], iterator.GetPageIndex());
            const int32_t page = iterator.GetPageIndex();
            ASSERT_GE(page, 0);
            ASSERT_LT(page, fDocument->GetPageCount());
            ReportItemLocator locator(*fDocument, &stored, page);
            GTable<GOVQuad> quads;
            locator.LocateItem(item, quads);
            for (const std::string& quad : QuadTexts(quads)) located[static_cast<size_t>(page)].push_back(quad);
        }
        for (auto& page : located) std::sort(page.begin(), page.end());
        std::vector<std::vector<std::string>> expected = rects;
        for (auto& page : expected) std::sort(page.begin(), page.end());
        EXPECT_EQ(located, expected);
    }
    EXPECT_GT(files, 0);
}
