// The annotation model: classes and subtype codes by "Subtype", the keys
// every annotation has with their change signals, the hidden state of view
// modes, colours and borders, the keys of the subtypes, the page's
// annotation table (objects handed to a page stay alive), appearances read,
// placed, walked and written back, and every annotation of the corpus
// against qpdf, every regenerated appearance of it against pdftoppm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAFilter.h"
#include "GAUndoManager.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotChangeMessage.h"
#include "GOAnnotationAppearance.h"
#include "GOAppearanceContent.h"
#include "GOContentEntryGuard.h"
#include "GOContentParser.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOForm.h"
#include "GOProcessingStrategy.h"
#include "GOXObjectResource.h"
#include "ObjectModelTestSupport.h"
#include "GOResourceManager.h"
#include "GOAnnotCustom.h"
#include "GOAnnotFileAttachment.h"
#include "GOAnnotFreeText.h"
#include "GOAnnotInk.h"
#include "GOAnnotLine.h"
#include "GOAnnotLink.h"
#include "GOAnnotMarkup.h"
#include "GOAnnotMovie.h"
#include "GOAnnotPolyLine.h"
#include "GOAnnotPolygon.h"
#include "GOAnnotScreen.h"
#include "GOAnnotSound.h"
#include "GOAnnotStamp.h"
#include "GOAnnotSquareCircle.h"
#include "GOAnnotText.h"
#include "GOAnnotWidget.h"
#include "GOAnnotation.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOTintValue.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GSignal.h"
#include "GOLexerTestSupport.h"
#include "OvJson.h"
#include "GORenderTestSupport.h"
#include "OvTestSupport.h"

namespace {

int32_t GOAnnotTestThrownId(const std::function<void()>& call) {
    try {
        call();
    } catch (GException& e) {
        return e.GetID();
    }
    return 0;
}

// Logs the annotation change signals: "312:F".
class GOAnnotTestRecorder : public GReceiver<GOAnnotChangeMessage> {
public:
    GOAnnotTestRecorder() {
        Connect(312);
        Connect(313);
    }
    void Receive(int32_t id, const GOAnnotChangeMessage& message) override {
        const GBuffer& key = message.GetKey().GetText();
        log.push_back(std::to_string(id) + ":" +
                      std::string(reinterpret_cast<const char*>(key.Data()), static_cast<size_t>(key.Length())));
        if (throwOn313 && id == 313) throw GAExWrongObjectType();
    }
    std::vector<std::string> log;
    bool throwOn313 = false;
};

// Stands in for the content writer: the same bytes for every content.
void GOAnnotTestWriter(GOAppearanceContent&, GOResourceManager&, GBuffer& out) { out = GBuffer("0 0 m 10 10 l S\n"); }

// Installs a writer for one test and puts the previous one back.
class GOAnnotTestWriterScope {
public:
    explicit GOAnnotTestWriterScope(GOAnnotationAppearance::ContentWriter writer)
        : fPrevious(GOAnnotationAppearance::GetContentWriter()) {
        GOAnnotationAppearance::SetContentWriter(writer);
    }
    ~GOAnnotTestWriterScope() { GOAnnotationAppearance::SetContentWriter(fPrevious); }

private:
    GOAnnotationAppearance::ContentWriter fPrevious;
};

// Walks what its kinds ask for, and notes where each content starts: the
// page-space point of the content's (0, 0) and (1, 1).
class GOAnnotTestWalker : public omtest::TraceVisitor {
public:
    explicit GOAnnotTestWalker(std::initializer_list<int32_t> kinds) {
        for (int32_t kind : kinds) strategy.AddTypes(GOTypeSet(kind));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    void BeginContent(GOContent* object) override {
        GOContext::Point origin(0, 0), unit(1, 1);
        GOContext::TransformPoint(origin, 1, false);
        GOContext::TransformPoint(unit, 1, false);
        starts.push_back({origin.x, origin.y, unit.x, unit.y});
        omtest::TraceVisitor::BeginContent(object);
    }
    GOProcessingStrategyDefault strategy;
    std::vector<std::vector<double>> starts;
};

// Marks every completely parsed appearance of the page changed; how many.
int32_t GOAnnotRenderMarkPage(GOPage& page) {
    int32_t marked = 0;
    GTable<GOAnnotation*>& annotations = page.GetAnnotations();
    for (int32_t a = 0; a < annotations.Count(); ++a) {
        GOAnnotation* annotation = annotations[a];
        try {
            annotation->LoadAppearances();
        } catch (GException&) {
            // The appearances made before the failure stay in the table.
        }
        const GTable<GOAnnotationAppearance*>& appearances = annotation->GetAppearances();
        for (int32_t i = 0; i < appearances.Count(); ++i) {
            GOAppearanceContent* content = nullptr;
            try {
                content = appearances[i]->GetContent();
            } catch (GException&) {
                continue;
            }
            // Contents with elements the parser passed over would lose them.
            if (!content->IsLoaded() || content->HasProblemCode(GOContentParser::kProblemElementSkipped)) continue;
            content->MarkModified();
            ++marked;
        }
    }
    return marked;
}

}  // namespace

class GOAnnotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 200, 200));
    }
    void TearDown() override {
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GADict Annot(const char* subtype) {
        const GADict dict(fDoc, kGAIndirect);
        dict.Put(GName("Type"), GAName(fDoc, GBuffer("Annot"), kGADirect));
        dict.Put(GName("Subtype"), GAName(fDoc, GBuffer(subtype), kGADirect));
        return dict;
    }
    GAArray Numbers(std::initializer_list<double> values) {
        const GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(GANumber(fDoc, v, kGADirect));
        return array;
    }
    // A form stream of the test document.
    GAStream FormStream(const char* data) {
        const GADict dict(fDoc, kGADirect);
        dict.Put(GName("Type"), GAName(fDoc, GBuffer("XObject"), kGADirect));
        dict.Put(GName("Subtype"), GAName(fDoc, GBuffer("Form"), kGADirect));
        dict.Put(GName("BBox"), Numbers({0, 0, 20, 20}));
        return GAStream(fDoc, dict, GBuffer(data), GTable<GAFilter>(), 0);
    }
    static int32_t Number(const GADict& dict, const char* key) {
        GANumber n;
        dict.GetNumber(n, GName(key));
        return n.GetLong();
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

// Classes and codes by "Subtype": Square and Circle share a class with two
// codes, an unknown subtype is custom, and the markup mask is 0x393ff9. A
// standard subtype without a code of its own (Redact) is of the custom class
// and code but has its own display name.
TEST_F(GOAnnotationTest, SubtypesGiveClassesCodesAndNames) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const struct {
        const char* subtype;
        int32_t code;
        const char* display;
    } rows[] = {{"Square", 0x80, "Square"},       {"Circle", 0x100, "Circle"},  {"Redact", 0x40000000, "Redaction"},
                {"Text", 0x1, "Text"},            {"Link", 0x2, "Hyperlink"},   {"Widget", 0x40000, "Widget"},
                {"StrikeOut", 0x200, "Strike out"}, {"3D", 0x1000000, "3D"},    {"Popup", 0x4000, "Pop-up"},
                {"Whatever", 0x40000000, "Custom"}};
    for (const auto& row : rows) {
        std::unique_ptr<GOAnnotation> annotation(factory->CreateAnnotation(Annot(row.subtype)));
        EXPECT_EQ(annotation->GetSubtypeCode(), row.code) << row.subtype;
        EXPECT_TRUE(GOAnnotation::GetSubtypeDisplayName(GString(row.subtype)) == GString(row.display)) << row.subtype;
        EXPECT_TRUE(annotation->GetTypeSet().Intersects(GOTypeSet(GOAnnotation::kKind)));
    }
    std::unique_ptr<GOAnnotation> square(factory->CreateAnnotation(Annot("Square")));
    std::unique_ptr<GOAnnotation> circle(factory->CreateAnnotation(Annot("Circle")));
    EXPECT_NE(dynamic_cast<GOAnnotSquareCircle*>(square.get()), nullptr);
    EXPECT_NE(dynamic_cast<GOAnnotSquareCircle*>(circle.get()), nullptr);
    std::unique_ptr<GOAnnotation> redact(factory->CreateAnnotation(Annot("Redact")));
    EXPECT_NE(dynamic_cast<GOAnnotCustom*>(redact.get()), nullptr);
    int32_t mask = 0;
    for (const char* markup : {"Text", "Sound", "FreeText", "Stamp", "Line", "Square", "Circle", "StrikeOut",
                               "Highlight", "Underline", "Ink", "FileAttachment", "Squiggly", "Polygon", "PolyLine",
                               "Caret"})
        mask |= GOAnnotation::SubtypeCode(GBuffer(markup));
    EXPECT_EQ(mask, GOAnnotation::kMarkupMask);
    EXPECT_EQ(mask, 0x393ff9);
    // Without a subtype name: an annotation of no known kind.
    for (const GAObject& subtype : {GAObject(), GAObject(GANumber(fDoc, 3, kGADirect))}) {
        const GADict noSubtype(fDoc, kGAIndirect);
        if (subtype.IsValid()) noSubtype.Put(GName("Subtype"), subtype);
        std::unique_ptr<GOAnnotation> custom(factory->CreateAnnotation(noSubtype));
        EXPECT_NE(dynamic_cast<GOAnnotCustom*>(custom.get()), nullptr);
    }
}

// Opacity only for markup annotations; Rect with infinite sides; border,
// colours and the keys every annotation has.
TEST_F(GOAnnotationTest, SharedKeysReadAndWrite) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GADict linkDict = Annot("Link");
    linkDict.Put(GName("CA"), GANumber(fDoc, 0.5, kGADirect));
    std::unique_ptr<GOAnnotation> link(factory->CreateAnnotation(linkDict));
    EXPECT_EQ(link->GetOpacity(), 1.0);
    link->SetOpacity(0.25);
    GANumber ca;
    linkDict.GetNumber(ca, GName("CA"));
    EXPECT_EQ(ca.GetValue(), 0.5);
    GOAnnotText text(fDoc, GRectBase<double>(0, 0, 10, 10));
    EXPECT_EQ(text.GetOpacity(), 1.0);
    text.SetOpacity(0.3);
    EXPECT_DOUBLE_EQ(text.GetOpacity(), 0.3);

    text.SetRect(GRectBase<double>(-INFINITY, 5, INFINITY, 7));
    GAArray rect;
    text.GetDict().GetArray(rect, GName("Rect"));
    GANumber first;
    rect.GetNumber(first, 0);
    EXPECT_EQ(first.GetValue(), -1000000000.0);
    GRectBase<double> back;
    text.GetRect(back);
    EXPECT_TRUE(std::isinf(back.left) && back.left < 0 && std::isinf(back.right) && back.bottom == 5);

    const struct {
        std::vector<double> border;
        std::vector<double> dash;
        double width;
    } borders[] = {{{0, 0, 2}, {}, 2}, {{0, 0, 1, -1}, {3, 2}, 1}};
    for (const auto& b : borders) {
        const GAArray array = Numbers({b.border[0], b.border[1], b.border[2]});
        if (b.border.size() > 3) array.Append(Numbers({3, 2}));
        text.GetDict().Put(GName("Border"), array);
        double h = 9, v = 9, w = 9;
        GTable<double> dash;
        text.GetBorder(h, v, w, dash);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(w, b.width);
        ASSERT_EQ(dash.Count(), static_cast<int32_t>(b.dash.size()));
        for (int32_t i = 0; i < dash.Count(); ++i) EXPECT_EQ(dash[i], b.dash[i]);
    }
    text.SetBorder(1, 2, 3, GTable<double>());
    GAArray border;
    text.GetDict().GetArray(border, GName("Border"));
    EXPECT_EQ(border.GetCount(), 3);

    // Colours: 0 or 2 numbers give none; 1, 3, 4 give gray, RGB, CMYK.
    GOColorSpec color;
    for (int32_t n : {0, 2}) {
        const GAArray array(fDoc, kGADirect);
        for (int32_t i = 0; i < n; ++i) array.Append(GANumber(fDoc, 0.5, kGADirect));
        text.GetDict().Put(GName("C"), array);
        EXPECT_FALSE(text.GetColor(color)) << n;
    }
    text.GetDict().Put(GName("C"), Numbers({1, 0, 0}));
    ASSERT_TRUE(text.GetColor(color));
    EXPECT_EQ(color.GetColorSpace(), factory->GetDeviceRGBSpace());
    text.SetColor(GOColorSpec(factory->GetDeviceGraySpace(), new GOTintValue(0.25)));
    GAArray written;
    text.GetDict().GetArray(written, GName("C"));
    EXPECT_EQ(written.GetCount(), 1);
    text.SetColor(GOColorSpec(factory->GetDeviceGraySpace()));
    EXPECT_FALSE(text.GetDict().Has(GName("C")));

    text.SetTitle(GBuffer("me"));
    GBuffer title;
    EXPECT_TRUE(text.GetTitle(title));
    EXPECT_TRUE(title == GBuffer("me"));
    text.SetAppearanceState(GBuffer("On"));
    GBuffer state;
    EXPECT_TRUE(text.GetAppearanceState(state));
    EXPECT_TRUE(state == GBuffer("On"));
    GBuffer date;
    EXPECT_FALSE(text.GetModificationDate(date));

    // A widget made new has an empty "MK".
    GOAnnotWidget widget(fDoc, GRectBase<double>(0, 0, 1, 1));
    EXPECT_TRUE(widget.GetDict().Has(GName("MK")));
    EXPECT_TRUE(widget.IsCreated());
}

