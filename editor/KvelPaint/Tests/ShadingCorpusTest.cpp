// Every colour function of every shading of the corpus, fitted, follows the
// engine's own evaluation of it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GPathName.h"
#include "GradientStopModel.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelPaint;

// The "Function" entries of the shading dictionaries reachable from the
// catalog.
std::vector<GAObject> ShadingFunctions(const GADoc& doc) {
    static const GName kShadingType("ShadingType");
    static const GName kFunction("Function");
    std::vector<GAObject> functions;
    std::vector<GAObject> kept;
    std::set<GAObjectImp*> visited;
    std::function<void(const GAObject&)> visit = [&](const GAObject& object) {
        if (!object.IsValid() || !visited.insert(object.GetObjectImp()).second) return;
        kept.push_back(object);
        if (object.GetType() == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                visit(element);
            }
            return;
        }
        if (object.GetType() != kGADict && object.GetType() != kGAStream) return;
        GADict dict;
        if (object.GetType() == kGAStream)
            GAStream(object).GetDict(dict);
        else
            dict = GADict(object);
        if (dict.Has(kShadingType) && dict.Has(kFunction)) {
            GAObject function;
            dict.Get(function, kFunction);
            functions.push_back(function);
        }
        GADictIterator entries(dict);
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) visit(value);
    };
    GADict catalog;
    doc.GetCatalog(catalog);
    visit(catalog);
    return functions;
}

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
        std::vector<GAObject> entries;
        try {
            doc = GADoc(GPathName(file.c_str()), GBuffer(), 0);
            fDocs.push_back(doc);
            entries = ShadingFunctions(doc);
        } catch (const GException&) {
            continue;  // a file whose shadings cannot be reached
        }
        for (const GAObject& entry : entries) {
            SCOPED_TRACE(file);
            // One function, or an array of one-output functions.
            std::vector<std::shared_ptr<ColorFunction>> parts;
            std::vector<GAObject> objects;
            if (entry.GetType() == kGAArray) {
                const GAArray array(entry);
                for (int32_t i = 0; i < array.GetCount(); ++i) {
                    GAObject element;
                    array.Get(element, i);
                    objects.push_back(element);
                }
            } else {
                objects.push_back(entry);
            }
            bool usable = true;
            for (const GAObject& object : objects) {
                GSharedObject<GOFunction> engine;
                try {
                    engine = GOFunctionCreator::CreateFunction(object);
                } catch (const GException&) {
                }
                // Function-based shadings take two inputs: not a colour
                // function of one parameter.
                if (!engine || engine->GetInputCount() != 1) {
                    usable = false;
                    break;
                }
                parts.push_back(std::make_shared<DefaultColorFunction>(engine, nullptr, false));
            }
            if (!usable || parts.empty()) {
                ++notOneInput;
                continue;
            }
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
                const std::shared_ptr<StitchingColorFunction> fit = FitColorFunctions(parts, nullptr, false);
                const std::vector<float> got = Samples(*fit, 0, 1);
                const size_t n = parts.size();
                for (size_t f = 0; f < n; ++f) {
                    const std::vector<float> own = Samples(*parts[f], parts[f]->GetDomain().first, parts[f]->GetDomain().second);
                    const size_t outputs = static_cast<size_t>(parts[f]->GetOutputCount());
                    for (size_t i = 0; i < 1024; ++i) ASSERT_NEAR(got[i * n + f], own[i * outputs], 0.015f) << f << " " << i;
                }
            }
            ++fitted;
        }
    }
    std::printf("fitted %d shading functions; %d not of one input\n", fitted, notOneInput);
    EXPECT_GT(fitted, 0);
}

}  // namespace
