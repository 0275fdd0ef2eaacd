#include "GPrCPClient.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "GADoc.h"
#include "GDCException.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GPrConfig.h"
#include "GPrVarnetWFParams.h"
#include "GStringTable.h"
#include "GcwCertificateType.h"
#include "GcwCertifyWorkflowInterface.h"
#include "LibraryTestSupport.h"

namespace {

int32_t ClientCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const GDCException& e) {
        return e.GetCode();
    }
    return 0;
}

class GPrCPClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        while (fStarts-- > 0) GPrVarnetWorkflow::StopVarnetClientServices();
        DestroyConfigurationManager();
    }
    int fStarts = 0;
};

TEST_F(GPrCPClientTest, ToolRecordAndUnsupportedOperations) {
    GPrCPClient client;
    GcwClientInterface::ToolInfo info;
    client.GetToolInfo(info);
    EXPECT_EQ(GBufferToStdString(info.identifier), "com.palvenne.vudurudiz");
    EXPECT_EQ(GBufferToStdString(info.version), "1.0");
    EXPECT_NE(libtest::Text(info.description).find("1.0"), std::string::npos);
    EXPECT_EQ(libtest::Text(info.description).find("%1"), std::string::npos);
    EXPECT_EQ(info.kind, 2);
    EXPECT_TRUE(client.IsAvailable());
    GcwCertificateType type;
    EXPECT_EQ(ClientCodeOf([&] { client.DescribeType(type); }), 9999);
    EXPECT_EQ(ClientCodeOf([&] { client.InitCertificate(GADoc(), GBuffer("id")); }), 9999);
}

TEST_F(GPrCPClientTest, ParametersCloneWithTheirDefaults) {
    GPrVarnetWFParams params;
    EXPECT_EQ(params.GetMode(), 1);
    EXPECT_FALSE(params.GetReplaceProfile());
    EXPECT_EQ(params.GetSessionOption(), 0);
    params.SetMode(2);
    params.SetReplaceProfile(true);
    params.SetComment(GString("why"));
    params.SetSessionOption(5);
    std::unique_ptr<GPrVarnetWFParams> copy(params.Clone());
    EXPECT_EQ(copy->GetMode(), 2);
    EXPECT_TRUE(copy->GetReplaceProfile());
    EXPECT_EQ(libtest::Text(copy->GetComment()), "why");
    EXPECT_EQ(copy->GetSessionOption(), 5);
}

TEST_F(GPrCPClientTest, SessionOptions) {
    struct Case {
        int32_t option;
        int32_t result;
        int32_t tool;
    } cases[] = {{0, 1, 1}, {1, 0, 0}, {5, 4, 7}, {-3, -4, 7}};
    for (const Case& c : cases) {
        int32_t tool = 7;
        EXPECT_EQ(GPrVarnetWorkflow::ApplySessionOption(c.option, tool), c.result) << c.option;
        EXPECT_EQ(tool, c.tool) << c.option;
    }
}

TEST_F(GPrCPClientTest, EndingAnUncertifiedDocumentDoesNothing) {
    EXPECT_EQ(ClientCodeOf([] { GPrVarnetWorkflow::ApplyVarnetWorkflow(GADoc(), false); }), 2215);
    CreateConfigurationManager();
    GPrConfig* config = GetConfigurationManager()->CreateConfig();
    config->GetVarnetWFParams()->SetMode(GPrVarnetWFParams::kEndCertifying);
    GetConfigurationManager()->SetActiveConfig(config);
    EXPECT_EQ(ClientCodeOf([] { GPrVarnetWorkflow::ApplyVarnetWorkflow(GADoc(), false); }), 0);
}

TEST_F(GPrCPClientTest, SavedReportFilesAreNewAndPrivate) {
    GPathName first, second;
    GPrVarnetWorkflow::NewSavedReportPath(first);
    GPrVarnetWorkflow::NewSavedReportPath(second);
    EXPECT_FALSE(first == second);
    for (const GPathName* path : {&first, &second}) {
        const std::string text = libtest::Text(path->GetPlatformPath());
        struct stat info {};
        ASSERT_EQ(stat(text.c_str(), &info), 0) << text;
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(libtest::Text(path->GetExtension()), "rdb");
        EXPECT_EQ(libtest::Text(path->GetParent().GetLeafName()), "SavedDB");
        GPathName temporary;
        GFileSystem::GetTemporaryFolder(temporary);
        EXPECT_TRUE(path->IsWithin(temporary));
        GFileSystem::DeleteFile(*path);
    }
}

TEST_F(GPrCPClientTest, TwoStartsAndOneStopKeepTheTexts) {
    ASSERT_TRUE(GPrVarnetWorkflow::StartVarnetClientServices());
    ++fStarts;
    ASSERT_TRUE(GPrVarnetWorkflow::StartVarnetClientServices());
    ++fStarts;
    GPrVarnetWorkflow::StopVarnetClientServices();
    --fStarts;
    const int32_t ids[] = {10115000, 10115001, 10115002, 10115003, 10115004,
                           10115010, 10115011, 10115012, 10120000};
    for (int32_t id : ids) {
        GString text;
        EXPECT_TRUE(GStringTable::GetLanguageString(GString("enUS"), id, text)) << id;
    }
    GString text;
    ASSERT_TRUE(GStringTable::GetLanguageString(GString("enUS"), 10115001, text));
    EXPECT_EQ(libtest::Text(text),
              "Could not log onto the Varnet Online server.  Please check your login and password.");
}

}  // namespace
