// The colour conversion fix run from a stored action list: saved into a
// list file in its short form, read back, built through the registry and
// run by the actor over corpus files and a fixture. Afterwards the pages
// paint with CMYK only, Ghostscript separates them into the process plates
// alone, qpdf checks the saved files, and the fixture's RGB
// rectangle holds the device formula's CMYK in its content stream. With
// colour management on, pdftoppm shows the converted pages as the
// originals within the profiles' round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVChangeConvertColor.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GOVDocumentTestSupport.h"
#include "GmInterpreterTestSupport.h"
#include "OvTestSupport.h"

namespace {

// A one-page file painting the content.
std::string GmCCOnePage(const std::string& content) {
    const std::string bodies[] = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    std::string out = "%PDF-1.7\n";
    std::string xref = "xref\n0 5\n0000000000 65535 f \n";
    for (int i = 0; i < 4; ++i) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", out.size());
        xref += line;
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const size_t start = out.size();
    return out + xref + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

class GmConvertColorActionListTest : public gmitest::InterpreterTest {
protected:
    void SetUp() override {
        gmitest::InterpreterTest::SetUp();
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCColorManipulation::Instance().SetCMMMode(2, GCColorManipulation::kObjects);
        GCColorManipulation::Instance().SetCMMMode(2, GCColorManipulation::kImages);
    }
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        gmitest::InterpreterTest::TearDown();
    }

    // Select everything, convert fill and stroke to DeviceCMYK.
    std::string WriteList() {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVChangeConvertColor convert(0x202, 3);
        return gmitest::WriteActionList(File("convert.kxl"), "Convert", {&all, &convert});
    }

    // Builds the stored list and runs it over the file; the saved copy.
    std::string RunList(const std::string& input, const std::string& output) {
        GmActionListFile list(gmtest::PathOf(WriteList()), false);
        EXPECT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
        EXPECT_EQ(built.Count(), 2);
        auto* convert = built.Count() == 2 ? dynamic_cast<GOVChangeConvertColor*>(built[1]) : nullptr;
        EXPECT_TRUE(convert);
        if (convert) {
            EXPECT_EQ(convert->GetTargetKind(), 0x202);
            EXPECT_EQ(convert->GetSide(), 3);
        }
        GOVTable chain;
        for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);
        GODocument document(GPathName(input.c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        const std::string saved = File(output);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        return saved;
    }

    // Whether any page of the file paints in gray, RGB or a CIE-based space.
    static bool PaintsOutsideCMYK(const std::string& path, bool& cmyk) {
        GODocument document(GPathName(path.c_str()));
        GOContextScope scope(&document);
        bool any = false;
        cmyk = false;
        for (int32_t p = 0; p < document.GetPageCount(); ++p) {
            GSharedObject<GOPage> page = document.GetPage(p);
            bool gray = false, rgb = false, process = false, cie = false;
            GOPDFXSupport::GetUsedDeviceFamilies(page.Get(), gray, rgb, process, cie, true, false, false);
            any |= gray || rgb || cie;
            cmyk |= process;
        }
        return any;
    }
};

}  // namespace

TEST_F(GmConvertColorActionListTest, CorpusFilesPaintInCMYKOnly) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    int32_t converted = 0;
    for (const char* name :
         {"issue10529", "issue16176", "cmykjpeg", "calrgb", "issue6127", "function_based_shading", "colorkeymask"}) {
        SCOPED_TRACE(name);
        const std::string input = corpus + "/" + name + ".pdf";
        bool cmyk = false;
        const bool before = PaintsOutsideCMYK(input, cmyk);
        const std::string saved = RunList(input, std::string(name) + "-cmyk.pdf");
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const bool after = PaintsOutsideCMYK(saved, cmyk);
        EXPECT_FALSE(after) << "before: " << before;
        EXPECT_TRUE(cmyk);
        // Ghostscript separates the first page into the process plates alone.
        if (ovtest::HaveTool("gs")) {
            EXPECT_EQ(SeparationPlates(saved, std::string(name) + "-plates"),
                      std::set<std::string>({"Cyan", "Magenta", "Yellow", "Black"}));
        }
        converted += before;
    }
    // All but the two CMYK files painted in other spaces before.
    EXPECT_EQ(converted, 5);
}

TEST_F(GmConvertColorActionListTest, AFixtureRectangleTakesTheDeviceFormula) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    const std::string content = "0.2 0.4 0.6 rg 0 0 10 10 re f";
    const std::string input = File("rect.pdf");
    {
        std::ofstream out(input, std::ios::binary);
        out << GmCCOnePage(content);
    }
    const std::string saved = RunList(input, "rect-cmyk.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::string expanded = File("rect-cmyk.qdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--qdf", "--object-streams=disable", saved, expanded}), 0);
    const std::string data = ovtest::ReadFileBytes(expanded);
    // c = 1 - r, m = 1 - g, y = 1 - b, black taken out: k = min(c, m, y).
    EXPECT_NE(data.find("0.4 0.2 0 0.4 k"), std::string::npos) << data;
    EXPECT_EQ(data.find("rg"), std::string::npos) << data;
}