// Hiding keeps the own flags aside in an undo-suspended bracket and
// restores them; SetAnnotFlags on a hidden annotation sends its messages in
// the order restore pair, outer 312, hide pair, outer 313; 313 is sent also
// when the change throws.
TEST_F(GOAnnotationTest, HidingForViewModesAndChangeSignals) {
    GOAnnotTestRecorder recorder;
    GOAnnotText text(fDoc, GRectBase<double>(0, 0, 10, 10));
    text.GetDict().Put(GName("F"), GANumber(fDoc, 4, kGADirect));
    const bool modified = fDoc.IsModified();
    text.HideForViewMode();
    EXPECT_EQ(fDoc.IsModified(), modified);
    EXPECT_EQ(Number(text.GetDict(), "F"), 6);
    const GADict modes = text.GetViewModeSupport();
    ASSERT_TRUE(modes.IsValid());
    EXPECT_EQ(Number(modes, "F"), 4);
    EXPECT_TRUE(modes.Has(GName("UsingAltFlags")));
    EXPECT_EQ(text.GetAnnotFlags(), 4);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"312:F", "313:F"}));

    recorder.log.clear();
    text.SetAnnotFlags(0);
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"312:F", "313:F", "312:F", "312:F", "313:F", "313:F"}));
    EXPECT_EQ(Number(text.GetViewModeSupport(), "F"), 0);
    EXPECT_EQ(Number(text.GetDict(), "F"), 2);

    EXPECT_TRUE(text.RestoreFlags());
    EXPECT_EQ(Number(text.GetDict(), "F"), 0);
    EXPECT_FALSE(text.GetDict().Has(GName("ZQRN:ViewModeSupport")));
    recorder.log.clear();
    EXPECT_FALSE(text.RestoreFlags());
    EXPECT_TRUE(recorder.log.empty());

    // Without "F": the view-mode dictionary gets none, restoring removes "F".
    GOAnnotText bare(fDoc, GRectBase<double>(0, 0, 1, 1));
    bare.GetDict().Put(GName("ZQRN:ViewModeSupport"), GANumber(fDoc, 1, kGADirect));
    bare.HideForViewMode();
    EXPECT_FALSE(bare.GetViewModeSupport().Has(GName("F")));
    EXPECT_EQ(Number(bare.GetDict(), "F"), 2);
    EXPECT_TRUE(bare.RestoreFlags());
    EXPECT_FALSE(bare.GetDict().Has(GName("F")));
    // A view-mode dictionary without the flag is removed and answers false.
    bare.GetOrCreateViewModeSupport(true);
    EXPECT_FALSE(bare.RestoreFlags());
    EXPECT_FALSE(bare.GetDict().Has(GName("ZQRN:ViewModeSupport")));

    // The closing signal also when the change throws; the bracket closes.
    recorder.log.clear();
    text.GetDict().Put(GName("Border"), GANumber(fDoc, 3, kGADirect));
    EXPECT_THROW(text.SetBorder(0, 0, 1, GTable<double>()), GAExWrongObjectType);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"312:Border", "313:Border"}));
}

