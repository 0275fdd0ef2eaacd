// The colour conversion fix run from a stored action list: saved into a
// list file in its short form, read back, built through the registry and
// run by the actor over corpus files and a fixture. Afterwards the pages
// paint with CMYK only, Ghostscript separates them into the process plates
// alone, qpdf checks the saved files, and the fixture's RGB
// rectangle holds the device formula's CMYK in its content stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GCColorManipulation.h"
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
        const std::string path = File("convert.kxl");
        GmActionListFile file(gmtest::PathOf(path), true);
        file.GetActionList()->SetName(GString("Convert"));
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVChangeConvertColor convert(0x202, 3);
        for (GOVisitorBase* action : {static_cast<GOVisitorBase*>(&all), static_cast<GOVisitorBase*>(&convert)}) {
            const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
            GOValueDict values(dict);
            action->SaveIdentity(values, file.GetContainer());
            file.GetActionList()->GetData().Append(dict);
        }
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }

    // Builds the stored list and runs it over the file; the saved copy.
    std::string RunList(const std::string& input, const std::string& output) {
        GmActionListFile list(gmtest::PathOf(WriteList()), false);
        EXPECT_TRUE(list.IsValid());
        GTable<GOVisitorBase*> built;
        EXPECT_EQ(BuildActionListVisitors(*list.GetActionList(), built), 0);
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
        if (ovtest::HaveTool("gs"))
            EXPECT_EQ(SeparationPlates(saved, std::string(name) + "-plates"),
                      std::set<std::string>({"Cyan", "Magenta", "Yellow", "Black"}));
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
