#include "GrReportTestSupport.h"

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
#include "GrReportStrings.h"
#include "OvTestSupport.h"

namespace grtest {

void ReportTest::SetUp() {
    RegisterFileLayer();
    ASSERT_TRUE(InitializeObjectLayer());
    GOObjectFactory::SetInstance(new GOObjectFactory());
    GrRegisterReportStrings();
    fUser = new GPrefMemoryModule;
    GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
    fDoc.Open();
}

void ReportTest::TearDown() {
    GStringTable::SetLanguage(GString("enUS"));
    GPrefModule::Unregister(GPrefModule::kUserModule);
    GOObjectFactory::SetInstance(nullptr);
    if (fDoc.IsValid()) fDoc.Close();
    fDoc = GADoc();
    TerminateObjectLayer();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void ReportTest::SetUnit(const char* name) { fUser->Set("General", "Unit", GString(name)); }

void ReportTest::AddEmptyPageTree(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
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
    delete fDocument;
    fDocument = nullptr;
    fDoc = GADoc();
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

void ExpectQpdfClean(const std::string& path) {
    if (!ovtest::HaveTool("qpdf")) return;
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, check), 0) << check;
}

std::string U8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace grtest
