// What a rendering logs under the null log scope: the application's logger
// when it installed one, nothing at all otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ErrorLog.h"
#include "GprNullLogScope.h"

namespace {

class ApplicationLogger : public ErrorLog::ErrorLogger {
public:
    void logInfo(const std::string& text) override { fInfo += text; }
    void logError(const std::string& text) override { fError += text; }
    std::string fInfo;
    std::string fError;
};

// What a rendering does with the log: a text through a stream handle of the
// installed logger, an error text written directly.
void RenderAndLog() {
    GprNullLogScope scope;
    ErrorLog::ErrorLogger* logger = ErrorLog::installedLogger();
    ASSERT_NE(logger, nullptr);
    logger->infoStream().stream() << "missing glyph";
    logger->logError("bad shading");
}

class GprNullLogScopeTest : public ::testing::Test {
protected:
    GprNullLogScopeTest() { ErrorLog::releaseLogger(); }
    ~GprNullLogScopeTest() override { ErrorLog::releaseLogger(); }
};

}  // namespace

TEST_F(GprNullLogScopeTest, TheApplicationsLoggerStaysAndReceivesTheTexts) {
    auto* application = new ApplicationLogger();
    ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(application));
    RenderAndLog();
    EXPECT_EQ(ErrorLog::installedLogger(), application);
    EXPECT_EQ(application->fInfo, "missing glyph");
    EXPECT_EQ(application->fError, "bad shading");
}

TEST_F(GprNullLogScopeTest, WithoutALoggerNothingIsPrintedAndNoneIsLeft) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RenderAndLog();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(ErrorLog::installedLogger(), nullptr);
}

TEST_F(GprNullLogScopeTest, NestedScopesInstallOneNullLogger) {
    {
        GprNullLogScope outer;
        ErrorLog::ErrorLogger* null = ErrorLog::installedLogger();
        ASSERT_NE(null, nullptr);
        EXPECT_NE(dynamic_cast<ErrorLog::NullErrorLogger*>(null), nullptr);
        {
            GprNullLogScope inner;
            EXPECT_EQ(ErrorLog::installedLogger(), null);
        }
        // The inner scope leaves the outer one's logger in place.
        EXPECT_EQ(ErrorLog::installedLogger(), null);
    }
    EXPECT_EQ(ErrorLog::installedLogger(), nullptr);
}