// New annotations on a page get "P"; a wrapped one never; an annotation
// handed to a page before its table is loaded stays the object the caller
// holds; removal deletes it and the last one takes "Annots" along.
TEST_F(GOAnnotationTest, ThePageTableKeepsWhatItIsHanded) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    EXPECT_EQ(page->GetAnnotationCount(), 0);
    EXPECT_EQ(page->GetAnnotations().Count(), 0);
    page->ReleaseCaches();

    GOAnnotText* text = new GOAnnotText(fDoc, GRectBase<double>(0, 0, 10, 10));
    page->AddAnnotation(text);
    // The caller's object is still the one in the table.
    EXPECT_EQ(text->GetPage(), page.Get());
    ASSERT_EQ(page->GetAnnotations().Count(), 1);
    EXPECT_EQ(page->GetAnnotation(0), text);
    GAObject p;
    text->GetDict().Get(p, GName("P"));
    EXPECT_TRUE(p.IsSameObject(page->GetDict()));

    const GADict wrapped = Annot("Square");
    std::unique_ptr<GOAnnotation> square(GOObjectFactory::GetInstance()->CreateAnnotation(wrapped));
    page->AddAnnotation(square.release());
    EXPECT_FALSE(wrapped.Has(GName("P")));
    EXPECT_EQ(page->GetAnnotationCount(), 2);

    page->ReleaseCaches();
    GTable<GOAnnotation*>& table = page->GetAnnotations();
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table[1]->GetSubtypeCode(), 0x80);
    EXPECT_TRUE(page->RemoveAnnotation(table[1]));
    EXPECT_TRUE(page->RemoveAnnotation(page->GetAnnotation(0)));
    EXPECT_FALSE(page->GetDict().Has(GName("Annots")));
    EXPECT_EQ(page->GetAnnotations().Count(), 0);

    // An element of "Annots" that is no dictionary is passed over: the ones
    // before and after it stay.
    const GAArray annots(fDoc, kGAIndirect);
    annots.Append(Annot("Link"));
    annots.Append(GANumber(fDoc, 5, kGADirect));
    annots.Append(Annot("Square"));
    page->GetDict().Put(GName("Annots"), annots);
    page->ReleaseCaches();
    ASSERT_EQ(page->GetAnnotations().Count(), 2);
    EXPECT_EQ(page->GetAnnotation(1)->GetSubtypeCode(), 0x80);
    EXPECT_EQ(page->GetAnnotationFailureCount(), 1);
    page->ReleaseCaches();
    EXPECT_EQ(page->GetAnnotationFailureCount(), 0);

    // A null element, which a reference to a missing object reads as, is
    // neither an annotation nor a failure.
    annots.Insert(1, GAObject());
    ASSERT_EQ(page->GetAnnotations().Count(), 2);
    EXPECT_EQ(page->GetAnnotation(1)->GetSubtypeCode(), 0x80);
    EXPECT_EQ(page->GetAnnotationFailureCount(), 1);
}

