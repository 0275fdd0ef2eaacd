// Transfer functions on colour values: which sets do anything, which
// spaces take them, and the values they give (gray through the fourth of
// four functions, CMYK and process colorants through the complement).
// Ghostscript's separations of the fixed files are compared in the fix's
// own test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GOFunction.h"
#include "GOPath.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOVColorRuleTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GTable.h"
#include "TransferFunctionSupport.h"

using govfixture::Stream;

namespace {

// /Sq is y = x², /Four halves red/cyan, keeps green/magenta and
// blue/yellow and squares gray/black.
const char* const kTRResources =
    "/ExtGState << /Sq << /TR 5 0 R >> /Four << /TR [6 0 R /Identity /Identity 5 0 R] >> "
    "/Id << /TR /Identity >> /Ids << /TR [/Identity /Identity /Identity /Identity] >> /Def << /TR /Default >> >> "
    "/ColorSpace << /K [/Separation /Black /DeviceCMYK 7 0 R] /C [/Separation /Cyan /DeviceCMYK 7 0 R] "
    "/S [/Separation /Gold /DeviceCMYK 7 0 R] /CK [/DeviceN [/Cyan /Black] /DeviceCMYK 8 0 R] "
    "/CS [/DeviceN [/Cyan /Gold] /DeviceCMYK 8 0 R] /Ix [/Indexed /DeviceCMYK 1 <00000000FF000000>] "
    "/IR [/ICCBased 9 0 R] /IL [/ICCBased 10 0 R] /L [/Lab << /WhitePoint [0.9505 1 1.089] >>] >>";

const std::vector<std::string> kTRObjects = {
    "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>",
    "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >>",
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0.3 0.6 0 0.2] /N 1 >>",
    Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0.5 mul exch 0.8 mul exch 0 exch 0 exch }"),
    Stream("/N 3 /Alternate /DeviceRGB", "not a profile"),
    Stream("/N 3 /Alternate [/Lab << /WhitePoint [0.9505 1 1.089] >>]", "not a profile"),
};

std::string TRValues(const GTable<double>& values) {
    std::string out;
    for (int32_t i = 0; i < values.Count(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", values[i] + 0.0);
        out += (i ? " " : "") + std::string(text);
    }
    return out;
}

// Whether the set does anything, whether the space takes it, and the
// colour's values after applying it ("kept" when refused).
std::string TRDescribe(GOPath* path) {
    GTable<GOFunction*> functions;
    path->GetTransferFunctions(functions);
    GOColorSpec color(path->GetFillColor());
    std::string out = TransferFunctionSupport::IsCustom(functions) ? "custom" : "identity";
    out += TransferFunctionSupport::CanApply(color.GetColorSpace()) ? " takes " : " refuses ";
    if (!TransferFunctionSupport::Apply(functions, color)) return out + "kept";
    GTable<double> values;
    color.GetValue()->AppendComponents(values);
    return out + TRValues(values);
}

const struct {
    const char* content;
    const char* after;
} kTRCases[] = {
    {"/Sq gs 0.2 0.2 0.2 0.2 k", "custom takes 0.36 0.36 0.36 0.36"},
    {"/Four gs 0.4 g", "custom takes 0.16"},
    {"/Four gs 0.4 0.4 0.4 rg", "custom takes 0.20 0.40 0.40"},
    {"/Four gs 0.2 0.3 0 0.2 k", "custom takes 0.60 0.30 0.00 0.36"},
    {"/Sq gs /K cs 0.2 scn", "custom takes 0.36"},
    {"/Four gs /K cs 0.2 scn", "custom takes 0.36"},
    {"/Four gs /C cs 0.2 scn", "custom takes 0.60"},
    {"/Sq gs /S cs 0.2 scn", "custom refuses kept"},
    {"/Four gs /CK cs 0.2 0.2 scn", "custom takes 0.60 0.36"},
    {"/Sq gs /CS cs 0.2 0.2 scn", "custom refuses kept"},
    // The palette, not the index, would take the functions.
    {"/Sq gs /Ix cs 1 scn", "custom takes kept"},
    {"/Sq gs /IR cs 0.5 0.5 0.5 scn", "custom takes 0.25 0.25 0.25"},
    {"/Sq gs /IL cs 50 0 0 scn", "custom refuses kept"},
    {"/Sq gs /L cs 50 0 0 scn", "custom refuses kept"},
    {"/Id gs 0.2 g", "identity takes 0.20"},
    {"/Ids gs 0.2 0.2 0.2 0.2 k", "identity takes 0.20 0.20 0.20 0.20"},
    {"/Def gs 0.2 g", "identity takes 0.20"},
};

class TransferFunctionSupportTest : public govcolortest::ColorRuleTest {
protected:
    void LoadCases() {
        std::string content;
        for (const auto& c : kTRCases) content += "q " + std::string(c.content) + " 0 0 10 10 re f Q\n";
        Load(kTRResources, content, kTRObjects);
    }
};

}  // namespace

TEST_F(TransferFunctionSupportTest, SetsSpacesAndValues) {
    LoadCases();
    std::vector<std::string> described;
    govcolortest::ObjectWalk walk;
    walk.onPath = [&described](GOPath* path) { described.push_back(TRDescribe(path)); };
    Walk(walk);
    ASSERT_EQ(described.size(), std::size(kTRCases));
    for (size_t i = 0; i < described.size(); ++i) EXPECT_EQ(described[i], kTRCases[i].after) << kTRCases[i].content;
}

TEST_F(TransferFunctionSupportTest, ComponentsByTheirCount) {
    LoadCases();
    // The sets of the first two squares: one function, then four.
    std::vector<std::string> results;
    int32_t seen = 0;
    govcolortest::ObjectWalk walk;
    walk.onPath = [&](GOPath* path) {
        if (seen++ >= 2) return;
        GTable<GOFunction*> functions;
        path->GetTransferFunctions(functions);
        for (const std::vector<double>& values :
             std::vector<std::vector<double>>{{0.4}, {0.4, 0.4, 0.4}, {0.2, 0.2, 0.2, 0.2}, {0.2, 0.2}, {}}) {
            GTable<double> in;
            for (double v : values) in.Append(v);
            GTable<double> out;
            out.Append(9);
            TransferFunctionSupport::ApplyTransferFunctions(in, out, functions);
            results.push_back(TRValues(out));
        }
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", TransferFunctionSupport::ApplyTransferFunction(functions[0], 0.3));
        results.push_back(text);
    };
    Walk(walk);
    const std::vector<std::string> expected = {
        // y = x² for every component; two components are no colour it knows.
        "0.16", "0.16 0.16 0.16", "0.36 0.36 0.36 0.36", "", "", "0.09",
        // Four functions: gray the fourth, RGB the first three, CMYK all four.
        "0.16", "0.20 0.40 0.40", "0.60 0.20 0.20 0.36", "", "", "0.15",
    };
    EXPECT_EQ(results, expected);
    EXPECT_EQ(TransferFunctionSupport::ApplyTransferFunction(nullptr, 0.3), 0.3);
}
