/*
 * Checks the PDF calculator functions that turn ink tints into CMYK in three ways: by their exact
 * text, through the engine's own evaluator, and by rendering a small PDF with Ghostscript. Ink
 * registers the test inks in the shared separation manager, and the cases hold pointers to those
 * entries. Both numeric tests draw on the fixture's one table: Transform writes the function for a
 * case, and ExpectedOf works out the same blend in plain C++. The engine must be running and fDoc
 * open before a transform is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ColorList.h"
#include "DocumentFilesTestSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GName.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GAFilter.h"
#include "GAFilterImp.h"
#include "GTable.h"
#include "OvTestSupport.h"
#include "Separation.h"
#include "TintTransforms.h"

namespace {

using namespace KvelDoc;

// Without cmyk values an ink that is already registered is returned as it stands, so the process
// inks keep the look the manager has for them. Passing values registers the ink again through
// AddOrUpdate, so a spot has the stated look whichever test ran first.
const KvelColor::Separation& Ink(const KvelSys::Core::uni16string& name, std::vector<float> cmyk = {}) {
    auto& manager = KvelColor::SeparationManager::Instance();
    const auto found = manager.Find(name);
    if (found != manager.end() && cmyk.empty()) return *found->second;
    KvelColor::Representation look;
    look.SetCmyk(cmyk);
    return *manager.AddOrUpdate(name, name, -1, KvelColor::Normal, look);
}

const KvelColor::Separation& Cyan() { return Ink(u"Cyan"); }
const KvelColor::Separation& Magenta() { return Ink(u"Magenta"); }
const KvelColor::Separation& Yellow() { return Ink(u"Yellow"); }
const KvelColor::Separation& Black() { return Ink(u"Black"); }

// 1 - Π (1 - t_j · v_jc) for each process output c.
std::vector<double> Expected(const SeparationRefs& inks, const std::vector<double>& tints) {
    std::vector<double> out;
    for (size_t c = 0; c < 4; ++c) {
        double keep = 1;
        // Each ink lets 1 - tint * value of the output through, and the shares multiply. For tints
        // 0.5 and 0.8 of inks with cyan 0.1 and 0.9, keep is 0.95 * 0.28 = 0.266, so cyan comes
        // out as 0.734.
        for (size_t j = 0; j < inks.size(); ++j) keep *= 1 - tints[j] * inks[j]->GetRepresentation().GetCmyk()[c];
        out.push_back(1 - keep);
    }
    return out;
}

// The texts are compared byte for byte, so a change in number format or line breaks fails here
// even when the function still computes the same values. No engine is needed for this.
TEST(TintTextTest, TheCalculatorTexts) {
    const KvelColor::Separation& spot = Ink(u"Tint Text Spot", {0.5f, 0.0f, 1.0f, 0.0f});
    struct Case {
        const char* what;
        std::string text, expected;
    };
    // The inputs lie on the stack in ink order, the last on top, and C M Y K must remain. Magenta
    // and black start as m k: "0.0 3 1 roll" gives 0 m k and "0.0 exch" gives 0 m 0 k. Black
    // before cyan starts as k c; copies are built above the inputs, then "6 -2 roll" brings k c to
    // the top for the two pops. In the blend of one spot, each line leaves its result under the
    // tint, which the last pop removes.
    const Case cases[] = {
        {"process in order", ProcessPassText({&Magenta(), &Black()}), "{\n0.0 3 1 roll\n0.0 exch\n}"},
        {"process out of order", ProcessPassText({&Black(), &Cyan()}),
         "{\n0 index\n0.0\n0.0\n4 index\n6 -2 roll\npop\npop\n}"},
        {"four in order", ProcessPassText({&Cyan(), &Magenta(), &Yellow(), &Black()}), "{\n}"},
        {"one spot",
         MultiplyBlendText({&spot}),
         "{\n"
         "1.0 1 index 0.500000 mul 1.0 exch sub mul 1.0 exch sub 2 1 roll\n"
         "1.0 1 index 0.000000 mul 1.0 exch sub mul 1.0 exch sub 2 1 roll\n"
         "1.0 1 index 1.000000 mul 1.0 exch sub mul 1.0 exch sub 2 1 roll\n"
         "1.0 1 index 0.000000 mul 1.0 exch sub mul 1.0 exch sub 2 1 roll\n"
         "pop\n}"},
        {"a spot alone", SeparationTintText(spot), "{\ndup 0.5 mul exch\ndup 0 mul exch\ndup 1 mul exch\ndup 0 mul exch\npop\n}"},
        {"yellow alone", SeparationTintText(Yellow()), "{\n0.0 0.0 0.0\n4 2 roll\n}"},
        {"cyan alone", SeparationTintText(Cyan()), "{\n0.0 0.0 0.0\n}"},
        {"registration", RegistrationTintText(), "{ dup 2 copy }"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
    // A spot has no process channel to pass its tint to, so the pass-through text refuses it. The
    // blend text refuses an empty list and a null ink with the same exception type.
    EXPECT_THROW(ProcessPassText({&spot}), std::invalid_argument);
    EXPECT_THROW(MultiplyBlendText({}), std::invalid_argument);
    EXPECT_THROW(MultiplyBlendText({nullptr}), std::invalid_argument);
}

class TintTransformsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDoc.Open();
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when the document was never opened, hence the
        // check before closing.
        if (fDoc.IsValid()) fDoc.Close();
        fDoc = GADoc();
    }

    // Inks and tints are matched by index, and the tints are also the function's inputs in that
    // order.
    struct Case {
        const char* what;
        SeparationRefs inks;
        std::vector<double> tints;
        // 0 the list's transform, 1 one separation's, 2 registration.
        int kind = 0;
    };

    // The table mixes process inks in and out of CMYK order, spots, and both together, because the
    // text tests show that the order of the inks changes the program written. The registration
    // case carries black only to fill the ink slot; neither its transform nor its expected value
    // reads it.
    std::vector<Case> Cases() const {
        const KvelColor::Separation& a = Ink(u"Tint Spot A", {0.1f, 0.7f, 0.2f, 0.0f});
        const KvelColor::Separation& b = Ink(u"Tint Spot B", {0.9f, 0.1f, 0.0f, 0.3f});
        const KvelColor::Separation& half = Ink(u"Tint Spot Half", {0.5f, 0.0f, 1.0f, 0.0f});
        return {
            {"one spot", {&half}, {0.6}},
            {"two spots", {&a, &b}, {0.5, 0.8}},
            {"a spot and black", {&a, &Black()}, {1.0, 0.4}},
            {"three inks", {&b, &Cyan(), &a}, {0.3, 0.5, 0.9}},
            {"magenta and black", {&Magenta(), &Black()}, {0.3, 0.7}},
            {"black and cyan", {&Black(), &Cyan()}, {0.25, 0.9}},
            {"the four process inks", {&Cyan(), &Magenta(), &Yellow(), &Black()}, {0.1, 0.2, 0.3, 0.4}},
            {"yellow, magenta and cyan", {&Yellow(), &Magenta(), &Cyan()}, {0.6, 0.2, 1.0}},
            {"a spot alone", {&a}, {0.45}, 1},
            {"yellow alone", {&Yellow()}, {0.4}, 1},
            {"black alone", {&Black()}, {0.8}, 1},
            {"registration", {&Black()}, {0.5}, 2},
        };
    }

    GAStream Transform(const Case& c) const {
        switch (c.kind) {
        case 1: return MakeSeparationTintTransform(*c.inks[0], fDoc);
        case 2: return MakeRegistrationTintTransform(fDoc);
        default: return MakeSeparationsTintTransform(c.inks, fDoc);
        }
    }
    // Registration puts its one tint on all four plates, so 0.5 gives four times 0.5 and the blend
    // formula is not used.
    static std::vector<double> ExpectedOf(const Case& c) {
        return c.kind == 2 ? std::vector<double>(4, c.tints[0]) : Expected(c.inks, c.tints);
    }

    // Declared before fDoc and therefore destroyed after it, so the engine helper outlives the
    // document handle.
    document_files_test::EngineFiles fEngine;
    GADoc fDoc;
};

// The engine's calculator evaluates each written transform to the blend.
TEST_F(TintTransformsTest, TheEnginesEvaluatorAgrees) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const GAStream stream = Transform(c);
        GADict dict;
        stream.GetDict(dict);
        // Put in this order; the engine's dictionary keeps its own order.
        for (const char* key : {"FunctionType", "Domain", "Range"}) EXPECT_TRUE(dict.Has(GName(key))) << key;
        // Compressed, as the engine writes its LZW filter: Flate.
        GTable<GAFilter> filters;
        stream.GetFilters(filters);
        // Asserted, not just expected, since the next line reads the first filter.
        ASSERT_EQ(filters.Count(), 1);
        EXPECT_EQ(filters[0].GetType(), kGAFilterFlate);
        // The function is built from the stream itself, so the engine has to decode and parse what
        // was written before it can evaluate it.
        GSharedObject<GOFunction> function(GOObjectFactory::GetInstance()->CreateFunction(stream));
        ASSERT_TRUE(function);
        EXPECT_EQ(function->GetFunctionType(), GOFunction::kCalculatorFunction);
        EXPECT_EQ(function->GetInputCount(), static_cast<int32_t>(c.tints.size()));
        EXPECT_EQ(function->GetOutputCount(), 4);
        // Sweep each input from 0 to its tint; the others stay at theirs.
        for (int step = 0; step <= 4; ++step) {
            std::vector<double> tints = c.tints;
            // The first tint moves in quarters: for black alone at 0.8 the inputs are 0, 0.2, 0.4,
            // 0.6 and 0.8. Step 0 covers the case of no ink from the first input.
            tints[0] = c.tints[0] * step / 4;
            Case at = c;
            at.tints = tints;
            GTable<double> in, out;
            for (double t : tints) in.Append(t);
            function->Evaluate(in, out);
            ASSERT_EQ(out.Count(), 4);
            const std::vector<double> expected = ExpectedOf(at);
            for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(out[i], expected[static_cast<size_t>(i)], 1e-6) << step << " " << i;
        }
    }
}

// A raw space would end a PDF name, so it is written as #20: "Tint Spot A" becomes
// /Tint#20Spot#20A. Other characters are narrowed to one byte, which suits the ASCII names used
// here.
std::string NameOf(const KvelColor::Separation& separation) {
    std::string name;
    for (char16_t u : separation.GetName()) {
        if (u == ' ') name += "#20";
        else name += static_cast<char>(u);
    }
    return "/" + name;
}

// Ghostscript, separating the page onto the process plates through each
// written transform, gives the blend within one step of 255.
TEST_F(TintTransformsTest, GhostscriptsSeparationsAgree) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs is missing";
    const std::vector<Case> cases = Cases();
    // The object at index i gets number i + 1. The page tree is object 2, and its text stays empty
    // until the page numbers are known.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Each case adds three objects in a fixed order: page, content, function. Case 0 gets 3, 4
        // and 5, case 1 gets 6, 7 and 8; the references page + 1 and page + 2 hold only while the
        // three pushes keep that order.
        const size_t page = 3 + 3 * i;
        kids += std::to_string(page) + " 0 R ";
        std::string space, tints;
        if (c.kind == 2)
            space = "[/Separation /All /DeviceCMYK";
        else if (c.kind == 1)
            space = "[/Separation " + NameOf(*c.inks[0]) + " /DeviceCMYK";
        else {
            space = "[/DeviceN [";
            for (const KvelColor::Separation* ink : c.inks) space += NameOf(*ink) + " ";
            space += "] /DeviceCMYK";
        }
        for (double t : c.tints) tints += std::to_string(t) + " ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /ColorSpace << /CS0 " +
                          space + " " + std::to_string(page + 2) + " 0 R] >> >> /Contents " +
                          std::to_string(page + 1) + " 0 R >>");
        const std::string content = "/CS0 cs " + tints + "scn 0 0 10 10 re f";
        // The length counts the content alone; the line break before endstream is not part of it.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        // The function as written, decoded again.
        const GAStream stream = Transform(c);
        std::unique_ptr<GInStream> decoded(stream.GetInStream(true));
        ASSERT_TRUE(decoded);
        std::string code;
        GBuffer chunk;
        while (decoded->Read(chunk, 4096) > 0)
            code.append(reinterpret_cast<const char*>(chunk.Data()), static_cast<size_t>(chunk.Length()));
        EXPECT_EQ(code.front(), '{');
        std::string domain;
        // The domain needs one pair for each input, so two inks give "0 1 0 1 ".
        for (size_t j = 0; j < c.tints.size(); ++j) domain += "0 1 ";
        objects.push_back("<< /FunctionType 4 /Domain [" + domain + "] /Range [0 1 0 1 0 1 0 1] /Length " +
                          std::to_string(code.size()) + " >>\nstream\n" + code + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(cases.size()) + " >>";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so the offset points at its number, as the
        // cross-reference table requires.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // A cross-reference entry is exactly 20 bytes, with the space and line break at its end
        // included. Readers find entries by that fixed size, so the padding must stay.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const std::string file = fEngine.Scratch().File("tints.pdf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the script opens it. Binary mode keeps line breaks, and with them the offsets, unchanged.
    std::ofstream(file, std::ios::binary) << pdf;

    std::string plates;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelDoc/Pdf/Tests/tint_plates.py"), file},
                                     plates),
              0);
    std::istringstream lines(plates);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script's output is read as four whole numbers for each page, in the order of the
        // cases. Output that ends early stops the test at the first case without values.
        int values[4] = {-1, -1, -1, -1};
        ASSERT_TRUE(lines >> values[0] >> values[1] >> values[2] >> values[3]);
        const std::vector<double> expected = ExpectedOf(c);
        // An expected 0.3 is 76.5 of 255, so both 76 and 77 pass; the tiny extra allows for
        // floating-point error at the limit.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(values[i] / 255.0, expected[static_cast<size_t>(i)], 1.0 / 255 + 1e-9) << i;
    }
}

}  // namespace
