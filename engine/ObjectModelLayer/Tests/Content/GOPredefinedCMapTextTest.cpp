// Text in the predefined CMaps of the CJK character collections, read
// through the installed CMap resources: every glyph's code against the
// page's strings split by Python's own codec of the CMap, its text against
// pdftotext's, and the page written back through the content writer keeps
// the bytes of its strings and renders with pdftoppm to the same pixels.
// A real Japanese file in a vertical CMap, and a generated file per
// collection with horizontal and vertical CMaps, byte-coded and UCS-2.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GFFontSystem.h"
#include "GOContent.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOTextTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "OvTestSupport.h"

namespace {

const char* const kCMapOracle = "engine/ObjectModelLayer/Tests/Content/cmap_text_oracle.py";

// One glyph as the engine reads it.
struct CMapGlyph {
    std::string code;     // hexadecimal bytes
    std::string text;     // UTF-8; empty when the font gives none
};

std::string CMapUTF8(int32_t unicode) {
    if (unicode < 0) return std::string();
    std::u16string units;
    if (unicode < 0x10000) {
        units += static_cast<char16_t>(unicode);
    } else {
        units += static_cast<char16_t>(0xD800 + ((unicode - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((unicode - 0x10000) & 0x3FF));
    }
    const GBuffer bytes(units.data(), static_cast<int32_t>(units.size() * 2));
    return GString(bytes, GUnicodeEncoding::Instance()).ToStdString(GUTF8Encoding::Instance());
}

// The glyphs of the texts of a content in content order, with those of the
// forms it paints where it paints them and of its marked contents.
void CMapGlyphsOf(GOContent& content, int32_t depth, std::vector<CMapGlyph>& glyphs) {
    ASSERT_LT(depth, 16) << "forms nested too deep";
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* object = content.GetAt(i);
        GOContent* inner = nullptr;
        if (object->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind)))
            inner = static_cast<GOForm*>(object)->GetContent();
        else if (object->GetTypeSet().Intersects(GOTypeSet(GOMarkedContainer::kKind)))
            inner = static_cast<GOMarkedContainer*>(object)->GetMarkedContent();
        if (inner) {
            CMapGlyphsOf(*inner, depth + 1, glyphs);
            continue;
        }
        auto* text = dynamic_cast<GOText*>(object);
        if (!text) continue;
        GOTextIterator it(*text);
        while (it.Next()) {
            GBuffer code;
            it.GetCodeBytes(code);
            glyphs.push_back(
                {ovtest::HexText(std::string(reinterpret_cast<const char*>(code.Data()), code.Length())),
                 CMapUTF8(it.GetUnicode())});
        }
    }
}

// UTF-8 text split into characters, white space left out (the tools place
// spaces by the gaps they see, and write a no-break or ideographic space as
// a gap).
std::vector<std::string> CMapCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string c = text.substr(i, length);
        i += length;
        if (c == " " || c == "\n" || c == "\f" || c == "\t" || c == "\r" || c == "\xC2\xA0" ||
            c == "\xE3\x80\x80")
            continue;
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> CMapLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::string CMapJoined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += item + " ";
    return out;
}

class GOPredefinedCMapTextTest : public gotexttest::TextTest {
protected:
    void SetUp() override {
        gotexttest::TextTest::SetUp();
        if (!ovtest::HaveTool("/usr/bin/python3") || !ovtest::HaveTool("pdftotext") ||
            !ovtest::HaveTool("pdftoppm") || !ovtest::HaveTool("qpdf"))
            GTEST_SKIP() << "python3, poppler-utils or qpdf missing";
    }

    // Why the installed resources cannot read these CMaps and collection
    // (no poppler-data); empty when they can.
    static std::string MissingResources(const std::vector<std::string>& cmaps, const std::string& ordering) {
        for (const std::string& name : cmaps) {
            GFCMapCID cmap;
            if (!GFFontSystem::GetManager()->LoadPredefinedCMap(name, cmap))
                return "the CMap " + name + " is not installed (poppler-data) in any of " +
                       CMapJoined(GFFontSystem::GetCMapFolders());
        }
        if (!GFFontSystem::GetCIDTexts("Adobe", ordering))
            return "no text of Adobe-" + ordering + " is installed (poppler-data) in " +
                   GFFontSystem::GetCIDToUnicodeFolder();
        return std::string();
    }

