// The page writes of the native implementation: boxes, rotation and the
// annotation list in the page dictionary, on a page tree made in memory and
// on real files saved and read back by qpdf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GONativeBookmarkImp.h"
#include "GONativeDigitalSignatureSupportImp.h"
#include "GONativeDocumentImp.h"
#include "GONativeOCConfigDictImp.h"
#include "GONativeOCGroupImp.h"
#include "GONativeOCPropertiesImp.h"
#include "GONativeObjectImpFactory.h"
#include "GONativePageImp.h"
#include "GONativeSignatureFieldImp.h"
#include "GONativeXMPMetadataImp.h"
#include "GOPage.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"
#include "ObjectModelTestSupport.h"

namespace {

// The constructor takes left, bottom, right, top, the order in which a PDF box array stores its
// numbers. Tests can therefore compare the arguments with the written array one by one.
typedef GRectBase<double> GOPITRect;
typedef omtest::Concrete<GODocument> GOPITDocument;
typedef omtest::Concrete<GOPage> GOPITPage;
typedef omtest::Concrete<GOAnnotation> GOPITAnnotation;

// Builds a box as a direct array of direct numbers and leaves the corners as passed, with no
// sorting. The const handle does not protect the array: Append changes the object it refers to.
GAArray GOPITBox(const GADoc& doc, double l, double b, double r, double t) {
    const GAArray array(doc, kGADirect);
    for (double v : {l, b, r, t}) array.Append(GANumber(doc, v, kGADirect));
    return array;
}

// The four numbers of an array entry, or none when the entry is no array.
std::vector<double> GOPITNumbers(const GADict& dict, const char* key) {
    std::vector<double> out;
    GAObject value;
    dict.Get(value, GName(key));
    // A missing or wrongly typed entry gives an empty vector, which can never equal the four
    // expected numbers, so the comparison in the test fails cleanly.
    if (value.GetType() != kGAArray) return out;
    const GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GANumber n;
        array.GetNumber(n, i);
        out.push_back(n.GetValue());
    }
    return out;
}

// The rotation stored in the dictionary itself, or -1 without one.
double GOPITOwnRotate(const GADict& dict) {
    GAObject value;
    dict.Get(value, GName("Rotate"));
    // Only this dictionary is looked at, never its parent, so an inherited angle also reads as -1.
    // The value cannot be mistaken for a written one, because the angles expected from SetRotate
    // lie between 0 and 359.
    return value.GetType() == kGANumber ? GANumber(value).GetValue() : -1;
}

}  // namespace

// Gives each test a fresh two-level page tree in memory. Tests change fRoot and fPageDict directly
// and then call the page; both work on the same dictionaries, so a change on one side is seen at
// once on the other.
class GONativePageImpTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A failure here leaves SetUp at once and gtest skips the test body but still runs
        // TearDown. That is why the pointers start as null and the document is closed only when
        // valid.
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
        // Catalog -> Pages (MediaBox, CropBox, Rotate 90) -> one page with its
        // own crop box.
        GADict catalog;
        fDoc.GetCatalog(catalog);
        // Root and page refer to each other through Kids and Parent. Such a loop needs indirect
        // objects, since a direct object would have to contain itself.
        fRoot = GADict(fDoc, kGAIndirect);
        fRoot.Put(GName("Type"), GAName(fDoc, GBuffer("Pages"), kGADirect));
        fRoot.Put(GName("MediaBox"), GOPITBox(fDoc, 0, 0, 612, 792));
        fRoot.Put(GName("CropBox"), GOPITBox(fDoc, 10, 10, 600, 780));
        fRoot.Put(GName("Rotate"), GANumber(fDoc, 90, kGADirect));
        fPageDict = GADict(fDoc, kGAIndirect);
        fPageDict.Put(GName("Type"), GAName(fDoc, GBuffer("Page"), kGADirect));
        fPageDict.Put(GName("Parent"), fRoot);
        // The numbers differ from the root's crop box, so a test can tell which one is in force.
        // The page has no MediaBox or Rotate of its own; both reach it only through Parent.
        fPageDict.Put(GName("CropBox"), GOPITBox(fDoc, 20, 20, 500, 700));
        const GAArray kids(fDoc, kGADirect);
        kids.Append(fPageDict);
        fRoot.Put(GName("Kids"), kids);
        fRoot.Put(GName("Count"), GANumber(fDoc, 1, kGADirect));
        catalog.Put(GName("Pages"), fRoot);
        fDocument = new GOPITDocument(fDoc, false);
        fPage = new GOPITPage(fDocument, fPageDict, 0);
    }
    void TearDown() override {
        // The order reverses SetUp: the page was built on the document and goes first. The handles
        // are then emptied before GOTerminate, so none of them still refers to the closed document
        // at shutdown.
        delete fPage;
        delete fDocument;
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
        fRoot = GADict();
        fPageDict = GADict();
        GOTerminate();
        // The tests share one process, so default hooks are put back to keep this test's setup out
        // of the next one.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GOPageImp& Imp() { return *fPage->GetImp(); }

    GADoc fDoc;
    GADict fRoot;
    GADict fPageDict;
    GODocument* fDocument = nullptr;
    GOPage* fPage = nullptr;
};