// Permissions: a "Text" annotation needs the annotation bit (1122101), the
// others the modify bit (1122100); the object handed over is not leaked.
// Regenerated appearances ask the annotation's own document for the
// annotation bit.
TEST_F(GOAnnotationTest, AnnotationEditsCheckPermissions) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string locked = scratch.File("locked.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none", "--",
                               corpus + "/160F-2019.pdf", locked}),
              0);
    GODocument document{GPathName(locked.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    const GADoc& doc = document.GetGADoc();
    const int32_t before = page->GetAnnotationCount();
    EXPECT_EQ(GOAnnotTestThrownId([&] { page->AddAnnotation(new GOAnnotText(doc, GRectBase<double>(0, 0, 1, 1))); }),
              1122101);
    EXPECT_EQ(GOAnnotTestThrownId([&] {
                  page->AddAnnotation(new GOAnnotWidget(doc, GRectBase<double>(0, 0, 1, 1)));
              }),
              1122100);
    EXPECT_EQ(page->GetAnnotationCount(), before);

    // Regenerating an appearance needs the annotation bit too, and leaves
    // the appearance as it was, so that a later write tries again.
    GOAnnotText text(doc, GRectBase<double>(0, 0, 20, 20));
    text.SetPage(page.Get());
    const GADict dict(doc, kGADirect);
    dict.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
    const GAStream stream(doc, dict, GBuffer("0 0 m 1 1 l S"), GTable<GAFilter>(), 0);
    text.SetAppearanceStream(stream, 'N', GBuffer());
    text.LoadAppearances();
    GOAnnotationAppearance* appearance = text.GetAppearances()[0];
    appearance->GetContent()->MarkModified();
    GOAnnotTestWriterScope writerScope(GOAnnotTestWriter);
    EXPECT_EQ(GOAnnotTestThrownId([&] { text.UpdateAppearances(); }), 1122101);
    // Asked of the annotation's own document, whatever document is current.
    {
        GOContextScope current(fDocument);
        EXPECT_EQ(GOAnnotTestThrownId([&] { text.UpdateAppearances(); }), 1122101);
    }
    EXPECT_TRUE(appearance->GetStream().IsSameObject(stream));
    EXPECT_TRUE(appearance->GetContent()->IsModified());
}

// Every annotation of the corpus: subtype, Rect, flags and colour as qpdf
// shows them. Then annotations added, changed and removed on real files
// and saved read back the same with qpdf, whose check stays clean.
TEST_F(GOAnnotationTest, CorpusAnnotationsAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t compared = 0;
    int32_t unreadable = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        std::string json;
        if (ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", path}, json) != 0)
            continue;
        const ovtest::Json report = ovtest::ParseJson(json);
        const ovtest::Json& objects = report.At("qpdf").items.at(1);
        auto resolve = [&](const ovtest::Json& value) -> const ovtest::Json* {
            if (value.kind != ovtest::Json::kString || value.text.size() < 4 ||
                value.text.compare(value.text.size() - 2, 2, " R") != 0)
                return &value;
            const ovtest::Json* object = objects.Find("obj:" + value.text);
            return object ? object->Find("value") : nullptr;
        };
        GODocument* document = nullptr;
        try {
            document = new GODocument(GPathName(path.c_str()));
        } catch (GException&) {
            continue;
        }
        const ovtest::Json& pages = report.At("pages");
        for (size_t index = 0; index < pages.items.size(); ++index) {
            const ovtest::Json* pageObject = resolve(pages.items[index].At("object"));
            const ovtest::Json* annotsValue = pageObject ? pageObject->Find("/Annots") : nullptr;
            const ovtest::Json* annots = annotsValue ? resolve(*annotsValue) : nullptr;
            if (!annots || annots->kind != ovtest::Json::kArray) continue;
            GTable<GOAnnotation*>* ours = nullptr;
            GSharedObject<GOPage> page;
            try {
                page = document->GetPage(static_cast<int32_t>(index));
                ours = &page->GetAnnotations();
            } catch (GException&) {
                ++unreadable;
                continue;
            }
            ASSERT_EQ(static_cast<size_t>(ours->Count()), annots->items.size()) << path << " page " << index;
            for (size_t a = 0; a < annots->items.size(); ++a) {
                const ovtest::Json* dict = resolve(annots->items[a]);
                ASSERT_NE(dict, nullptr);
                GOAnnotation* annotation = (*ours)[static_cast<int32_t>(a)];
                const std::string where = path + " page " + std::to_string(index) + " annot " + std::to_string(a);
                const ovtest::Json* subtype = dict->Find("/Subtype");
                GBuffer our;
                annotation->GetSubtype(our);
                // Without a subtype (one corpus file has such): one of no known kind.
                EXPECT_EQ("/" + std::string(reinterpret_cast<const char*>(our.Data()), our.Length()),
                          subtype ? subtype->text : "/")
                    << where;
                if (!subtype) {
                    EXPECT_NE(dynamic_cast<GOAnnotCustom*>(annotation), nullptr) << where;
                }
                if (const ovtest::Json* rect = dict->Find("/Rect")) {
                    GRectBase<double> r;
                    annotation->GetRect(r);
                    const double sides[] = {r.left, r.bottom, r.right, r.top};
                    for (size_t s = 0; s < 4; ++s) EXPECT_NEAR(sides[s], rect->items.at(s).number, 1e-3) << where;
                }
                const ovtest::Json* flags = dict->Find("/F");
                EXPECT_EQ(annotation->GetAnnotFlags(), flags ? static_cast<int32_t>(flags->number) : 0) << where;
                const ovtest::Json* c = dict->Find("/C");
                GOColorSpec color;
                const size_t n = c && c->kind == ovtest::Json::kArray ? c->items.size() : 0;
                EXPECT_EQ(annotation->GetColor(color), n == 1 || n == 3 || n == 4) << where;
                if (n == 1 || n == 3 || n == 4) {
                    GTable<double> components;
                    color.GetValue()->AppendComponents(components);
                    for (size_t k = 0; k < n; ++k)
                        EXPECT_NEAR(components[static_cast<int32_t>(k)], c->items[k].number, 1e-4) << where;
                }
                const ovtest::Json* as = dict->Find("/AS");
                GBuffer state;
                EXPECT_EQ(annotation->GetAppearanceState(state), as != nullptr) << where;
                ++compared;
            }
        }
        delete document;
    }
    std::printf("%d corpus annotations compared, %d pages whose annotations could not be read\n", compared,
                unreadable);
    EXPECT_GT(compared, 0);
}

TEST_F(GOAnnotationTest, AnnotationsEditedOnRealFilesReadBackWithQpdf) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("annotated.pdf");
    {
        GODocument document{GPathName((corpus + "/tracemonkey_freetext.pdf").c_str())};
        GSharedObject<GOPage> page = document.GetPage(0);
        const int32_t before = page->GetAnnotationCount();
        GOAnnotText* note = new GOAnnotText(document.GetGADoc(), GRectBase<double>(10, 20, 30, 40));
        page->AddAnnotation(note);
        note->SetAnnotFlags(4);
        note->SetColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(0, 0, 1)));
        note->SetTitle(GBuffer("Reviewer"));
        if (before > 0) {
            GOAnnotation* first = page->GetAnnotation(0);
            first->SetRect(GRectBase<double>(1, 2, 3, 4));
            if (before > 1) page->RemoveAnnotation(page->GetAnnotation(1));
        }
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    std::string json;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", saved}, json), 0);
    const ovtest::Json report = ovtest::ParseJson(json);
    const ovtest::Json& objects = report.At("qpdf").items.at(1);
    const ovtest::Json& page = objects.At("obj:" + report.At("pages").items.at(0).At("object").text).At("value");
    const ovtest::Json* annotsValue = page.Find("/Annots");
    ASSERT_NE(annotsValue, nullptr);
    const ovtest::Json& annots = annotsValue->kind == ovtest::Json::kArray
                                     ? *annotsValue
                                     : objects.At("obj:" + annotsValue->text).At("value");
    const ovtest::Json& last = objects.At("obj:" + annots.items.back().text).At("value");
    EXPECT_EQ(last.At("/Subtype").text, "/Text");
    EXPECT_EQ(last.At("/F").number, 4);
    EXPECT_EQ(last.At("/C").items.size(), 3u);
    EXPECT_EQ(last.At("/C").items[2].number, 1);
    EXPECT_EQ(last.At("/Rect").items[2].number, 30);
    EXPECT_EQ(last.At("/T").text, "u:Reviewer");
    EXPECT_EQ(last.At("/P").text, report.At("pages").items.at(0).At("object").text);
    const ovtest::Json& first = objects.At("obj:" + annots.items.front().text).At("value");
    EXPECT_EQ(first.At("/Rect").items[3].number, 4);
}

// Appearances load once, in the order N, R, D, every state of every kind;
// non-stream entries are skipped; streams are set under the kind or a
// state; resources fall back to the annotation's own page.
TEST_F(GOAnnotationTest, AppearancesLoadOnceInKindOrder) {
    auto stream = [&](const char* data) {
        const GADict dict(fDoc, kGADirect);
        dict.Put(GName("Subtype"), GAName(fDoc, GBuffer("Form"), kGADirect));
        return GAStream(fDoc, dict, GBuffer(data), GTable<GAFilter>(), 0);
    };
    GOAnnotText text(fDoc, GRectBase<double>(0, 0, 10, 10));
    text.LoadAppearances();
    EXPECT_TRUE(text.AreAppearancesLoaded());
    EXPECT_EQ(text.GetAppearances().Count(), 0);

    GOAnnotText states(fDoc, GRectBase<double>(0, 0, 10, 10));
    const GAStream s1 = stream("q Q"), s2 = stream("q Q"), s3 = stream("q Q");
    states.SetAppearanceStream(s3, 'D', GBuffer("On"));
    states.SetAppearanceStream(s1, 'N', GBuffer("On"));
    states.SetAppearanceStream(s2, 'X', GBuffer("Off"));
    GADict ap;
    ASSERT_TRUE(states.GetAppearanceDict(ap));
    GADict normal;
    ap.GetDict(normal, GName("N"));
    normal.Put(GName("Broken"), GANumber(fDoc, 1, kGADirect));
    GTable<GBuffer> names;
    states.GetAppearanceStateNames(names, 'N');
    EXPECT_EQ(names.Count(), 3);
    GAStream found;
    EXPECT_FALSE(states.GetAppearanceStream(found, 'N', GBuffer("Missing")));
    EXPECT_TRUE(states.GetAppearanceStream(found, 'D', GBuffer("On")));
    EXPECT_TRUE(found.IsSameObject(s3));
    states.LoadAppearances();
    const GTable<GOAnnotationAppearance*>& loaded = states.GetAppearances();
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded[0]->GetKind(), 'N');
    EXPECT_TRUE(loaded[0]->GetState() == GBuffer("On"));
    EXPECT_EQ(loaded[1]->GetKind(), 'N');
    EXPECT_TRUE(loaded[1]->GetState() == GBuffer("Off"));
    EXPECT_EQ(loaded[2]->GetKind(), 'D');
    // Loaded once: a later change of "AP" does not change the table.
    states.SetAppearanceStream(stream("q Q"), 'R', GBuffer());
    states.LoadAppearances();
    EXPECT_EQ(states.GetAppearances().Count(), 3);
    GMatrixBase<double> m;
    loaded[0]->GetMatrix(m);
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.e, 0);

    // A stream under "N" gives way to a dictionary of one state, and back.
    GOAnnotText single(fDoc, GRectBase<double>(0, 0, 10, 10));
    single.SetAppearanceStream(s1, 'N', GBuffer());
    single.SetAppearanceStream(s2, 'N', GBuffer("On"));
    single.GetAppearanceDict(ap);
    ap.GetDict(normal, GName("N"));
    EXPECT_EQ(normal.GetCount(), 1);
    single.SetAppearanceStream(s1, 'N', GBuffer());
    GAObject direct;
    ap.Get(direct, GName("N"));
    EXPECT_EQ(direct.GetType(), kGAStream);

    // Resources: the stream's own, then the annotation's page's.
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GOAnnotText* placed = new GOAnnotText(fDoc, GRectBase<double>(0, 0, 10, 10));
    page->AddAnnotation(placed);
    placed->SetAppearanceStream(stream("q Q"), 'N', GBuffer());
    placed->LoadAppearances();
    ASSERT_EQ(placed->GetAppearances().Count(), 1);
    GOResourceManager* manager = placed->GetAppearances()[0]->GetResourceManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetParent(), page->GetResourceManager());
    // Released with the page's caches, parent first.
    page->ReleaseCaches();
}

