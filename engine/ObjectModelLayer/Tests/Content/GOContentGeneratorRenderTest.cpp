// Small files whose pages are written back through the content writer and
// saved: each saved page must render, with pdftoppm, to exactly the pixels
// of the original page. The pages lean on what a written page changes
// around its content: the resources it names and the default spaces it
// keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GOContent.h"
#include "GOFunctionTestSupport.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOTextTestSupport.h"
#include "OvTestSupport.h"

namespace {

class GOContentGeneratorRenderTest : public gotexttest::TextTest {
protected:
    // Writes the objects with a catalog over the page tree 1 as a file.
    std::string WriteFixture(const std::string& name, std::map<int, std::string> objects) {
        objects[1000] = "<< /Type /Catalog /Pages 1 0 R >>";
        const std::string path = fScratch.File(name);
        std::ofstream(path, std::ios::binary) << gofntest::BuildPdf(objects);
        return path;
    }

    // Every page of `file` written back and saved as `saved`; the pages written.
    static std::vector<int32_t> WriteBack(const std::string& file, const std::string& saved) {
        return gorendertest::WriteBackPages(file, saved, [](GOPage&, GOContent& content) {
            content.MarkModified();
            return true;
        });
    }

    // What differs between the renderings of `original` and `saved`.
    std::string Differences(const std::string& original, const std::string& saved,
                            const std::vector<int32_t>& written) {
        std::vector<std::string> problems;
        const int32_t rendered = gorendertest::CompareSavedPages(original, saved, written, fScratch.Path(), problems,
                                                                 [](const std::string&, std::string&) { return 0; });
        if (rendered != static_cast<int32_t>(written.size())) problems.push_back("not every page rendered");
        std::string all;
        for (const std::string& line : problems) all += line + "\n";
        return all;
    }

    static bool HaveTools() { return ovtest::HaveTool("qpdf") && ovtest::HaveTool("pdftoppm"); }

    ovtest::ScratchDir fScratch;
};

// An RGB image of 2 x 2 pixels (its samples hold zero bytes, so the text
// is made with its length).
const std::string kRenderImage =
    "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 12 "
    ">>\nstream\n" +
    std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12) + "\nendstream";

// A page without resources of its own draws a form without resources,
// which names an image and a nested form that only the page tree's
// resources hold: the written page must leave those names resolvable.
TEST_F(GOContentGeneratorRenderTest, AFormWithoutResourcesKeepsTheInheritedNamesItUses) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf or pdftoppm missing";
    const std::string original = WriteFixture(
        "inherited.pdf",
        {{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox [0 0 200 200] "
             "/Resources << /XObject << /Fm0 3 0 R /Im0 4 0 R /Fm1 5 0 R >> >> >>"},
         {2, "<< /Type /Page /Parent 1 0 R /Contents 6 0 R >>"},
         {3, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                                  "q 80 0 0 80 10 10 cm /Im0 Do Q /Fm1 Do")},
         {4, kRenderImage},
         {5, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                                  "1 0 0 rg 110 110 60 60 re f")},
         {6, gofntest::StreamBody("", "0 0 1 rg 120 10 60 60 re f /Fm0 Do")}});
    const std::string saved = fScratch.File("inherited-saved.pdf");
    const std::vector<int32_t> written = WriteBack(original, saved);
    ASSERT_EQ(written, std::vector<int32_t>{1});
    EXPECT_EQ(Differences(original, saved, written), "");
}

// A page whose DefaultRGB is an ICC space paints in DeviceRGB, directly and
// through what it places; written back twice (the second time from the
// first saved file), it must still paint every colour through its default.
TEST_F(GOContentGeneratorRenderTest, ADefaultSpaceStaysWhileContentOfItsFamilyRemains) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf or pdftoppm missing";
    const std::string profile = ovtest::ReadFileBytes("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
    if (profile.empty()) GTEST_SKIP() << "no RGB profile";
    struct Case {
        const char* name;
        const char* page;     // extra entries of the page dictionary
        const char* content;  // the page's content
    };
    const Case cases[] = {
        {"paths", "", "0.2 0.6 0.3 rg 10 10 80 80 re f 0.7 0.2 0.5 RG 4 w 100 100 80 80 re S"},
        {"an image", "", "0.2 0.6 0.3 rg 10 10 80 80 re f q 80 0 0 80 110 10 cm /Im0 Do Q"},
        {"a device group", "/Group << /S /Transparency /CS /DeviceRGB >>", "0.2 0.6 0.3 rg 10 10 80 80 re f"},
        // The group's space is a device space of the page, but the forms
        // paint in DeviceRGB through the page's default.
        {"forms under a device group", "/Group << /S /Transparency /CS /DeviceRGB >>",
         "0.2 0.6 0.3 rg 10 10 80 80 re f /Fm0 Do /Fm1 Do"},
        {"a form with a device group", "", "/Fm2 Do 0.2 0.6 0.3 rg 10 10 80 80 re f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = WriteFixture(
            "default.pdf",
            {{1, "<< /Type /Pages /Kids [2 0 R] /Count 1 /MediaBox [0 0 200 200] >>"},
             {2, std::string("<< /Type /Page /Parent 1 0 R /Contents 6 0 R ") + c.page +
                     " /Resources << /ColorSpace << /DefaultRGB [/ICCBased 7 0 R] >> "
                     "/XObject << /Fm0 3 0 R /Im0 4 0 R /Fm1 5 0 R /Fm2 8 0 R >> >> >>"},
             {3, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200]",
                                      "0.1 0.3 0.8 rg 110 110 60 60 re f")},
             {4, kRenderImage},
             {5, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << >>",
                                      "0.8 0.3 0.1 rg 10 110 60 60 re f")},
             {6, gofntest::StreamBody("", c.content)},
             {7, gofntest::StreamBody("/N 3", profile)},
             {8, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << >> "
                                      "/Group << /S /Transparency /CS /DeviceRGB >>",
                                      "0.8 0.3 0.1 rg 10 110 60 60 re f")}});
        const std::string once = fScratch.File("default-once.pdf");
        const std::string twice = fScratch.File("default-twice.pdf");
        const std::vector<int32_t> written = WriteBack(original, once);
        ASSERT_EQ(written, std::vector<int32_t>{1});
        EXPECT_EQ(Differences(original, once, written), "");
        ASSERT_EQ(WriteBack(once, twice), std::vector<int32_t>{1});
        EXPECT_EQ(Differences(original, twice, written), "");
    }
}

}  // namespace
