#include "GrReportToolManager.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GPrefFileModule.h"
#include "GString.h"
#include "GUnicodeEncoding.h"
#include "GrAnnotatedReportSettings.h"
#include "GrAnnotatedReportTool.h"
#include "GrPDFReportTool.h"
#include "GrReportLayout.h"

namespace {

GrReportToolManager*& GrRTMInstance() {
    static GrReportToolManager* instance = nullptr;
    return instance;
}

}  // namespace

GrReportToolManager::GrReportToolManager() : fTools(7) {
    fTools.Set(kAnnotatedReport, new GrAnnotatedReportTool());
    fTools.Set(kPDFReport, new GrPDFReportTool());
}

GrReportToolManager::~GrReportToolManager() {
    for (int32_t i = fTools.FirstEntry(); i >= 0; i = fTools.NextEntry(i)) delete fTools.ValueAt(i);
    fTools.RemoveAll();
}

GrReportToolManager& GrReportToolManager::Instance() {
    GrReportToolManager*& instance = GrRTMInstance();
    if (!instance) instance = new GrReportToolManager();
    return *instance;
}

void GrReportToolManager::Release() {
    GrReportToolManager*& instance = GrRTMInstance();
    delete instance;
    instance = nullptr;
}

bool GrReportToolManager::Exists() { return GrRTMInstance() != nullptr; }

GrReportTool* GrReportToolManager::GetTool(int32_t kind) const {
    GrReportTool* tool = nullptr;
    return fTools.Get(kind, tool) ? tool : nullptr;
}

int32_t GrReportToolManager::KindOfLayout(const GPathName& path, GString& layoutName) const {
    layoutName.Clear();
    if (IsPDFReportLayoutFile(path, layoutName)) return kPDFReport;
    if (IsAnnotatedReportLayout(path, layoutName)) return kAnnotatedReport;
    return kNoReport;
}

bool GrReportToolManager::IsPDFReportLayoutFile(const GPathName& path, GString& layoutName) {
    layoutName.Clear();
    try {
        if (path.GetString().IsEmpty() || path.GetExtension() != GString("prefs")) return false;
        if (!GFileSystem::FileExists(path)) return false;
        GPrefFileModule module(path, GUnicodeEncoding::Instance());
        return GrReportLayout::IsPDFReportLayout(module, layoutName);
    } catch (const GException&) {
        layoutName.Clear();
        return false;
    }
}