// Subtype keys: icon defaults, line and endings read as far as they go,
// quad points and ink strokes, contents read three ways.
TEST_F(GOAnnotationTest, SubtypeKeysReadAsFarAsTheyGo) {
    GOAnnotText text(Annot("Text"));
    GBuffer icon;
    EXPECT_FALSE(text.GetIconName(icon));
    EXPECT_TRUE(icon == GBuffer("Note"));
    EXPECT_FALSE(GOAnnotFileAttachment(Annot("FileAttachment")).GetIconName(icon));
    EXPECT_TRUE(icon == GBuffer("PushPin"));
    EXPECT_FALSE(GOAnnotSound(Annot("Sound")).GetIconName(icon));
    EXPECT_TRUE(icon == GBuffer("Speaker"));
    GOAnnotStamp stamp(Annot("Stamp"));
    EXPECT_FALSE(stamp.GetIconName(icon));
    EXPECT_TRUE(icon == GBuffer("Draft"));
    stamp.SetIconName(GBuffer("Approved"));
    EXPECT_TRUE(stamp.GetIconName(icon));
    EXPECT_TRUE(icon == GBuffer("Approved"));
    EXPECT_FALSE(text.IsOpen());
    text.SetOpen(true);
    EXPECT_TRUE(text.IsOpen());

    GOAnnotLine line(Annot("Line"));
    line.GetDict().Put(GName("L"), Numbers({10, 20, 30}));
    GPointBase<double> start, end;
    line.GetLine(start, end);
    EXPECT_TRUE(start.x == 10 && start.y == 20 && end.x == 30 && end.y == 0);
    const GAArray one(fDoc, kGADirect);
    one.Append(GAName(fDoc, GBuffer("Square"), kGADirect));
    line.GetDict().Put(GName("LE"), one);
    GBuffer beginning, ending;
    EXPECT_FALSE(line.GetLineEndings(beginning, ending));
    EXPECT_TRUE(beginning == GBuffer("Square") && ending == GBuffer("None"));
    GOAnnotTestRecorder recorder;
    line.SetLine(GPointBase<double>(1, 2), GPointBase<double>(3, 4));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"312:L", "313:L"}));

    GOAnnotMarkup markup(Annot("Highlight"));
    markup.GetDict().Put(GName("QuadPoints"), Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    GTable<GPointBase<double>> quads;
    markup.GetQuadPoints(quads);
    EXPECT_EQ(quads.Count(), 4);

    GOAnnotInk ink(Annot("Ink"));
    const GAArray strokes(fDoc, kGADirect);
    strokes.Append(Numbers({0, 0, 10, 10, 20, 0}));
    strokes.Append(Numbers({5, 5}));
    ink.GetDict().Put(GName("InkList"), strokes);
    GTable<GPathBuffer> paths;
    ink.GetInkList(paths);
    ASSERT_EQ(paths.Count(), 2);
    EXPECT_EQ(paths[0].Length(), 3 * 17);
    EXPECT_EQ(paths[1].Length(), 17);
    const GAArray broken(fDoc, kGADirect);
    broken.Append(Numbers({1, 2, 3, 4}));
    broken.Append(GANumber(fDoc, 7, kGADirect));
    ink.GetDict().Put(GName("InkList"), broken);
    ink.GetInkList(paths);
    EXPECT_EQ(paths.Count(), 1);
    // A stroke without a whole first point ends the read as well.
    const GAArray empty(fDoc, kGADirect);
    empty.Append(Numbers({1, 2, 3, 4}));
    empty.Append(Numbers({}));
    empty.Append(Numbers({5, 6}));
    ink.GetDict().Put(GName("InkList"), empty);
    ink.GetInkList(paths);
    EXPECT_EQ(paths.Count(), 1);

    // "Contents" a number: form A false, form C raises.
    GOAnnotScreen screen(Annot("Screen"));
    GOAnnotLink link(Annot("Link"));
    for (GOAnnotation* a : {static_cast<GOAnnotation*>(&screen), static_cast<GOAnnotation*>(&link)})
        a->GetDict().Put(GName("Contents"), GANumber(fDoc, 3, kGADirect));
    GString contents;
    EXPECT_FALSE(screen.GetContents(contents));
    EXPECT_THROW(link.GetContents(contents), GAExWrongObjectType);
    text.SetContents(GString("hello"));
    text.GetContents(contents);
    EXPECT_TRUE(contents == GString("hello"));
}

