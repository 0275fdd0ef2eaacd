#pragma once
// The set-up the report run tests share: the report layer started with no
// alternate fonts, the flavour data, an active configuration and the
// progress centre, and the corpus tests' profile (checks of built
// categories at the error level).
#include <memory>
#include <string>

#include "GBuffer.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrInterface.h"
#include "GPrProcessInfo.h"
#include "GPrProgressCenter.h"
#include "GString.h"
#include "GflFlavorData.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileFile.h"
#include "GrReportGeneratorLayer.h"
#include "GrReportStartUp.h"
#include "LibraryCorpusProfile.h"

namespace libtest {

class ReportRunTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName("/nonexistent/AlternateFont.rep"));
        ASSERT_TRUE(GrReportStartUp());
        GflFlavorData::SetFlavorData(new GflFlavorData(GBuffer("Ostrix Vudurudiz"), GBuffer("Second"),
                                                       GBuffer("Ostrix Vudurudiz12.0"), GBuffer("Ident"),
                                                       GBuffer("Family"), 12, 0, 0, 0, 345, 1, GString()));
        CreateConfigurationManager();
        fConfig = GetConfigurationManager()->CreateConfig();
        GetConfigurationManager()->SetActiveConfig(fConfig);
        GPrProgressCenter::CreateProgressCenter();
        const std::string profilePath = File("report.qvp");
        {
            GmProfileFile file(gmtest::PathOf(profilePath), true);
            CorpusProfileSettings(*file.GetProfile());
            AllChecksAtTheErrorLevel(*file.GetProfile());
            ASSERT_TRUE(file.WriteToFile());
        }
        ASSERT_TRUE(fConfig->SetProfileFile(gmtest::PathOf(profilePath)));
    }
    void TearDown() override {
        fDocument.reset();
        DestroyConfigurationManager();
        GflFlavorData::SetFlavorData(nullptr);
        GrReportShutDown();
        GrReportGeneratorLayer::SetAlternateFontsFile(GPathName());
        gmitest::InterpreterTest::TearDown();
    }

    GPrConfig* fConfig = nullptr;
    GPrInterface fInterface;
    GPrProcessInfo fInfo;
    std::unique_ptr<GODocument> fDocument;
    std::string fDocumentPath;
};

}  // namespace libtest
