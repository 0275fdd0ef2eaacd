#pragma once
// What the tests of the PDF report generator and its tools share: the report
// layer started, a report database with items of chosen kinds, a checked
// document saved under a folder of the test, layout files, and the report's
// private dictionary read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAString.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GString.h"
#include "GUnicodeEncoding.h"
#include "GflFlavorData.h"
#include "GrRDBHolder.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportPrivateData.h"
#include "GrReportStartUp.h"
#include "GrReportTestSupport.h"
#include "GrValueBuffer.h"
#include "GrWarningLevel.h"
#include "OvTestSupport.h"

namespace grtest {

class PDFReportTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
        ASSERT_TRUE(GrReportStartUp());
        fUser = new GPrefMemoryModule;
        GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
        GflFlavorData::SetFlavorData(new GflFlavorData(GBuffer("Ostrix Vudurudiz"), GBuffer("Second"),
                                                       GBuffer("Ostrix Vudurudiz12.0"), GBuffer("Ident"),
                                                       GBuffer("Family"), 12, 0, 0, 0, 345, 1, GString()));
        fHolder.reset(new GrRDBHolder());
    }
    void TearDown() override {
        fHolder.reset();
        GflFlavorData::SetFlavorData(nullptr);
        GPrefModule::Unregister(GPrefModule::kUserModule);
        GrReportShutDown();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName());
        LayerTest::TearDown();
    }

    // `count` items of the category and level, one hit each, committed.
    void AddItems(int32_t category, int32_t level, int32_t count) {
        GrReportDatabase* database = fHolder->GetMain(true);
        for (int32_t i = 0; i < count; ++i) {
            GrRecordConfiguration* configuration =
                database->GetConfigurationStore().CreateConfiguration(level, false);
            configuration->GetContext()->SetText(GBuffer("enUS"), GString(("Finding " + std::to_string(i)).c_str()));
            configuration->GetConstants()->SetOwnedValue(
                GName("Category"),
                GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
            LogHits(database->AddRecord(configuration), i, 1);
        }
        // As a run leaves it: what is stored in the report is what was committed.
        database->Commit();
    }
    // A folder of the test's folder, made when missing; its path.
    std::string Folder(const std::string& name) {
        const std::string path = fDir.File(name);
        mkdir(path.c_str(), 0700);
        return path;
    }
    // A one-page document saved as `name` under the test's folder.
    std::string SaveChecked(const std::string& name) {
        const std::string path = fDir.File(name);
        std::unique_ptr<GODocument> made(MakeDocument(1));
        made->GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        return path;
    }
    // A layout file of version 1 with the entries of the preflight chapter.
    std::string WriteLayout(const std::string& name,
                            std::initializer_list<std::pair<const char*, const char*>> chapterEntries = {},
                            const char* version = "1") {
        const std::string path = fDir.File(name);
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString(version));
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutName"), GString("Test layout"));
        for (const auto& entry : chapterEntries)
            module.Set(GBuffer("WayholdReportVudurudizChapter"), GBuffer(entry.first), GString(entry.second));
        module.Save();
        return path;
    }

    static GAObject Private(const GADoc& report, const char* key) {
        GAObject value;
        GetReportPrivateDict(report).Get(value, GName(key));
        return value;
    }
    static std::string Text(const GAObject& object) {
        if (object.GetType() != kGAString) return "<none>";
        GString text;
        GAString(object).GetText(text);
        return U8(text);
    }
    // An entry of the private dictionary's "FileInfo", "<none>" when absent.
    static std::string FileInfoEntry(const GADoc& report, const char* key) {
        GAObject info = Private(report, "FileInfo");
        GAObject value;
        if (info.GetType() == kGADict) GADict(info).Get(value, GName(key));
        return Text(value);
    }
    static std::string InfoEntry(const GADoc& report, const char* key) {
        GAObject info;
        report.GetInfo(info);
        GAObject value;
        if (info.GetType() == kGADict) GADict(info).Get(value, GName(key));
        return Text(value);
    }

    std::unique_ptr<GrRDBHolder> fHolder;
    GPrefMemoryModule* fUser = nullptr;
    ovtest::ScratchDir fDir;
};

}  // namespace grtest