// The link's highlight and the kind of its action; free text's appearance
// string and quadding; vertices read as far as they go, intents, endings and
// the polyline's interior colour; a movie's activation.
TEST_F(GOAnnotationTest, MoreSubtypeKeysReadAndWrite) {
    GOAnnotLink link(Annot("Link"));
    GBuffer mode;
    EXPECT_FALSE(link.GetHighlightMode(mode));
    EXPECT_TRUE(mode == GBuffer("I"));
    link.SetHighlightMode(GBuffer("P"));
    EXPECT_TRUE(link.GetHighlightMode(mode));
    EXPECT_TRUE(mode == GBuffer("P"));
    EXPECT_EQ(link.GetExternalActionKind(), 0);
    const struct {
        const char* kind;  // null: no "S"
        int32_t expected;
    } actions[] = {{"GoToR", 1}, {"Launch", 2}, {"URI", 4}, {"JavaScript", 0}, {"GoTo", 0}, {nullptr, 0}};
    for (const auto& row : actions) {
        const GADict action(fDoc, kGADirect);
        if (row.kind) action.Put(GName("S"), GAName(fDoc, GBuffer(row.kind), kGADirect));
        link.GetDict().Put(GName("A"), action);
        EXPECT_EQ(link.GetExternalActionKind(), row.expected) << (row.kind ? row.kind : "none");
    }
    const GADict numbered(fDoc, kGADirect);
    numbered.Put(GName("S"), GANumber(fDoc, 1, kGADirect));
    link.GetDict().Put(GName("A"), numbered);
    EXPECT_THROW(link.GetExternalActionKind(), GAExWrongObjectType);

    GOAnnotFreeText free(Annot("FreeText"));
    GBuffer da("old");
    free.GetDefaultAppearance(da);
    EXPECT_EQ(da.Length(), 0);
    free.GetDict().Put(GName("DA"), GANumber(fDoc, 1, kGADirect));
    free.GetDefaultAppearance(da);
    EXPECT_EQ(da.Length(), 0);
    free.SetDefaultAppearance(GBuffer("/Helv 12 Tf 0 g"));
    free.GetDefaultAppearance(da);
    EXPECT_TRUE(da == GBuffer("/Helv 12 Tf 0 g"));
    EXPECT_EQ(free.GetQuadding(), 0);
    free.GetDict().Put(GName("Q"), GANumber(fDoc, 2.7, kGADirect));
    EXPECT_EQ(free.GetQuadding(), 2);
    free.SetQuadding(1);
    EXPECT_EQ(Number(free.GetDict(), "Q"), 1);
    free.GetDict().Put(GName("Q"), GAName(fDoc, GBuffer("Left"), kGADirect));
    EXPECT_THROW(free.GetQuadding(), GAExWrongObjectType);

    // Vertices: n/2 points, those past a failure (0, 0).
    GOAnnotPolygon polygon(Annot("Polygon"));
    GOAnnotPolyLine polyline(Annot("PolyLine"));
    // A number, then a name where a number belongs.
    auto partly = [&] {
        const GAArray array = Numbers({1, 2, 3});
        array.Append(GAName(fDoc, GBuffer("x"), kGADirect));
        array.Append(GANumber(fDoc, 5, kGADirect));
        array.Append(GANumber(fDoc, 6, kGADirect));
        return array;
    };
    const struct {
        std::function<GAArray()> vertices;
        std::vector<double> expected;  // x, y, ...
    } vertexRows[] = {{[&] { return Numbers({1, 2, 3, 4, 5}); }, {1, 2, 3, 4}},
                      {partly, {1, 2, 0, 0, 0, 0}},
                      {[&] { return Numbers({}); }, {}}};
    for (const auto& row : vertexRows) {
        polygon.GetDict().Put(GName("Vertices"), row.vertices());
        polyline.GetDict().Put(GName("Vertices"), row.vertices());
        GTable<GPointBase<double>> points;
        points.Append(GPointBase<double>(9, 9));
        polygon.GetVertices(points);
        GTable<GPointBase<double>> linePoints;
        polyline.GetVertices(linePoints);
        ASSERT_EQ(points.Count() * 2, static_cast<int32_t>(row.expected.size()));
        ASSERT_EQ(linePoints.Count(), points.Count());
        for (int32_t i = 0; i < points.Count(); ++i) {
            EXPECT_EQ(points[i].x, row.expected[2 * i]);
            EXPECT_EQ(points[i].y, row.expected[2 * i + 1]);
            EXPECT_EQ(linePoints[i].x, points[i].x);
        }
    }
    GTable<GPointBase<double>> square;
    for (double v : {0.0, 10.0}) square.Append(GPointBase<double>(v, v + 1));
    polygon.SetVertices(square);
    GAArray written;
    polygon.GetDict().GetArray(written, GName("Vertices"));
    ASSERT_EQ(written.GetCount(), 4);
    GANumber last;
    written.GetNumber(last, 3);
    EXPECT_EQ(last.GetValue(), 11);

    GBuffer intent;
    EXPECT_FALSE(polygon.GetIntent(intent));
    EXPECT_TRUE(intent == GBuffer("Polygon"));
    polygon.GetDict().Put(GName("IT"), GANumber(fDoc, 3, kGADirect));
    EXPECT_FALSE(polygon.GetIntent(intent));
    EXPECT_TRUE(intent == GBuffer("Polygon"));
    polygon.SetIntent(GBuffer("PolygonCloud"));
    EXPECT_TRUE(polygon.GetIntent(intent));
    EXPECT_TRUE(intent == GBuffer("PolygonCloud"));

    GBuffer beginning, ending;
    EXPECT_FALSE(polyline.GetLineEndings(beginning, ending));
    EXPECT_TRUE(beginning == GBuffer("None") && ending == GBuffer("None"));
    polyline.SetLineEndings(GBuffer("OpenArrow"), GBuffer("Circle"));
    EXPECT_TRUE(polyline.GetLineEndings(beginning, ending));
    EXPECT_TRUE(beginning == GBuffer("OpenArrow") && ending == GBuffer("Circle"));

    // The polyline's interior colour: three numbers or nothing, untouched
    // on failure, written without a signal.
    GORGBValue rgb(0.5, 0.5, 0.5);
    EXPECT_FALSE(polyline.GetInteriorColor(rgb));
    polyline.GetDict().Put(GName("IC"), Numbers({1, 0}));
    EXPECT_FALSE(polyline.GetInteriorColor(rgb));
    double r, g, b;
    rgb.Get(r, g, b);
    EXPECT_TRUE(r == 0.5 && g == 0.5 && b == 0.5);
    polyline.GetDict().Put(GName("IC"), Numbers({1, 0, 0.25, 7}));
    EXPECT_TRUE(polyline.GetInteriorColor(rgb));
    rgb.Get(r, g, b);
    EXPECT_TRUE(r == 1 && g == 0 && b == 0.25);
    GOAnnotTestRecorder recorder;
    polyline.SetInteriorColor(GORGBValue(0, 1, 0));
    EXPECT_TRUE(recorder.log.empty());
    polyline.GetDict().GetArray(written, GName("IC"));
    EXPECT_EQ(written.GetCount(), 3);

    GOAnnotMovie movie(Annot("Movie"));
    EXPECT_TRUE(movie.GetPlayOnActivation());
    movie.GetDict().Put(GName("A"), GADict(fDoc, kGADirect));
    EXPECT_TRUE(movie.GetPlayOnActivation());
    movie.SetPlayOnActivation(false);
    GAObject activation;
    movie.GetDict().Get(activation, GName("A"));
    EXPECT_EQ(activation.GetType(), kGABool);
    EXPECT_FALSE(movie.GetPlayOnActivation());
}

// A widget's field: looked up once; joined as a kid (the field's "Kids"
// made indirect when it has none) or merged into the field's dictionary.
TEST_F(GOAnnotationTest, WidgetsJoinTheirFields) {
    GOAnnotWidget widget(fDoc, GRectBase<double>(0, 0, 10, 10));
    GBuffer mode;
    EXPECT_FALSE(widget.GetHighlightMode(mode));
    EXPECT_TRUE(mode == GBuffer("I"));
    EXPECT_FALSE(widget.GetField());
    // Made a root field afterwards: the widget does not ask again, a new
    // object over the same dictionary finds it.
    widget.GetDict().Put(GName("FT"), GAName(fDoc, GBuffer("Btn"), kGADirect));
    widget.GetDict().Put(GName("T"), GAString(fDoc, GBuffer("check"), kGADirect));
    GOInteractiveFormManager::AddRootField(fDoc, widget.GetDict());
    EXPECT_FALSE(widget.GetField());
    GOAnnotWidget again(widget.GetDict());
    GSharedObject<GOInteractiveFormField> found = again.GetField();
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->GetDictionary().IsSameObject(widget.GetDict()));

    GSharedObject<GOInteractiveFormField> field(new GOInteractiveFormField(fDoc, GBuffer("Tx"), GString("name")));
    const GADict fieldDict = field->GetDictionary();
    ASSERT_FALSE(fieldDict.Has(GName("Kids")));
    GOAnnotWidget first(fDoc, GRectBase<double>(0, 0, 10, 10));
    GOAnnotWidget second(fDoc, GRectBase<double>(0, 20, 10, 30));
    first.SetField(field.Get(), false);
    second.SetField(field.Get(), false);
    EXPECT_EQ(first.GetField(), field);
    GAObject kidsObject;
    fieldDict.Get(kidsObject, GName("Kids"));
    ASSERT_EQ(kidsObject.GetType(), kGAArray);
    EXPECT_TRUE(kidsObject.IsIndirect());
    const GAArray kids(kidsObject);
    ASSERT_EQ(kids.GetCount(), 2);
    GAObject kid;
    kids.Get(kid, 0);
    EXPECT_TRUE(kid.IsSameObject(first.GetDict()));
    kids.Get(kid, 1);
    EXPECT_TRUE(kid.IsSameObject(second.GetDict()));
    GAObject parent;
    second.GetDict().Get(parent, GName("Parent"));
    EXPECT_TRUE(parent.IsSameObject(fieldDict));

    // Merged: the widget's entries go into the field, whose dictionary the
    // widget then uses; an indirect value stays the same object.
    GSharedObject<GOInteractiveFormField> merged(new GOInteractiveFormField(fDoc, GBuffer("Tx"), GString("m")));
    GOAnnotWidget joined(fDoc, GRectBase<double>(1, 2, 3, 4));
    const GADict shared(fDoc, kGAIndirect);
    joined.GetDict().Put(GName("AP"), shared);
    const GADict old = joined.GetDict();
    joined.SetField(merged.Get(), true);
    EXPECT_TRUE(joined.GetDict().IsSameObject(merged->GetDictionary()));
    EXPECT_FALSE(joined.GetDict().IsSameObject(old));
    GBuffer subtype;
    joined.GetSubtype(subtype);
    EXPECT_TRUE(subtype == GBuffer("Widget"));
    GRectBase<double> rect;
    joined.GetRect(rect);
    EXPECT_TRUE(rect.left == 1 && rect.top == 4);
    EXPECT_TRUE(joined.GetDict().Has(GName("MK")));
    GAObject ap;
    joined.GetDict().Get(ap, GName("AP"));
    EXPECT_TRUE(ap.IsSameObject(shared));
    GAObject title;
    joined.GetDict().Get(title, GName("T"));
    EXPECT_EQ(title.GetType(), kGAString);
}

