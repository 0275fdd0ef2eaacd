// Content past the walk budget (forty forms, each painting the next one
// twice) is reported by the main job once for the page, not once by each of
// the profile's checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"

namespace {

std::string FormChainPdf(int forms) {
    // 1 catalog, 2 pages, 3 page, 4 page content, 5.. the forms; form 5
    // paints a line, each later one the one before it twice.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                                       "/Resources << /XObject << /F " +
                                           std::to_string(4 + forms) + " 0 R >> >> >>",
                                       "<< /Length 5 >>\nstream\n/F Do\nendstream"};
    for (int i = 0; i < forms; ++i) {
        const std::string content = i == 0 ? "0 0 m 1 1 l S" : "/N Do /N Do";
        const std::string resources =
            i == 0 ? std::string() : " /Resources << /XObject << /N " + std::to_string(4 + i) + " 0 R >> >>";
        bodies.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 10 10]" + resources + " /Length " +
                         std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    return ovtest::PdfOfBodies(bodies);
}

TEST(PreflightWalkBudgetTest, ContentPastTheWalkBudgetIsNotOneFailurePerCheck) {
    ovtest::ScratchDir scratch;
    const std::string input = scratch.File("forms.pdf");
    std::ofstream(input, std::ios::binary) << FormChainPdf(41);
    std::string output;
    EXPECT_EQ(1, ovtest::RunToolCapture({OV_PREFLIGHT_TOOL, "--quiet", "--out", scratch.Path(), input}, output));
    std::istringstream listing(ovtest::ReadFileBytes(scratch.File("forms items.tsv")));
    int budgetFailures = 0;
    int checks = 0;
    std::string line;
    while (std::getline(listing, line)) {
        if (line.rfind("warning\t", 0) == 0) ++checks;
        if (line.rfind("failure\t1\t", 0) == 0 && line.find("Unexpected token") != std::string::npos) ++budgetFailures;
    }
    // Before, each of the profile's three dozen page walks added its own,
    // and then each check sharing the walk that found the budget spent.
    EXPECT_EQ(1, budgetFailures);
    EXPECT_GT(checks, 0) << output;
}

}  // namespace
