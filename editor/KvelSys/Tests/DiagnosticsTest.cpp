// The diagnostic report: texts reach the installed handler, cut to fit
// 512 characters; nothing happens without a handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Diagnostics.h"

namespace {

void Collect(void* userData, const char* text) { static_cast<std::vector<std::string>*>(userData)->push_back(text); }

}  // namespace

TEST(DiagnosticsTest, TextsReachTheHandlerCutToTheBuffer) {
    std::vector<std::string> texts;
    KvelSys::ReportDiagnostic("before %d", 1);
    KvelSys::SetDiagnosticHandler(&Collect, &texts);
    KvelSys::ReportDiagnostic("patlin: no path");
    KvelSys::ReportDiagnostic("%s", std::string(2000, 'x').c_str());
    KvelSys::SetDiagnosticHandler(nullptr, &texts);
    KvelSys::ReportDiagnostic("after");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "patlin: no path");
    EXPECT_EQ(texts[1], std::string(511, 'x'));
}