// An appearance's content is parsed only for a walk that wants it, and is
// placed by its matrix, then by the map of the box that makes of its BBox
// onto the annotation's Rect.
TEST_F(GOAnnotationTest, AppearanceContentIsPlacedAtItsAnnotation) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GOAnnotText* text = new GOAnnotText(fDoc, GRectBase<double>(100, 200, 150, 250));
    page->AddAnnotation(text);
    const GAStream stream = FormStream("0 0 m 10 10 l S");
    GADict dict;
    stream.GetDict(dict);
    dict.Put(GName("Matrix"), Numbers({2, 0, 0, 2, 5, 5}));
    text->SetAppearanceStream(stream, 'N', GBuffer());

    GOAnnotTestWalker passing({GOAnnotation::kKind});
    text->Accept(passing);
    ASSERT_EQ(text->GetAppearances().Count(), 1);
    GOAnnotationAppearance* appearance = text->GetAppearances()[0];
    EXPECT_FALSE(appearance->HasContent());
    EXPECT_TRUE(passing.starts.empty());
    EXPECT_NE(std::find(passing.log.begin(), passing.log.end(), "VisitAnnotation"), passing.log.end());

    GOAnnotTestWalker walker({GOAnnotation::kKind, GOAppearanceContent::kKind});
    text->Accept(walker);
    ASSERT_TRUE(appearance->HasContent());
    EXPECT_TRUE(appearance->GetContent()->IsLoaded());
    EXPECT_EQ(appearance->GetContent()->GetCount(), 1);
    EXPECT_TRUE(appearance->GetContent()->GetTypeSet().Intersects(GOTypeSet(83)));
    ASSERT_EQ(walker.starts.size(), 1u);
    // The BBox [0 0 20 20] becomes [5 5 45 45] by the matrix, which the
    // Rect [100 200 150 250] takes scaled by 1.25: (0, 0) -> (100, 200),
    // (1, 1) -> (102.5, 202.5).
    EXPECT_EQ(walker.starts[0], (std::vector<double>{100, 200, 102.5, 202.5}));
    // Outside the walk the context is back at its bottom.
    EXPECT_EQ(GOContext::AnnotationStack().Count(), 1);
}

// An appearance that paints itself, directly or through a form that paints
// it, is not entered again.
TEST_F(GOAnnotationTest, AnAppearanceThatPaintsItselfIsEnteredOnce) {
    const struct {
        bool throughForm;
        size_t contents;  // contents begun in one walk
    } rows[] = {{false, 1}, {true, 2}};
    for (const auto& row : rows) {
        GOAnnotText text(fDoc, GRectBase<double>(0, 0, 20, 20));
        const GAStream appearanceStream = FormStream("0 0 m 10 10 l S");
        text.SetAppearanceStream(appearanceStream, 'N', GBuffer());
        text.LoadAppearances();
        GOAppearanceContent* content = text.GetAppearances()[0]->GetContent();
        GOForm* self = new GOForm(GOXObjectResource::FromStream(appearanceStream));
        if (row.throughForm) {
            GOForm* other = new GOForm(GOXObjectResource::FromStream(FormStream("0 0 m 5 5 l S")));
            other->GetContent()->Append(self);
            content->Append(other);
        } else {
            content->Append(self);
        }
        GOAnnotTestWalker walker({GOAnnotation::kKind, GOAppearanceContent::kKind, 7, 28});
        text.Accept(walker);
        EXPECT_EQ(walker.starts.size(), row.contents) << row.throughForm;
        EXPECT_EQ(GOContentEntryGuard::Depth(), 0);
    }
}

// Regeneration: only a made, changed and loaded content with a writer; the
// new stream keeps the old dictionary's entries, gets its own resources
// with the old categories, Flate data and a LastModified date; the
// annotation stores it under its kind and state and announces "AP".
TEST_F(GOAnnotationTest, ChangedAppearancesAreWrittenBack) {
    GOAnnotText text(fDoc, GRectBase<double>(0, 0, 20, 20));
    const GAStream on = FormStream("0 0 m 20 20 l S");
    const GAStream off = FormStream("0 0 m 20 0 l S");
    GADict onDict;
    on.GetDict(onDict);
    onDict.Put(GName("Matrix"), Numbers({1, 0, 0, 1, 3, 4}));
    const GADict resources(fDoc, kGADirect);
    const GADict states(fDoc, kGADirect);
    const GADict gs(fDoc, kGADirect);
    gs.Put(GName("CA"), GANumber(fDoc, 0.5, kGADirect));
    states.Put(GName("G1"), gs);
    resources.Put(GName("ExtGState"), states);
    resources.Put(GName("ProcSet"), GAArray(fDoc, kGADirect));
    onDict.Put(GName("Resources"), resources);
    text.SetAppearanceStream(on, 'N', GBuffer("On"));
    text.SetAppearanceStream(off, 'N', GBuffer("Off"));
    text.LoadAppearances();
    ASSERT_EQ(text.GetAppearances().Count(), 2);
    GOAnnotationAppearance* first = text.GetAppearances()[0];
    GOAnnotationAppearance* second = text.GetAppearances()[1];

    GOAnnotTestRecorder recorder;
    EXPECT_FALSE(first->Regenerate(true));  // no content made
    GOAppearanceContent* content = first->GetContent();
    EXPECT_FALSE(first->Regenerate(true));  // not changed
    content->MarkModified();
    {
        GOAnnotTestWriterScope none(nullptr);
        EXPECT_FALSE(first->Regenerate(true));  // no writer
    }
    GOAnnotTestWriterScope writerScope(GOAnnotTestWriter);
    content->SetLoaded(false);
    EXPECT_FALSE(first->Regenerate(true));  // not completely read
    content->SetLoaded(true);
    // The other one is changed too, but holds elements the parser passed
    // over, which writing would lose: it stays as it was.
    GOAppearanceContent* partial = second->GetContent();
    partial->MarkModified();
    partial->AddProblemCode(GOContentParser::kProblemElementSkipped);
    EXPECT_FALSE(second->Regenerate(true));
    EXPECT_TRUE(recorder.log.empty());

    text.UpdateAppearances();
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"312:AP", "313:AP"}));
    EXPECT_FALSE(content->IsModified());
    const GAStream written = first->GetStream();
    EXPECT_FALSE(written.IsSameObject(on));
    GAStream stored;
    ASSERT_TRUE(text.GetAppearanceStream(stored, 'N', GBuffer("On")));
    EXPECT_TRUE(stored.IsSameObject(written));
    ASSERT_TRUE(text.GetAppearanceStream(stored, 'N', GBuffer("Off")));
    EXPECT_TRUE(stored.IsSameObject(off));

    GADict dict;
    written.GetDict(dict);
    GAName filter;
    dict.GetName(filter, GName("Filter"));
    EXPECT_TRUE(filter.Equals("FlateDecode"));
    GBuffer data;
    written.GetData(data);
    EXPECT_TRUE(data == GBuffer("0 0 m 10 10 l S\n"));
    GAArray matrix;
    dict.GetArray(matrix, GName("Matrix"));
    EXPECT_EQ(matrix.GetCount(), 6);
    EXPECT_TRUE(dict.Has(GName("BBox")));
    GAObject newResources;
    dict.Get(newResources, GName("Resources"));
    ASSERT_EQ(newResources.GetType(), kGADict);
    EXPECT_TRUE(newResources.IsIndirect());
    EXPECT_FALSE(newResources.IsSameObject(resources));
    EXPECT_TRUE(GADict(newResources).Has(GName("ExtGState")));
    EXPECT_FALSE(GADict(newResources).Has(GName("ProcSet")));
    GAString modified;
    dict.GetString(modified, GName("LastModified"));
    GBuffer date;
    modified.GetBytes(date);
    ASSERT_GE(date.Length(), 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(date.Data()), 2), "D:");
    // The old stream is left as it was.
    GADict oldDict;
    on.GetDict(oldDict);
    EXPECT_FALSE(oldDict.Has(GName("LastModified")));

    // Nothing changed since: nothing written, nothing announced.
    recorder.log.clear();
    text.UpdateAppearances();
    EXPECT_TRUE(recorder.log.empty());
    // Appearances never loaded are never written.
    GOAnnotText unloaded(fDoc, GRectBase<double>(0, 0, 1, 1));
    unloaded.UpdateAppearances();
    EXPECT_FALSE(unloaded.AreAppearancesLoaded());
}