    std::string Oracle(const std::vector<std::string>& args) {
        std::vector<std::string> command = {"/usr/bin/python3", ovtest::SourceFile(kCMapOracle)};
        command.insert(command.end(), args.begin(), args.end());
        std::string output;
        const int status = ovtest::RunToolCapture(command, output);
        if (status == 77) fSkip = output;
        EXPECT_TRUE(status == 0 || status == 77) << output;
        return status == 0 ? output : std::string();
    }

    // Reads page 1 of `pdf` with its glyphs against the oracles, writes it
    // back and checks the saved file; `minimum` glyphs at least.
    void CheckPage(const std::string& pdf, size_t minimum) {
        SCOPED_TRACE(pdf);
        std::vector<CMapGlyph> glyphs;
        const std::string saved = fScratch.File("saved.pdf");
        const auto firstPage = [&](GOPage& page, GOContent& content) {
            if (page.GetIndex() == 0) CMapGlyphsOf(content, 0, glyphs);
            content.MarkModified();
            return page.GetIndex() == 0;
        };
        const std::vector<int32_t> written = gorendertest::WriteBackPages(pdf, saved, firstPage);
        ASSERT_EQ(std::vector<int32_t>{1}, written) << "the page was not written back";
        ASSERT_GE(glyphs.size(), minimum);

        // The codes: those of an independent split of the strings.
        const std::vector<std::string> codes = CMapLines(Oracle({"codes", pdf, "1"}));
        if (!fSkip.empty()) GTEST_SKIP() << fSkip;
        std::vector<std::string> ours;
        for (const CMapGlyph& g : glyphs) ours.push_back(g.code);
        EXPECT_EQ(CMapJoined(codes), CMapJoined(ours)) << "codes";

        // The text: pdftotext's, character by character.
        std::string text;
        ASSERT_EQ(0, ovtest::RunToolCapture({"pdftotext", "-q", "-raw", "-f", "1", "-l", "1", pdf, "-"}, text));
        const std::vector<std::string> theirs = CMapCharacters(text);
        std::vector<std::string> read;
        size_t missing = 0;
        for (const CMapGlyph& g : glyphs) {
            if (g.text.empty()) ++missing;
            for (const std::string& c : CMapCharacters(g.text)) read.push_back(c);
        }
        EXPECT_EQ(0u, missing) << "glyphs without text";
        EXPECT_EQ(theirs.size(), read.size()) << "glyph count";
        EXPECT_EQ(CMapJoined(theirs), CMapJoined(read)) << "text";

        // Written back: the same strings byte for byte, the same glyphs, the
        // same pixels.
        std::string before, after;
        for (const std::string& s : CMapLines(Oracle({"strings", pdf, "1"}))) before += s;
        for (const std::string& s : CMapLines(Oracle({"strings", saved, "1"}))) after += s;
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(before, after) << "the bytes of the strings";
        EXPECT_EQ(CMapJoined(codes), CMapJoined(CMapLines(Oracle({"codes", saved, "1"})))) << "codes written back";
        std::vector<std::string> problems;
        const int32_t rendered = gorendertest::CompareSavedPages(pdf, saved, written, fScratch.Path(), problems);
        EXPECT_EQ(1, rendered);
        std::string list;
        for (const std::string& line : problems) list += line + "\n";
        EXPECT_TRUE(problems.empty()) << list;
    }

    ovtest::ScratchDir fScratch;
    std::string fSkip;
};

// The corpus pages in predefined CMaps other than the identity ones (as
// pdffonts lists them), fonts without their programs and without ToUnicode
// maps: first a Japanese page in a vertical CMap (Latin letters and kana in
// 90ms-RKSJ-V). The page of issue15053.pdf shows its text in such a CMap
// in form fields, which pdftotext reads with the page and the page's
// content does not hold.
TEST_F(GOPredefinedCMapTextTest, CorpusPagesInPredefinedCMapsReadWithTheirGlyphsAndWriteBackWhole) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "corpus not present";
    const struct {
        const char* file;
        std::vector<std::string> cmaps;
        const char* ordering;
        size_t glyphs;
    } pages[] = {
        {"issue11555.pdf", {"90ms-RKSJ-V"}, "Japan1", 14},
        {"90ms_rksj_h_sample.pdf", {"90ms-RKSJ-H"}, "Japan1", 17},
        {"noembed-sjis.pdf", {"90ms-RKSJ-H"}, "Japan1", 5},
        {"issue13343.pdf", {"90ms-RKSJ-H"}, "Japan1", 8},
        {"issue6286.pdf", {"UniJIS-UCS2-H"}, "Japan1", 40},
        // Its UniCNS-UTF16-H text is in a form, one code of it in the
        // private use area that the collection gives a character beyond the
        // BMP.
        {"issue19182.pdf", {"UniCNS-UTF16-H"}, "CNS1", 50},
    };
    for (const auto& page : pages) {
        const std::string missing = MissingResources(page.cmaps, page.ordering);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    for (const auto& page : pages) CheckPage(dir + "/" + page.file, page.glyphs);
}

