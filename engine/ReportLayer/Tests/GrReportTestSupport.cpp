#include "GrReportTestSupport.h"

#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrReportStrings.h"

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

GADoc ReportTest::SaveAndReopen(const GADoc& doc, const std::string& path) {
    GADoc saving = doc;
    saving.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    GADoc reopened(GPathName(path.c_str()));
    return reopened;
}

std::string U8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace grtest