// Appearances of real files written back: every appearance stream of the
// corpus that parses completely is marked changed and regenerated through
// the annotation; the saved file passes qpdf's check and pdftoppm renders
// each page that holds such an appearance as it renders the original.
TEST_F(GOAnnotationTest, RegeneratedAppearancesRenderAsTheOriginals) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    ovtest::ScratchDir scratch;
    int32_t regenerated = 0;
    int32_t pagesCompared = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string saved = scratch.File("regenerated.pdf");
        std::set<int32_t> pages;
        int32_t marked = 0;
        bool refused = false;
        try {
            GODocument document{GPathName(path.c_str())};
            // The pages the tree really holds, whatever its counts say.
            GADict catalog;
            document.GetGADoc().GetCatalog(catalog);
            GAObject root;
            catalog.Get(root, GName("Pages"));
            std::vector<GADict> dicts;
            std::set<const void*> seen;
            if (root.GetType() == kGADict) golexertest::CorpusPages(GADict(root), seen, dicts, 0);
            const int32_t count = std::min(document.GetPageCount(), static_cast<int32_t>(dicts.size()));
            for (int32_t index = 0; index < count; ++index) {
                if (!dicts[static_cast<size_t>(index)].Has(GName("Annots"))) continue;
                GSharedObject<GOPage> page;
                int32_t onPage = 0;
                try {
                    page = document.GetPage(index);
                    onPage = GOAnnotRenderMarkPage(*page);
                } catch (GException&) {
                    continue;
                }
                if (onPage == 0) continue;
                GTable<GOAnnotation*>& annotations = page->GetAnnotations();
                try {
                    for (int32_t a = 0; a < annotations.Count(); ++a) annotations[a]->UpdateAppearances();
                } catch (GException& e) {
                    // A document that does not allow changing annotations.
                    if (e.GetID() != 1122101) throw;
                    refused = true;
                    break;
                }
                pages.insert(index);
                marked += onPage;
            }
            if (refused || pages.empty()) continue;
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        } catch (GException& e) {
            ADD_FAILURE() << path << ": exception " << e.GetID();
            continue;
        }
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0) << path;
        for (int32_t index : pages) {
            gorendertest::Pnm before, after;
            std::string messages;
            if (!gorendertest::RenderPage(path, index + 1, scratch.File("before"), before, &messages)) continue;
            if (gorendertest::RenderingVaries(messages)) continue;
            if (!gorendertest::RenderPage(saved, index + 1, scratch.File("after"), after)) {
                ADD_FAILURE() << path << " page " << index << ": the saved page does not render";
                continue;
            }
            EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0) << path << " page " << index;
            ++pagesCompared;
        }
        regenerated += marked;
    }
    std::printf("%d appearances regenerated, %d pages compared\n", regenerated, pagesCompared);
    EXPECT_GT(regenerated, 0);
}

// Writing a page writes back the changed appearances of its loaded
// annotations through the content generator, also when the page's own
// content is not written.
TEST_F(GOAnnotationTest, WritingAPageWritesItsAppearances) {
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    GOAnnotText* text = new GOAnnotText(fDoc, GRectBase<double>(10, 10, 30, 30));
    page->AddAnnotation(text);
    const GAStream original = FormStream("1 0 0 RG 0 0 m 10 10 l S");
    text->SetAppearanceStream(original, 'N', GBuffer());
    ASSERT_EQ(page->GetAnnotations().Count(), 1);
    text->LoadAppearances();
    GOAppearanceContent* content = text->GetAppearances()[0]->GetContent();
    ASSERT_TRUE(content->IsLoaded());
    ASSERT_EQ(content->GetCount(), 1);
    EXPECT_FALSE(page->WriteContent(true));  // nothing changed: nothing written
    GAStream stored;
    ASSERT_TRUE(text->GetAppearanceStream(stored, 'N', GBuffer()));
    EXPECT_TRUE(stored.IsSameObject(original));

    content->MarkModified();
    EXPECT_FALSE(page->WriteContent(true));  // the page's own content was not changed
    ASSERT_TRUE(text->GetAppearanceStream(stored, 'N', GBuffer()));
    EXPECT_FALSE(stored.IsSameObject(original));
    EXPECT_FALSE(content->IsModified());
    // The written stream reads back as the same path.
    GOAnnotationAppearance reread(stored, 'N', GBuffer(), nullptr);
    EXPECT_TRUE(reread.GetContent()->IsLoaded());
    EXPECT_EQ(reread.GetContent()->GetCount(), 1);
    GBuffer data;
    stored.GetData(data);
    const std::string bytes(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Length()));
    EXPECT_NE(bytes.find("RG"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(" l"), std::string::npos) << bytes;
}

// An appearance lands on its Rect whatever its Matrix and BBox: the box the
// Matrix makes of the BBox is mapped onto the Rect; a box of no size on a
// side is only moved there.
TEST_F(GOAnnotationTest, AppearancesArePlacedOntoTheirRect) {
    const struct {
        const char* name;
        std::vector<double> bbox, matrix, rect;
        double x, y;  // where the appearance's (1, 2) lands
    } cases[] = {
        {"box and Rect of one size", {0, 0, 20, 10}, {1, 0, 0, 1, 0, 0}, {100, 100, 120, 110}, 101, 102},
        {"box scaled onto the Rect", {0, 0, 20, 10}, {1, 0, 0, 1, 0, 0}, {100, 100, 140, 130}, 102, 106},
        {"box away from the origin", {10, 10, 30, 20}, {1, 0, 0, 1, 0, 0}, {100, 100, 120, 110}, 91, 92},
        {"turned by the Matrix", {0, 0, 20, 10}, {0, 1, -1, 0, 0, 0}, {100, 100, 110, 120}, 108, 101},
        {"box of no size", {5, 5, 5, 5}, {1, 0, 0, 1, 0, 0}, {100, 100, 120, 110}, 96, 97},
        {"Rect given upside down", {0, 0, 20, 10}, {1, 0, 0, 1, 0, 0}, {120, 110, 100, 100}, 101, 102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GADict dict(fDoc, kGADirect);
        for (const auto& [key, values] : {std::make_pair("BBox", c.bbox), std::make_pair("Matrix", c.matrix)}) {
            const GAArray array(fDoc, kGADirect);
            for (double v : values) array.Append(GANumber(fDoc, v, kGADirect));
            dict.Put(GName(key), array);
        }
        const GOAnnotationAppearance appearance(GAStream(fDoc, dict, GBuffer(""), GTable<GAFilter>(), 0), 'N',
                                                GBuffer(), nullptr);
        GMatrixBase<double> m;
        appearance.GetPlacement(GRectBase<double>(c.rect[0], c.rect[1], c.rect[2], c.rect[3]), m);
        EXPECT_NEAR(m.a * 1 + m.c * 2 + m.e, c.x, 1e-9);
        EXPECT_NEAR(m.b * 1 + m.d * 2 + m.f, c.y, 1e-9);
    }
}