// One file per collection, each showing one text in two byte-coded CMaps
// (horizontal and vertical) and in the collection's UCS-2 CMaps.
TEST_F(GOPredefinedCMapTextTest, EveryCollectionReadsWithItsGlyphsAndWritesBackWhole) {
    const struct {
        const char* ordering;
        std::vector<std::string> cmaps;
    } collections[] = {
        {"Japan1", {"90ms-RKSJ-H", "90ms-RKSJ-V", "UniJIS-UCS2-H", "UniJIS-UCS2-V"}},
        {"GB1", {"GBK-EUC-H", "GBK-EUC-V", "UniGB-UCS2-H", "UniGB-UCS2-V"}},
        {"CNS1", {"ETen-B5-H", "ETen-B5-V", "UniCNS-UCS2-H", "UniCNS-UCS2-V"}},
        {"Korea1", {"KSCms-UHC-H", "KSCms-UHC-V", "UniKS-UCS2-H", "UniKS-UCS2-V"}},
    };
    for (const auto& c : collections) {
        const std::string missing = MissingResources(c.cmaps, c.ordering);
        if (!missing.empty()) GTEST_SKIP() << missing;
    }
    const std::string made = Oracle({"make", fScratch.Path()});
    if (!fSkip.empty()) GTEST_SKIP() << fSkip;
    for (const auto& c : collections) {
        const std::string pdf = fScratch.File(std::string("Adobe-") + c.ordering + ".pdf");
        // Seven to eighteen characters per CMap.
        CheckPage(pdf, 4 * 7);
    }
}

}  // namespace

namespace {

// Without the installed resources the CMap cannot be read: the text has no
// glyphs rather than made-up ones, and still writes back byte for byte.
TEST_F(GOPredefinedCMapTextTest, WithoutTheInstalledResourcesTheStringsStillWriteBackWhole) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "corpus not present";
    const std::string pdf = dir + "/issue11555.pdf";
    std::vector<CMapGlyph> glyphs;
    const std::string saved = fScratch.File("saved.pdf");
    std::vector<int32_t> written;
    {
        struct NoResources {
            explicit NoResources(const std::string& gone)
                : folders(GFFontSystem::GetCMapFolders()), tables(GFFontSystem::GetCIDToUnicodeFolder()) {
                GFFontSystem::SetCMapFolders({});
                GFFontSystem::SetCIDToUnicodeFolder(gone);
            }
            ~NoResources() {
                GFFontSystem::SetCMapFolders(folders);
                GFFontSystem::SetCIDToUnicodeFolder(tables);
            }
            const std::vector<std::string> folders;
            const std::string tables;
        } none(fScratch.File("gone"));
        written = gorendertest::WriteBackPages(pdf, saved, [&](GOPage&, GOContent& content) {
            CMapGlyphsOf(content, 0, glyphs);
            content.MarkModified();
            return true;
        });
    }
    ASSERT_EQ(std::vector<int32_t>{1}, written);
    EXPECT_TRUE(glyphs.empty());
    // The writer may join the strings of a text; it shows each byte once,
    // and the page renders as before.
    std::string before, after;
    for (const std::string& s : CMapLines(Oracle({"strings", pdf, "1"}))) before += s;
    if (!fSkip.empty()) GTEST_SKIP() << fSkip;
    for (const std::string& s : CMapLines(Oracle({"strings", saved, "1"}))) after += s;
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, after);
    std::vector<std::string> problems;
    EXPECT_EQ(1, gorendertest::CompareSavedPages(pdf, saved, written, fScratch.Path(), problems));
    std::string list;
    for (const std::string& line : problems) list += line + "\n";
    EXPECT_TRUE(problems.empty()) << list;
}

}  // namespace
