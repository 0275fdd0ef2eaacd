/*
 * Starts and stops the engine around the report layer's tests and supplies their helpers for
 * saving, checking and listing results. The three fixtures differ in how much they start: the
 * object layer with a factory set by hand, the document model, or the report layer. Each SetUp
 * registers the file layer before anything else, and each TearDown ends by resetting the object
 * layer's hooks, so that no hook is left for the next test.
 */
#include "GrReportTestSupport.h"

#include <sys/stat.h>

#include <dirent.h>

#include "GAArray.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrAnyObjectID.h"
#include "GrRDBIterator.h"
#include "GrRecord.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GSpecialFolder.h"
#include "GrReportLayerStart.h"
#include "GrReportStrings.h"
#include "OvTestSupport.h"
#include "GrValueNumber.h"

namespace grtest {

void ReportTest::SetUp() {
    RegisterFileLayer();
    // A failure here leaves SetUp at once and skips the test body, but TearDown still runs, with
    // fDoc never opened.
    ASSERT_TRUE(InitializeObjectLayer());
    GOObjectFactory::SetInstance(new GOObjectFactory());
    GrRegisterReportStrings();
    fUser = new GPrefMemoryModule;
    GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
    fDoc.Open();
}

void ReportTest::TearDown() {
    // The language is shared by the whole process, so a test that changed it would otherwise
    // affect the tests after it.
    GStringTable::SetLanguage(GString("enUS"));
    GPrefModule::Unregister(GPrefModule::kUserModule);
    GOObjectFactory::SetInstance(nullptr);
    // The document is closed and its handle dropped before the object layer ends. The check covers
    // a SetUp that stopped early.
    if (fDoc.IsValid()) fDoc.Close();
    fDoc = GADoc();
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// Needs the module that SetUp registers; fUser is null before that.
void ReportTest::SetUnit(const char* name) { fUser->Set("General", "Unit", GString(name)); }

void ReportTest::AddEmptyPageTree(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    // The catalog has to refer to the root of the page tree indirectly, so this dictionary is an
    // indirect object, while its entries are direct.
    GADict pages(doc, kGAIndirect);
    pages.Put(GName("Type"), GAName(doc, GBuffer("Pages"), kGADirect));
    pages.Put(GName("Kids"), GAArray(doc, kGADirect));
    pages.Put(GName("Count"), GANumber(doc, 0, kGADirect));
    catalog.Put(GName("Pages"), pages);
}

GADoc ReportTest::SaveAndReopen(const GADoc& doc, const std::string& path) {
    GADoc saving = doc;
    saving.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    GADoc reopened(GPathName(path.c_str()));
    return reopened;
}

void DocumentTest::SetUp() {
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    fDocument = new GODocument(true);
    fDoc = fDocument->GetGADoc();
}

void DocumentTest::TearDown() {
    // The model document goes first, then the handle, and only then the layer beneath them. If
    // SetUp failed, the pointer is null and the delete does nothing.
    delete fDocument;
    fDocument = nullptr;
    fDoc = GADoc();
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void ExpectQpdfClean(const std::string& path) {
    // Without qpdf the check passes silently. With it, warnings fail too, because qpdf then exits
    // with 3 and not 0.
    if (!ovtest::HaveTool("qpdf")) return;
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, check), 0) << check;
}

const ovtest::Json& QpdfResolve(const ovtest::Json& objects, const ovtest::Json& value) {
    // The text "5 0 R" looks up "obj:5 0 R" and gives its value. One step is taken: a result that
    // is itself a reference is returned as it is. The result refers into one of the two arguments,
    // so both must outlive it.
    if (value.kind == ovtest::Json::kString && value.text.size() > 2 &&
        value.text.compare(value.text.size() - 2, 2, " R") == 0)
        return objects.At("obj:" + value.text).At("value");
    return value;
}

void LayerTest::SetUp() {
    RegisterFileLayer();
    ASSERT_TRUE(GrReportLayerStart());
}

void LayerTest::TearDown() {
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

GODocument* LayerTest::MakeDocument(int32_t pages) {
    GODocument* document = new GODocument(true);
    // The widths differ, 100 for page 0 and 102 for page 2, so pages can be told apart by their
    // size.
    for (int32_t i = 0; i < pages; ++i) document->InsertNewPage(i, GRectBase<double>(0, 0, 100 + i, 100));
    return document;
}

void LayerTest::LogHits(GrRecord* record, int32_t first, int32_t count) {
    for (int32_t i = first; i < first + count; ++i)
        record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(i)),
                         GAutoPtr<GrObjectID>(new GrAnyObjectID(i)));
}

std::string LayerTest::Walk(GrReportDatabase& database) {
    GrRDBIterator iterator(&database);
    std::string text;
    while (iterator.Next()) {
        GTable<GrRecordObject*> objects;
        iterator.GetObjects(objects);
        // The set sorts the indices and drops repeated ones, so the text does not depend on the
        // order in which objects were logged. It relies on the hash of an object ID being the
        // index given in LogHits.
        std::set<int32_t> indices;
        for (int32_t i = 0; i < objects.Count(); ++i) indices.insert(objects[i]->GetID().Hash());
        text += std::to_string(iterator.GetConfiguration()->GetContext()->GetStringID()) + "@" +
                std::to_string(iterator.GetPageIndex()) + ":";
        for (int32_t i : indices) text += std::to_string(i) + " ";
        text += "|";
    }
    return text;
}

std::multiset<std::string> LayerTest::Pairs(const std::string& walk) {
    std::multiset<std::string> pairs;
    // Cuts at the bars: "7@0:1 2 |7@1:3 |" gives "7@0:1 2 " and "7@1:3 ". Text after the last bar
    // is dropped, and equal pairs are kept as often as they occur.
    for (size_t start = 0, end; (end = walk.find('|', start)) != std::string::npos; start = end + 1)
        pairs.insert(walk.substr(start, end - start));
    return pairs;
}

bool LayerTest::Exists(const GPathName& path) {
    struct stat info;
    // A failure of stat for whatever reason counts as not existing.
    return stat(U8Path(path).c_str(), &info) == 0;
}

std::string LayerTest::U8Path(const GPathName& path) { return U8(path.GetString()); }

std::set<std::string> LayerTest::TemporaryFiles() {
    std::set<std::string> names;
    const std::string folder = U8Path(GPathName(kSpecialFolderTemporary));
    // A folder that cannot be opened gives an empty set.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).rfind("TempRDB2_", 0) == 0) names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

LayerTest::OwnTemporaryFolder::OwnTemporaryFolder() {
    SetSpecialFolder(kSpecialFolderTemporary, GPathName(GString(fFolder.Path().c_str(), GUTF8Encoding::Instance())));
}

// This body runs before fFolder is destroyed, so the setting no longer names the folder when the
// folder object ends.
LayerTest::OwnTemporaryFolder::~OwnTemporaryFolder() { ComputeDefaultSpecialFolder(kSpecialFolderTemporary); }

std::string U8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace grtest