// GetImp() hands out the base type. This cast proves that the fixture's page runs on the native
// class, which the other tests rely on when they call Imp().
TEST_F(GONativePageImpTest, TheFactoryMakesTheNativePageImplementation) {
    ASSERT_NE(dynamic_cast<GONativePageImp*>(fPage->GetImp()), nullptr);
}

TEST_F(GONativePageImpTest, MakesOwnedImplementationsAndSharesTheSignatureSupport) {
    GONativeObjectImpFactory factory;
    const GAutoPtr<GOPageImp> page = factory.MakePageImp(nullptr);
    const GAutoPtr<GODocumentImp> document = factory.MakeDocumentImp(nullptr);
    const GAutoPtr<GOBookmarkImp> bookmark = factory.MakeBookmarkImp(nullptr);
    const GAutoPtr<GOOCGroupImp> group = factory.MakeOCGroupImp(nullptr);
    const GAutoPtr<GOOCPropertiesImp> properties = factory.MakeOCPropertiesImp(nullptr);
    const GAutoPtr<GOOCConfigDictImp> config = factory.MakeOCConfigDictImp(nullptr);
    const GAutoPtr<GOSignatureFieldImp> field = factory.MakeSignatureFieldImp(nullptr);
    const GAutoPtr<GOXMPMetadataImp> metadata = factory.MakeXMPMetadataImp(nullptr);
    // Each Make call must hand over ownership, so the GAutoPtr deletes the object at the end of
    // the test. The signature support below is held as a plain pointer and is not deleted here.
    EXPECT_TRUE(page.Owns() && document.Owns() && bookmark.Owns() && group.Owns() && properties.Owns() &&
                config.Owns() && field.Owns() && metadata.Owns());
    EXPECT_NE(dynamic_cast<GONativePageImp*>(page.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeDocumentImp*>(document.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeBookmarkImp*>(bookmark.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeOCGroupImp*>(group.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeOCPropertiesImp*>(properties.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeOCConfigDictImp*>(config.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeSignatureFieldImp*>(field.Get()), nullptr);
    EXPECT_NE(dynamic_cast<GONativeXMPMetadataImp*>(metadata.Get()), nullptr);
    GODigitalSignatureSupportImp* support = factory.GetDigitalSignatureSupport();
    ASSERT_NE(dynamic_cast<GONativeDigitalSignatureSupportImp*>(support), nullptr);
    // A second call has to return the same pointer; a new object per call would break the sharing.
    EXPECT_EQ(factory.GetDigitalSignatureSupport(), support);
}

TEST_F(GONativePageImpTest, SetBoxWritesTheRectangleAsGiven) {
    const struct {
        int32_t type;
        const char* key;
        GOPITRect box;
    } cases[] = {
        {GOPage::kMediaBox, "MediaBox", GOPITRect(0, 0, 300, 400)},
        {GOPage::kCropBox, "CropBox", GOPITRect(5, 6, 7, 8)},
        {GOPage::kArtBox, "ArtBox", GOPITRect(1.5, 2.25, 100, 200)},
        {GOPage::kTrimBox, "TrimBox", GOPITRect(100, 200, 10, 20)},  // swapped corners stay swapped
        {GOPage::kBleedBox, "BleedBox", GOPITRect(-3, -3, 615, 795)},
        {9, "MediaBox", GOPITRect(1, 2, 3, 4)},  // an unknown type is the media box
    };
    // The cases run in turn on one page without a reset, so the last one also shows that an
    // existing box is replaced: MediaBox goes from 0 0 300 400 to 1 2 3 4.
    for (const auto& c : cases) {
        Imp().SetBox(c.type, c.box);
        EXPECT_EQ(GOPITNumbers(fPageDict, c.key), (std::vector<double>{c.box.left, c.box.bottom, c.box.right, c.box.top}))
            << c.type;
        GAObject written;
        fPageDict.Get(written, GName(c.key));
        EXPECT_TRUE(written.IsDirect()) << c.type;
    }
}

TEST_F(GONativePageImpTest, RemoveBoxKeepsTheMediaBoxAndRemovesTheOthers) {
    // The fixture's page only inherits a media box. It gets its own here, so that there is an
    // entry in the page which RemoveBox could wrongly take away.
    Imp().SetBox(GOPage::kMediaBox, GOPITRect(0, 0, 100, 100));
    for (int32_t type : {GOPage::kArtBox, GOPage::kTrimBox, GOPage::kBleedBox}) {
        Imp().SetBox(type, GOPITRect(1, 1, 50, 50));
        Imp().RemoveBox(type);
        EXPECT_FALSE(fPageDict.Has(GName(GOPage::BoxKey(type)))) << type;
        // Removing what is not there is no failure.
        Imp().RemoveBox(type);
    }
    Imp().RemoveBox(GOPage::kMediaBox);
    Imp().RemoveBox(0);
    EXPECT_EQ(GOPITNumbers(fPageDict, "MediaBox"), (std::vector<double>{0, 0, 100, 100}));
}

TEST_F(GONativePageImpTest, RemovingTheCropBoxShowsNoAncestorsCropBox) {
    ASSERT_TRUE(fPage->HasBox(GOPage::kCropBox));
    // Deleting just the page's entry would let the lookup climb to the root and find 10 10 600
    // 780, so the page would still have a crop box.
    Imp().RemoveBox(GOPage::kCropBox);
    // The page's own crop box is gone, the root's did not come through: the
    // inherited attributes went down into the page first.
    EXPECT_FALSE(fPageDict.Has(GName("CropBox")));
    EXPECT_FALSE(fPage->HasBox(GOPage::kCropBox));
    EXPECT_EQ(GOPITNumbers(fPageDict, "MediaBox"), (std::vector<double>{0, 0, 612, 792}));
    EXPECT_EQ(GOPITOwnRotate(fPageDict), 90);
    // The attributes are moved, not copied: the root loses them, and the page keeps the same
    // effective media box and angle from its own entries.
    EXPECT_FALSE(fRoot.Has(GName("MediaBox")));
    EXPECT_FALSE(fRoot.Has(GName("Rotate")));
    EXPECT_TRUE(fPage->HasBox(GOPage::kMediaBox));
    EXPECT_EQ(fPage->GetRotate(), 90);
}

TEST_F(GONativePageImpTest, RemovingAnInheritedCropBoxPushesItDownAndRemovesIt) {
    // Now the root's box is the one in force. There is nothing to delete in the page itself, so
    // the removal has to deal with the inherited value.
    fPageDict.Remove(GName("CropBox"));
    ASSERT_TRUE(fPage->HasBox(GOPage::kCropBox));
    Imp().RemoveBox(GOPage::kCropBox);
    EXPECT_FALSE(fPage->HasBox(GOPage::kCropBox));
}

TEST_F(GONativePageImpTest, RemovingAnAbsentCropBoxLeavesTheTreeAlone) {
    fPageDict.Remove(GName("CropBox"));
    fRoot.Remove(GName("CropBox"));
    Imp().RemoveBox(GOPage::kCropBox);
    // With no crop box in force there is nothing to hide, so the push-down is not made and the
    // media box stays in the root.
    EXPECT_TRUE(fRoot.Has(GName("MediaBox")));
    EXPECT_FALSE(fPageDict.Has(GName("MediaBox")));
}

TEST_F(GONativePageImpTest, SetRotateNormalisesAndSkipsTheCurrentValue) {
    // The root gives 90: 450 is that value and writes nothing.
    Imp().SetRotate(450);
    // 450 - 360 = 90 equals the inherited angle. The -1 shows that the page got no entry of its
    // own.
    EXPECT_EQ(GOPITOwnRotate(fPageDict), -1);
    const struct {
        int32_t degrees;
        double written;
    } cases[] = {{-450, 270}, {-90, 270}, {720, 0}, {-1, 359}, {359, 359}, {-360, 0}, {180, 180}};
    // Removing the entry brings back the inherited 90 before each case. No expected value is 90,
    // so none is skipped as already current. For example, -450 + 720 = 270. Angles that are no
    // multiple of 90, such as 359, are written as they are.
    for (const auto& c : cases) {
        fPageDict.Remove(GName("Rotate"));
        Imp().SetRotate(c.degrees);
        EXPECT_EQ(GOPITOwnRotate(fPageDict), c.written) << c.degrees;
    }
    // An own, not normalised, value of the same angle is rewritten.
    fPageDict.Put(GName("Rotate"), GANumber(fDoc, -90, kGADirect));
    Imp().SetRotate(270);
    EXPECT_EQ(GOPITOwnRotate(fPageDict), 270);
    // SetRotate writes to the page alone; the root's entry, which other pages could inherit,
    // stays.
    EXPECT_EQ(fRoot.Has(GName("Rotate")), true);
}

TEST_F(GONativePageImpTest, AnnotationsAreAppendedAndRemoved) {
    const GADict a(fDoc, kGAIndirect);
    const GADict b(fDoc, kGAIndirect);
    GOPITAnnotation first(a);
    GOPITAnnotation second(b);
    // "Annots" holding a dictionary is replaced by an array of the new one.
    fPageDict.Put(GName("Annots"), GADict(fDoc, kGADirect));
    Imp().AddAnnotation(&first);
    GAArray annots;
    // This handle is fetched once and used to the end. The later counts change through it without
    // a new fetch, which shows that adding and removing edit the same array in place.
    fPageDict.GetArray(annots, GName("Annots"));
    ASSERT_EQ(annots.GetCount(), 1);
    EXPECT_TRUE(annots.IsIndirect());
    Imp().AddAnnotation(&second);
    EXPECT_EQ(annots.GetCount(), 2);

    GOPITAnnotation stranger(GADict(fDoc, kGAIndirect));
    // An annotation that is not in the list gives false and leaves the list as it was.
    EXPECT_FALSE(Imp().RemoveAnnotation(&stranger));
    EXPECT_EQ(annots.GetCount(), 2);
    EXPECT_TRUE(Imp().RemoveAnnotation(&first));
    ASSERT_EQ(annots.GetCount(), 1);
    GAObject left;
    annots.Get(left, 0);
    // The comparison is by object identity, not content: both dictionaries are empty, so equal
    // content would not show which one was left.
    EXPECT_TRUE(left.IsSameObject(b));
    EXPECT_TRUE(Imp().RemoveAnnotation(&second));
    // Taking out the last annotation removes the whole entry instead of leaving an empty array.
    // The next call then finds no list and returns false.
    EXPECT_FALSE(fPageDict.Has(GName("Annots")));
    EXPECT_FALSE(Imp().RemoveAnnotation(&second));
}

TEST_F(GONativePageImpTest, ACycleOfParentsEndsTheInheritedLookups) {
    fPageDict.Remove(GName("CropBox"));
    fRoot.Remove(GName("CropBox"));
    fRoot.Remove(GName("Rotate"));
    // The way up is now page, root, page and so on. With the inheritable entries removed, no
    // lookup can stop early at a hit, so only a guard against loops ends it.
    fRoot.Put(GName("Parent"), fPageDict);
    EXPECT_FALSE(fPage->HasBox(GOPage::kCropBox));
    // An angle found nowhere counts as 0, so the 90 set below differs from the current value and
    // is written.
    EXPECT_EQ(fPage->GetRotate(), 0);
    Imp().RemoveBox(GOPage::kCropBox);
    Imp().SetRotate(90);
    EXPECT_EQ(GOPITOwnRotate(fPageDict), 90);
}

// On real files: the first page gets a trim box, loses its art box and is
// turned by -450 degrees; the saved file passes qpdf's check and qpdf reads
// the written values.
TEST_F(GONativePageImpTest, SavedFilesCarryTheWrittenValues) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    ovtest::ScratchDir scratch;
    int32_t checked = 0;
    for (const char* name : {"160F-2019.pdf", "ArabicCIDTrueType.pdf", "XiaoBiaoSong.pdf", "SimFang-variant.pdf"}) {
        const std::string source = corpus + "/" + name;
        std::string json;
        // Sources that qpdf does not pass are left out, so a failed check on the output points to
        // the save and not to a fault already in the source.
        if (ovtest::RunTool({"qpdf", "--check", source}) != 0) continue;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", source}, json), 0) << name;
        const std::string ref = ovtest::ParseJson(json).At("pages").items.at(0).At("object").text;
        // The reference has the form "12 0 R". stoi stops at the first character that is no digit
        // and so gives the object number, 12.
        const int32_t number = std::stoi(ref);

        const std::string target = scratch.File(std::string("out-") + name);
        {
            GADoc doc{GPathName(source.c_str())};
            GAObject object;
            doc.GetObject(object, number);
            GOPITDocument document(doc, false);
            GOPITPage page(&document, GADict(object), 0);
            page.GetImp()->SetBox(GOPage::kTrimBox, GOPITRect(12.5, 20, 300, 400.25));
            page.GetImp()->RemoveBox(GOPage::kArtBox);
            page.GetImp()->SetRotate(-450);
            doc.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
            doc.Close();
        }
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", target}), 0) << name;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", target}, json), 0);
        const ovtest::Json saved = ovtest::ParseJson(json);
        // The reference is read again from the saved file, because the page may have another
        // object number there.
        const std::string savedRef = saved.At("pages").items.at(0).At("object").text;
        const ovtest::Json* objects = nullptr;
        // The "qpdf" value is an array whose parts hold different things; the objects sit in the
        // part with keys such as "obj:12 0 R". The pointer leads into saved, which must outlive
        // it.
        for (const ovtest::Json& part : saved.At("qpdf").items)
            if (part.Find("obj:" + savedRef)) objects = &part;
        ASSERT_NE(objects, nullptr) << name;
        const ovtest::Json& dict = objects->At("obj:" + savedRef).At("value");
        const ovtest::Json& trim = dict.At("/TrimBox");
        ASSERT_EQ(trim.items.size(), 4u) << name;
        const double expected[] = {12.5, 20, 300, 400.25};
        for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(trim.items[i].number, expected[i]) << name;
        EXPECT_EQ(dict.At("/Rotate").number, 270) << name;
        EXPECT_EQ(dict.Find("/ArtBox"), nullptr) << name;
        ++checked;
    }
    // Without this the test would pass even when every source had been left out and nothing was
    // compared.
    if (checked == 0) GTEST_SKIP() << "no corpus file passed qpdf's check";
}

// The page's own /UserUnit: none, or an entry that is no number, reads as
// absent with the unit 1; a number reads as it is (the whole-number form
// truncates it).
TEST_F(GONativePageImpTest, TheUserUnitIsAnEntryOfThePageThatIsANumber) {
    // The variable is set to 0 before each failing call, so the 1 found afterwards must come from
    // GetUserUnit and not from an earlier value.
    double unit = 0;
    EXPECT_FALSE(fPage->GetUserUnit(unit));
    EXPECT_EQ(unit, 1);
    fPageDict.Put(GName("UserUnit"), GAName(fDoc, GBuffer("NaN"), kGADirect));
    unit = 0;
    EXPECT_FALSE(fPage->GetUserUnit(unit));
    EXPECT_EQ(unit, 1);
    // This replaces the name stored above, so a wrongly typed entry does not block a later write.
    fPage->SetUserUnit(0.5);
    EXPECT_TRUE(fPage->GetUserUnit(unit));
    EXPECT_EQ(unit, 0.5);
    long whole = 7;
    EXPECT_TRUE(fPage->GetUserUnit(whole));
    // 0.5 truncates to 0. The call still returns true, so a caller of the whole-number form can
    // get a unit of 0 from a valid entry.
    EXPECT_EQ(whole, 0);
}