// With colour management on, a converted page shows through the profiles
// as the original did, within what the round trip of its colours through
// them takes: pdftoppm renders both with the same profiles and without
// anti-aliasing, and no pixel of the converted page differs from the
// original by more than that pixel's own RGB -> CMYK -> RGB round trip
// (GmRenderRoundTrip.py), plus a bound per file.
TEST_F(GmConvertColorActionListTest, ManagedConversionRendersWithinTheProfilesRoundTrip) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const std::string folder = "/usr/share/color/icc/ghostscript/";
    const std::string gray = folder + "default_gray.icc", rgb = folder + "srgb.icc", cmyk = folder + "default_cmyk.icc";
    if (!ovtest::HaveTool("pdftoppm") || !govdoctest::HavePython("PIL.ImageCms") || !std::ifstream(gray) ||
        !std::ifstream(rgb) || !std::ifstream(cmyk))
        GTEST_SKIP() << "needs pdftoppm, PIL and the Ghostscript profiles";
    GCColorManipulation& context = GCColorManipulation::Instance();
    // The profiles of the families; a calibrated RGB space is read through
    // the RGB profile when one is set for the source side, by its own
    // calibration otherwise.
    auto useProfiles = [&](bool rgbSource) {
        for (int32_t stack : {GCColorManipulation::kObjects, GCColorManipulation::kImages}) {
            context.SetCMMMode(1, stack);
            context.SetRenderingIntent(3, stack);
            const struct {
                int32_t family, side;
                const std::string* path;
            } profiles[] = {{2, 0, &gray}, {3, 0, rgbSource ? &rgb : nullptr}, {4, 0, &cmyk}, {4, 1, &cmyk}};
            for (const auto& profile : profiles) {
                if (profile.path)
                    context.SetProfile(profile.family, profile.side,
                                       new GICCProfileReader(GPathName(profile.path->c_str())), stack);
                // Mode 2: no profile, the space's own calibration.
                context.SetProfileMode(profile.family, profile.side, profile.path ? 1 : 2, stack);
            }
        }
    };
    // One page at 36 dpi, every device space shown through its profile
    // (a display profile of pdftoppm's own choice: given one, it shows
    // calibrated RGB black).
    auto render = [&](const std::string& pdf, int32_t page, const std::string& stem) {
        const std::string number = std::to_string(page);
        EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-q", "-r", "36", "-f", number, "-l", number, "-singlefile", "-aa", "no",
                                   "-aaVector", "no", "-defaultgrayprofile", gray, "-defaultrgbprofile", rgb,
                                   "-defaultcmykprofile", cmyk, pdf, File(stem)}),
                  0);
        return File(stem) + ".ppm";
    };
    const struct {
        const char* name;
        int32_t page;
        // Whether the RGB profile stands for the file's RGB colours.
        bool rgbSource;
        // In pixels: what the original cannot show, left out.
        const char* leftOut;
        // The most a pixel may exceed its own round trip by (of 255).
        int bound;
    } files[] = {
        {"issue10529", 1, true, nullptr, 3},
        {"issue16176", 1, true, nullptr, 3},
        {"cmykjpeg", 1, true, nullptr, 3},
        // The first page paints the colours of an identity matrix, most of
        // them outside every gamut, which the renderer clips in RGB and the
        // conversion in CMYK; the second has measured primaries.
        {"calrgb", 2, false, nullptr, 3},
        {"issue6127", 1, true, nullptr, 3},
        // The lower left shading's function applies "mod" to reals, which
        // the renderer refuses: the original shows nothing there. The other
        // shadings are converted into sampled functions, whose steps show on
        // the fine rings of the middle one.
        {"function_based_shading", 1, true, "15,220,100,305", 56},
    };
    const std::string script = ovtest::SourceFile("engine/ProfileInterpreter/Tests/GmRenderRoundTrip.py");
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        useProfiles(file.rgbSource);
        const std::string input = corpus + "/" + file.name + ".pdf";
        const std::string saved = RunList(input, std::string(file.name) + "-managed.pdf");
        bool cmykUsed = false;
        EXPECT_FALSE(PaintsOutsideCMYK(saved, cmykUsed));
        EXPECT_TRUE(cmykUsed);
        const std::string before = render(input, file.page, std::string(file.name) + "-before");
        const std::string after = render(saved, file.page, std::string(file.name) + "-after");
        std::vector<std::string> command = {govdoctest::kPython, script, before, after, rgb, cmyk, "3"};
        if (file.leftOut) command.push_back(file.leftOut);
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture(command, out), 0) << out;
        std::cout << file.name << ": " << out;
        std::istringstream fields(out);
        std::map<std::string, int> values;
        for (std::string field; fields >> field;) {
            const size_t at = field.find('=');
            if (at != std::string::npos) values[field.substr(0, at)] = std::atoi(field.c_str() + at + 1);
        }
        ASSERT_EQ(values.count("excess"), 1u) << out;
        EXPECT_LE(values["excess"], file.bound) << out;
    }
}
