// Every colour function of every shading of the corpus, fitted, follows the
// engine's own evaluation of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GOFunctionTestSupport.h"
#include "GPathName.h"
#include "GradientStopModel.h"
#include "OvTestSupport.h"
#include "ShadingCorpusFunctions.h"

namespace {

using namespace KvelPaint;

// Returns 1024 samples with the values of one sample side by side, so output j of sample i sits at
// i * GetOutputCount() + j.
std::vector<float> Samples(const ColorFunction& f, double t0, double t1) {
    std::vector<float> out(1024 * static_cast<size_t>(f.GetOutputCount()));
    f.Sample(t0, t1, 1024, out.data());
    return out;
}

class ShadingCorpusTest : public gofntest::FunctionTest {};

TEST_F(ShadingCorpusTest, FittedShadingFunctionsFollowTheEngine) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int fitted = 0;
    int notOneInput = 0;
    for (const std::string& file : files) {
        GADoc doc;
        std::vector<std::vector<std::shared_ptr<ColorFunction>>> shadings;
        try {
            doc = GADoc(GPathName(file.c_str()), GBuffer(), 0);
            // The fixture keeps a copy of the document, because the functions collected from it
            // are used after this try block has ended.
            fDocs.push_back(doc);
            shadings = kvelpainttest::ShadingColorFunctions(doc, notOneInput);
        } catch (const GException&) {
            continue;  // a file whose shadings cannot be reached
        }
        for (const auto& parts : shadings) {
            SCOPED_TRACE(file);
            // A single function carries all the outputs itself. Its fit is sampled over the
            // source's own domain, so the two arrays match element by element. The tolerance of
            // 0.015 is a little under 4 steps of 255.
            if (parts.size() == 1) {
                const ColorFunction& source = *parts.front();
                const std::shared_ptr<StitchingColorFunction> fit = FitColorFunction(source, false);
                const double t0 = source.GetDomain().first;
                const double t1 = source.GetDomain().second;
                const std::vector<float> expected = Samples(source, t0, t1);
                const std::vector<float> got = Samples(*fit, t0, t1);
                ASSERT_EQ(got.size(), expected.size());
                for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 0.015f) << i;
            } else {
                // Separate one-output functions are merged into one fit over 0 to 1, whatever
                // their own domains are. Sample i of the fit therefore belongs to sample i of each
                // part taken across that part's own domain.
                const std::shared_ptr<StitchingColorFunction> fit = FitColorFunctions(parts, nullptr, false);
                const std::vector<float> got = Samples(*fit, 0, 1);
                const size_t n = parts.size();
                for (size_t f = 0; f < n; ++f) {
                    const std::vector<float> own =
                        Samples(*parts[f], parts[f]->GetDomain().first, parts[f]->GetDomain().second);
                    const size_t outputs = static_cast<size_t>(parts[f]->GetOutputCount());
                    // The merged fit has n values per sample: with n = 4, function 1 at sample 2
                    // is got[9]. From the part only the first output is read.
                    for (size_t i = 0; i < 1024; ++i)
                        ASSERT_NEAR(got[i * n + f], own[i * outputs], 0.015f) << f << " " << i;
                }
            }
            ++fitted;
        }
    }
    std::printf("fitted %d shading functions; %d not of one input\n", fitted, notOneInput);
    // A corpus with files but no function that could be fitted fails here instead of passing
    // without a comparison.
    EXPECT_GT(fitted, 0);
}

}  // namespace
