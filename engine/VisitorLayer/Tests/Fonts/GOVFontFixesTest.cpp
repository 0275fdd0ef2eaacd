// The font fixes over a page that pikepdf and fontTools made: wrong
// widths, filtered, sound and broken font metadata, OpenType programs with
// CFF and TrueType outlines, an OpenType program whose outlines do not suit
// its font and one whose table directory points past its end. Each fix is
// run, the document saved and opened again, and its check run over the
// saved file; pikepdf and fontTools read what was written, qpdf checks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GException.h"
#include "GFFileManager.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GString.h"
#include "GOVChangeEmbedFont.h"
#include "GOVChangeFontMetadata.h"
#include "GOVChangeFontWidths.h"
#include "GOVChangeStripOpenType.h"
#include "GOVCheckGlyphSet.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontType.h"
#include "GOVCheckFontMetadata.h"
#include "GOVCheckFontWidths.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFontFacts.h"
#include "GOVFontFixTestSupport.h"
#include "GOVFontFix.h"
#include "GOVRegistry.h"
#include "GOVisitorExHandler.h"
#include "GOVSelectFontEmbedded.h"
#include "GORenderTestSupport.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

const char* const kGOVFontFixesFixture = R"PY(
import sys, io, zlib, pikepdf
from fontTools import subset, ttLib
N = pikepdf.Name
pdf = pikepdf.new()
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
OTF = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"
def subset_font(path, text):
    font = ttLib.TTFont(path)
    opts = subset.Options(); opts.notdef_outline = True; opts.name_IDs = ['*']
    s = subset.Subsetter(opts); s.populate(text=text); s.subset(font)
    return font
def data(font):
    out = io.BytesIO(); font.save(out); return out.getvalue()
def widths_of(font):
    upem = font['head'].unitsPerEm; cmap = font.getBestCmap(); hmtx = font['hmtx']
    return [round(hmtx[cmap[c]][0] * 1000 / upem) if c in cmap else 0 for c in range(32, 127)]
tt = subset_font(TTF, "Helo"); tt_data = data(tt); tt_widths = widths_of(tt)
ot = subset_font(OTF, "Helo"); ot_data = data(ot); ot_widths = widths_of(ot)
def descriptor(name, flags, **entries):
    d = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=flags,
                           FontBBox=[-100, -200, 1000, 900], ItalicAngle=0, Ascent=900, Descent=-200,
                           CapHeight=700, StemV=80)
    for k, v in entries.items(): d[N("/" + k)] = v
    return pdf.make_indirect(d)
def opentype(program):
    s = pdf.make_stream(program); s.Subtype = N.OpenType; return s
def font(name, subtype, widths, **entries):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=subtype, BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=widths, Encoding=N.WinAnsiEncoding,
        FontDescriptor=descriptor(name, 32, **entries)))
XMP = b"""<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:format>application/x-font</dc:format></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>"""
def metadata(raw, filtered=False):
    s = pdf.make_stream(raw); s.Subtype = N.XML
    if filtered: s.write(zlib.compress(raw), filter=N.FlateDecode)
    else: s.Type = N.Metadata
    return s
broken = b"OTTO" + bytes([0, 3]) + bytes(6) + b"CFF " + bytes(4) + bytes([0, 0, 0, 60, 0x7F, 0, 0, 0])
fonts = {
    "TTGood": font("TTGood", N.TrueType, tt_widths, FontFile2=pdf.make_stream(tt_data)),
    "TTBadWidths": font("TTBadWidths", N.TrueType, [500] * 95, FontFile2=pdf.make_stream(tt_data)),
    "TTMetaFiltered": font("TTMetaFiltered", N.TrueType, tt_widths, FontFile2=pdf.make_stream(tt_data),
                           Metadata=metadata(XMP, True)),
    "TTMetaGood": font("TTMetaGood", N.TrueType, tt_widths, FontFile2=pdf.make_stream(tt_data), Metadata=metadata(XMP)),
    "TTMetaBad": font("TTMetaBad", N.TrueType, tt_widths, FontFile2=pdf.make_stream(tt_data),
                      Metadata=metadata(b"<x:xmpmeta unclosed")),
    "OTCFF": font("OTCFF", N.Type1, ot_widths, FontFile3=opentype(ot_data)),
    "OTTrueType": font("OTTrueType", N.TrueType, tt_widths, FontFile3=opentype(tt_data)),
    "OTMismatch": font("OTMismatch", N.Type1, tt_widths, FontFile3=opentype(tt_data)),
    "OTBroken": font("OTBroken", N.Type1, ot_widths, FontFile3=opentype(broken)),
    "Helvetica": pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica,
                                                      Encoding=N.WinAnsiEncoding)),
    "DejaVuSans": font("DejaVuSans", N.TrueType, widths_of(ttLib.TTFont(TTF))),
    "NuptialScript": font("NuptialScript", N.Type1, [500] * 95),
}
# Composite fonts over Identity-H whose CIDs are the glyphs of their
# TrueType program: one embedded with wrong widths, one not embedded.
full = ttLib.TTFont(TTF)
def gids(font, text):
    cmap = font.getBestCmap()
    return "".join("%04X" % font.getGlyphID(cmap[ord(c)]) for c in text)
def composite(name, w, ordering=b"Identity", type0=None, **entries):
    cid = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N("/" + name),
        CIDSystemInfo=pikepdf.Dictionary(Registry=b"Adobe", Ordering=ordering, Supplement=0),
        DW=1000, W=w, **entries))
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0,
        BaseFont=N("/" + (type0 or name + "-Identity-H")),
        Encoding=N("/Identity-H"), DescendantFonts=[cid]))
fonts["CIDBadWidths"] = composite("CIDBadWidths", [0, 200, 500], CIDToGIDMap=N.Identity,
    FontDescriptor=descriptor("CIDBadWidths", 4, FontFile2=pdf.make_stream(tt_data)))
fonts["DejaVuSansCID"] = composite("DejaVuSans", [])
# Its CIDs are those of a character collection, not the program's glyphs.
fonts["DejaVuSansJapan"] = composite("DejaVuSans", [], b"Japan1", "DejaVuSansJapan")
hex_text = {"CIDBadWidths": gids(tt, "Hello"), "DejaVuSansCID": gids(full, "Hello"),
            "DejaVuSansJapan": "0029004600470047004A"}
content = b"BT 10 10 Td\n"
for key in fonts:
    shown = ("<%s>" % hex_text[key]) if key in hex_text else "(Hello)"
    content += b"/%s 12 Tf %s Tj\n" % (key.encode(), shown.encode())
content += b"ET"
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary({"/" + k: v for k, v in fonts.items()})),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

// One line per font of the saved file: its name, the key and Subtype of its
// program, whether fontTools reads a CFF program, and its metadata
// ("none", "plain" or "filtered").
const char* const kGOVFontFixesOracle = R"PY(
import sys, io, pikepdf
from fontTools.cffLib import CFFFontSet
pdf = pikepdf.open(sys.argv[1])
for name, font in sorted(pdf.pages[0].Resources.Font.items()):
    if "/DescendantFonts" in font: font = font.DescendantFonts[0]
    if "/FontDescriptor" not in font:
        print("%s none - - none" % name[1:]); continue
    fd = font.FontDescriptor
    key = next((k for k in ("/FontFile", "/FontFile2", "/FontFile3") if k in fd), "none")
    sub = str(fd[key].get("/Subtype", "-")) if key != "none" else "-"
    cff = "-"
    if sub in ("/Type1C", "/CIDFontType0C"):
        try:
            CFFFontSet().decompile(io.BytesIO(fd[key].read_bytes()), None); cff = "cff"
        except Exception: cff = "bad"
    meta = "none"
    if "/Metadata" in fd: meta = "filtered" if "/Filter" in fd.Metadata else "plain"
    print("%s %s %s %s %s" % (name[1:], key.lstrip("/"), sub, cff, meta))
)PY";

using govfonttest::FixNames;

FixNames GOVFixFontNames(const std::vector<std::string>& logged) { return govfonttest::FontNames(logged); }

}  // namespace

class GOVFontFixesTest : public DocumentTest {
protected:
    static void SetUpTestSuite() {
        if (!govdoctest::HavePython("pikepdf, fontTools")) return;
        sScratch = new ovtest::ScratchDir();
        sFixture = sScratch->File("font-fixes.pdf");
        if (ovtest::RunTool({govdoctest::kPython, "-c", kGOVFontFixesFixture, sFixture}) != 0) sFixture.clear();
    }
    static void TearDownTestSuite() {
        delete sScratch;
        sScratch = nullptr;
    }
    void SetUp() override {
        DocumentTest::SetUp();
        if (!sScratch) GTEST_SKIP() << "pikepdf and fontTools are needed";
        ASSERT_FALSE(sFixture.empty()) << "the fixture script failed";
    }

    struct Outcome {
        FixNames fixed;
        FixNames left;
        std::string saved;
    };
    // The fix over the fixture, the document saved to a file of its own.
    Outcome Fix(GOVFontFix& fix, const std::string& name) {
        Outcome out;
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        {
            GODocument document{GPathName(sFixture.c_str())};
            govdoctest::RunVisitorOverPages(fix, document);
            out.fixed = GOVFixFontNames(Logged(fix, fix.GetFixedConfiguration()));
            for (int32_t message : fix.GetLeftMessages())
                for (const std::string& font : GOVFixFontNames(Logged(fix, fix.GetLeftConfiguration(message))))
                    out.left.push_back(font + ":" + std::to_string(message));
            std::sort(out.left.begin(), out.left.end());
            out.saved = sScratch->File(name + ".pdf");
            document.Save(GADocSaveParams(0, GPathName(out.saved.c_str()), 0, 0));
        }
        return out;
    }
    // The fonts the check reports as hits in a file.
    static FixNames Reported(GOVisitorBase& check, const std::string& file) {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(file.c_str())};
        govdoctest::RunVisitorOverPages(check, document);
        return GOVFixFontNames(Logged(check));
    }
    // The oracle's line per font.
    static std::map<std::string, std::string> Programs(const std::string& file) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVFontFixesOracle, file}, output), 0);
        std::map<std::string, std::string> out;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t blank = line.find(' ');
            if (blank != std::string::npos) out[line.substr(0, blank)] = line.substr(blank + 1);
        }
        return out;
    }
    static void ExpectQpdfClean(const std::string& file) {
        if (!ovtest::HaveTool("qpdf")) return;
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", file}, output), 0) << output;
    }

    static ovtest::ScratchDir* sScratch;
    static std::string sFixture;
};

ovtest::ScratchDir* GOVFontFixesTest::sScratch = nullptr;
std::string GOVFontFixesTest::sFixture;

TEST_F(GOVFontFixesTest, WidthsFixMakesTheWidthsCheckPass) {
    GOVCheckFontWidths before;
    EXPECT_EQ(Reported(before, sFixture), (FixNames{"CIDBadWidths-Identity-H", "TTBadWidths"}));
    GOVChangeFontWidths fix;
    const Outcome outcome = Fix(fix, "widths");
    // The composite font gets W and DW from its program.
    EXPECT_EQ(outcome.fixed, (FixNames{"CIDBadWidths-Identity-H", "TTBadWidths"}));
    // A program that does not parse measures nothing.
    EXPECT_EQ(outcome.left, (FixNames{"OTBroken:4301082"}));
    GOVCheckFontWidths after;
    EXPECT_EQ(Reported(after, outcome.saved), FixNames{});
    ExpectQpdfClean(outcome.saved);
}

TEST_F(GOVFontFixesTest, MetadataFixStoresFilteredPacketsPlainAndRemovesBrokenOnes) {
    GOVCheckFontMetadata before;
    EXPECT_EQ(Reported(before, sFixture), (FixNames{"TTMetaBad", "TTMetaFiltered"}));
    GOVChangeFontMetadata fix;
    const Outcome outcome = Fix(fix, "metadata");
    EXPECT_EQ(outcome.fixed, (FixNames{"TTMetaBad", "TTMetaFiltered"}));
    GOVCheckFontMetadata after;
    EXPECT_EQ(Reported(after, outcome.saved), FixNames{});
    const std::map<std::string, std::string> programs = Programs(outcome.saved);
    EXPECT_EQ(programs.at("TTMetaFiltered"), "FontFile2 - - plain");
    EXPECT_EQ(programs.at("TTMetaGood"), "FontFile2 - - plain");
    EXPECT_EQ(programs.at("TTMetaBad"), "FontFile2 - - none");
    ExpectQpdfClean(outcome.saved);
}

TEST_F(GOVFontFixesTest, StripOpenTypeWritesPlainProgramsAndLeavesWhatItCannot) {
    GOVChangeStripOpenType fix;
    const Outcome outcome = Fix(fix, "strip");
    EXPECT_EQ(outcome.fixed, (FixNames{"OTCFF", "OTTrueType"}));
    // The damaged directory, and TrueType outlines under a Type 1 font.
    EXPECT_EQ(outcome.left, (FixNames{"OTBroken:4301085", "OTMismatch:4301087"}));
    const std::map<std::string, std::string> programs = Programs(outcome.saved);
    EXPECT_EQ(programs.at("OTCFF"), "FontFile3 /Type1C cff none");
    EXPECT_EQ(programs.at("OTTrueType"), "FontFile2 - - none");
    EXPECT_EQ(programs.at("OTMismatch"), "FontFile3 /OpenType - none");
    EXPECT_EQ(programs.at("OTBroken"), "FontFile3 /OpenType - none");
    GOVCheckOpenTypeEmbedded check(0);
    EXPECT_EQ(Reported(check, outcome.saved), (FixNames{"OTBroken", "OTMismatch"}));
    // The plain programs have the advances the OpenType ones had.
    GOVCheckFontWidths widths;
    EXPECT_EQ(Reported(widths, outcome.saved), (FixNames{"CIDBadWidths-Identity-H", "TTBadWidths"}));
    ExpectQpdfClean(outcome.saved);
}

TEST_F(GOVFontFixesTest, EmbedFontEmbedsStandardAndInstalledProgramsOnce) {
    GOVChangeEmbedFont fix(0, 1, 1);
    const Outcome outcome = Fix(fix, "embed");
    EXPECT_EQ(outcome.fixed, (FixNames{"DejaVuSans", "DejaVuSans-Identity-H", "Helvetica"}));
    EXPECT_EQ(outcome.left, (FixNames{"DejaVuSansJapan:4310285", "NuptialScript:4301089"}));
    const std::map<std::string, std::string> programs = Programs(outcome.saved);
    EXPECT_EQ(programs.at("Helvetica"), "FontFile - - none");
    EXPECT_EQ(programs.at("DejaVuSans"), "FontFile2 - - none");
    EXPECT_EQ(programs.at("DejaVuSansCID"), "FontFile2 - - none");
    EXPECT_EQ(programs.at("DejaVuSansJapan"), "none - - none");
    EXPECT_EQ(programs.at("NuptialScript"), "none - - none");
    GOVCheckFontEmbedded check(1, 0);
    EXPECT_EQ(Reported(check, outcome.saved), (FixNames{"DejaVuSansJapan", "NuptialScript"}));
    // The standard font keeps the widths it was drawn with, and so does the
    // composite one (its DW of 1000, which the widths fix then mends).
    GOVCheckFontWidths widths;
    EXPECT_EQ(Reported(widths, outcome.saved),
              (FixNames{"CIDBadWidths-Identity-H", "DejaVuSans-Identity-H", "TTBadWidths"}));
    ExpectQpdfClean(outcome.saved);
    // The text is drawn as before: the programs embedded are the ones a
    // viewer stands in with for the fonts that were not embedded.
    if (ovtest::HaveTool("pdftoppm")) {
        gorendertest::Pnm before, after;
        std::string messages;
        ASSERT_TRUE(gorendertest::RenderPage(sFixture, 1, sScratch->File("before"), before, &messages));
        ASSERT_TRUE(gorendertest::RenderPage(outcome.saved, 1, sScratch->File("after"), after, &messages));
        if (!gorendertest::RenderingVaries(messages)) {
            EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0);
        }
    }
    if (ovtest::HaveTool("pdffonts")) {
        std::string listing;
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", outcome.saved}, listing), 0);
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            std::string name, type, encoding, emb;
            fields >> name;
            if (name != "Helvetica" && name != "DejaVuSans" && name != "DejaVuSans-Identity-H") continue;
            // name, type (one or two words), encoding, emb, sub, uni, object id
            std::vector<std::string> words;
            for (std::string w; fields >> w;) words.push_back(w);
            ASSERT_GE(words.size(), 6u) << line;
            EXPECT_EQ(words[words.size() - 5], "yes") << line;
        }
    }
}

TEST_F(GOVFontFixesTest, EmbedModesCarryTheirIdentities) {
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        GOVChangeEmbedFont fix(mode, 1, 0);
        EXPECT_EQ(fix.GetIdentityCode(), GOVChangeEmbedFont::IdentityOfMode(mode));
    }
    // The identity carries the mode.
    GOVChangeEmbedFont fix(0, 1, 0);
    fix.SetIdentityNumber(1038);
    EXPECT_EQ(fix.GetMode(), 3);
    EXPECT_EQ(GOVChangeEmbedFont::IdentityOfMode(4), 3196);
}

// pdffonts' rows of a file: name, then the rest of the line.
std::vector<std::pair<std::string, std::string>> GOVPdffontsRows(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string listing;
    EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", file}, listing), 0) << file;
    std::istringstream lines(listing);
    int32_t index = 0;
    for (std::string line; std::getline(lines, line); ++index) {
        if (index < 2 || line.size() < 37 || line.find("Syntax") == 0) continue;
        const size_t blank = line.find(' ');
        rows.emplace_back(line.substr(0, blank), line.substr(37));
    }
    return rows;
}

// The embedding column of a row after the name (type, encoding, emb, sub,
// uni, object number, generation): the fifth word from the end.
std::string GOVEmbColumn(const std::string& rest) {
    std::istringstream words(rest);
    std::vector<std::string> all;
    for (std::string w; words >> w;) all.push_back(w);
    return all.size() >= 5 ? all[all.size() - 5] : std::string();
}

// Fonts that no text of a page or annotation shows (a form's default
// resources, say) are not the fix's: they must be neither reported nor
// changed. Every font reported as mended shows so in pdffonts.
TEST_F(GOVFontFixesTest, CorpusStandardFontsAreEmbeddedAndOpenTypeStripped) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdffonts")) GTEST_SKIP() << "corpus or pdffonts missing";
    struct Run {
        std::string saved;
        FixNames fixed, left;
    };
    const auto run = [&](GOVFontFix& fix, const std::string& name) {
        Run out;
        out.saved = sScratch->File("corpus-" + name);
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName((ovtest::CorpusDir() + "/" + name).c_str())};
        govdoctest::RunVisitorOverPages(fix, document);
        out.fixed = GOVFixFontNames(Logged(fix, fix.GetFixedConfiguration()));
        for (int32_t message : fix.GetLeftMessages())
            for (const std::string& font : GOVFixFontNames(Logged(fix, fix.GetLeftConfiguration(message))))
                out.left.push_back(font);
        document.Save(GADocSaveParams(0, GPathName(out.saved.c_str()), 0, 0));
        return out;
    };
    const auto reported = [](const Run& r, const std::string& font) {
        GString stripped(font.c_str());
        GOFontResource::StripSubsetPrefix(stripped);
        const std::string name = govdoctest::UTF8(stripped);
        return std::count(r.fixed.begin(), r.fixed.end(), name) + std::count(r.left.begin(), r.left.end(), name) > 0;
    };
    for (const char* name : {"issue6127.pdf", "issue12706.pdf", "file_pdfjs_test.pdf", "160F-2019.pdf"}) {
        GOVChangeEmbedFont fix(0, 1, 0);
        const Run r = run(fix, name);
        ExpectQpdfClean(r.saved);
        for (const auto& row : GOVPdffontsRows(r.saved)) {
            GString font(row.first.c_str());
            GOFontResource::StripSubsetPrefix(font);
            const bool fixed = std::count(r.fixed.begin(), r.fixed.end(), govdoctest::UTF8(font)) > 0;
            if (fixed) {
                EXPECT_EQ(GOVEmbColumn(row.second), "yes") << name << ": " << row.first;
            }
            if (GOFontResource::IsStandardFontName(font) && GOVEmbColumn(row.second) != "yes") {
                EXPECT_FALSE(reported(r, row.first)) << name << ": " << row.first;
            }
        }
    }
    {
        GOVChangeEmbedFont fix(0, 1, 0);
        const Run r = run(fix, "non-embedded-NuptialScript.pdf");
        EXPECT_EQ(r.fixed, FixNames{});
        EXPECT_EQ(r.left, FixNames{"NuptialScript"});
        const auto after = GOVPdffontsRows(r.saved);
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(GOVEmbColumn(after[0].second), "no");
    }
    for (const char* name : {"annotation-choice-widget.pdf", "issue9915_reduced.pdf"}) {
        GOVChangeStripOpenType fix;
        const Run r = run(fix, name);
        ExpectQpdfClean(r.saved);
        for (const auto& row : GOVPdffontsRows(r.saved))
            if (row.second.find("(OT)") != std::string::npos) {
                EXPECT_FALSE(reported(r, row.first)) << name << ": " << row.first;
            }
    }
    // The composite OpenType font of issue9915_reduced.pdf is shown on its page.
    GOVChangeStripOpenType fix;
    const Run r = run(fix, "issue9915_reduced.pdf");
    EXPECT_EQ(r.fixed, FixNames{"OCRB"});
}

TEST_F(GOVFontFixesTest, FixesAreRegisteredUnderTheirIdentities) {
    for (int32_t identity : {GOVChangeStripOpenType::kIdentity, GOVChangeFontWidths::kIdentity,
                             GOVChangeFontMetadata::kIdentity, 1034, 1036, 1038, 1039, 3196}) {
        const GOVisitorBase* prototype = GOVRegistry::Find(identity);
        ASSERT_NE(prototype, nullptr) << identity;
        EXPECT_EQ(dynamic_cast<const GOVFontFix*>(prototype) != nullptr, true) << identity;
        EXPECT_EQ(prototype->GetFamily(), GOVisitorBase::kFamilyChange) << identity;
    }
    // Each embedding mode is offered under its identity.
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        const auto* prototype =
            dynamic_cast<const GOVChangeEmbedFont*>(GOVRegistry::Find(GOVChangeEmbedFont::IdentityOfMode(mode)));
        ASSERT_NE(prototype, nullptr) << mode;
        EXPECT_EQ(prototype->GetMode(), mode);
    }
}

// The fixes and checks over every content a page paints: a page whose own
// text shows Type 3 fonts alone, with an unembedded standard font used
// only inside a form XObject, one only inside a tiling pattern's cell, one
// only inside a Type 3 font's glyph procedure (from the font's Resources)
// and two only inside the glyph procedures of Type 3 fonts without
// Resources, which take those of the page or form that shows them (ISO
// 32000-1 9.6.5 names the page's; readers look in the form's first).
// pdffonts, which lists the fonts of forms, patterns and the page's
// resources (not those of a Type 3 font's own Resources), is the oracle.
namespace {

const char* const kGOVFontWalkFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def standard(name):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N("/" + name),
                                                Encoding=N.WinAnsiEncoding))
form = pdf.make_stream(b"BT /F1 12 Tf 10 150 Td (Form) Tj ET")
form.Type = N.XObject; form.Subtype = N.Form; form.BBox = [0, 0, 200, 200]
form.Resources = pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=standard("Courier")))
cell = pdf.make_stream(b"BT /F2 12 Tf 0 10 Td (Cell) Tj ET")
cell.Type = N.Pattern; cell.PatternType = 1; cell.PaintType = 1; cell.TilingType = 1
cell.BBox = [0, 0, 50, 50]; cell.XStep = 50; cell.YStep = 50
cell.Resources = pikepdf.Dictionary(Font=pikepdf.Dictionary(F2=standard("Times-Roman")))
glyph = pdf.make_stream(b"1000 0 d0 BT /F3 800 Tf 0 0 Td (g) Tj ET")
type3 = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, FontBBox=[0, 0, 1000, 1000],
    FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/glyph")]),
    CharProcs=pikepdf.Dictionary(glyph=glyph),
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(F3=standard("Helvetica-Bold")))))
glyph4 = pdf.make_stream(b"1000 0 d0 BT /F4 800 Tf 0 0 Td (g) Tj ET")
type3bare = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, FontBBox=[0, 0, 1000, 1000],
    FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/glyph")]),
    CharProcs=pikepdf.Dictionary(glyph=glyph4)))
glyph5 = pdf.make_stream(b"1000 0 d0 BT /F5 800 Tf 0 0 Td (g) Tj ET")
type3form = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, FontBBox=[0, 0, 1000, 1000],
    FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/glyph")]),
    CharProcs=pikepdf.Dictionary(glyph=glyph5)))
form2 = pdf.make_stream(b"BT /T5 12 Tf 10 170 Td (a) Tj ET")
form2.Type = N.XObject; form2.Subtype = N.Form; form2.BBox = [0, 0, 200, 200]
form2.Resources = pikepdf.Dictionary(Font=pikepdf.Dictionary(T5=type3form, F5=standard("Times-Italic")))
content = (b"q /Fm1 Do Q /Pattern cs /P1 scn 0 0 100 100 re f BT /T3 12 Tf 10 110 Td (a) Tj ET"
           b" BT /T4 12 Tf 10 130 Td (a) Tj ET /Fm2 Do")
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(Fm1=form, Fm2=form2), Pattern=pikepdf.Dictionary(P1=cell),
                                 Font=pikepdf.Dictionary(T3=type3, T4=type3bare, F4=standard("Courier-Oblique"))),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

// The failure items the visitor's walk recorded.
size_t GOVFailureCount(GOVisitorBase& visitor) {
    auto* handler = dynamic_cast<GOVisitorExHandler*>(visitor.GetExceptionHandler());
    GrRecordConfiguration* failures = handler ? handler->GetFailureConfiguration() : nullptr;
    return failures ? govdoctest::Logged(visitor, failures).size() : 0;
}

}  // namespace

class GOVFontWalkTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
        fFixture = fScratch.File("nested-fonts.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVFontWalkFixture, fFixture}), 0);
    }

    ovtest::ScratchDir fScratch;
    std::string fFixture;
};

TEST_F(GOVFontWalkTest, ChecksJudgeTheFontsOfFormsPatternsAndGlyphProcedures) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GODocument document{GPathName(fFixture.c_str())};
    GOVCheckFontEmbedded notEmbedded(1, 0);
    govdoctest::RunVisitorOverPages(notEmbedded, document);
    const FixNames logged = GOVFixFontNames(Logged(notEmbedded));
    EXPECT_EQ(logged, (FixNames{"Courier", "Courier-Oblique", "Helvetica-Bold", "Times-Italic", "Times-Roman"}));
    EXPECT_EQ(GOVFailureCount(notEmbedded), 0u);
    if (ovtest::HaveTool("pdffonts")) {
        // pdffonts does not list the font of the Type 3 font's own Resources.
        FixNames listed{"Helvetica-Bold"};
        for (const auto& row : GOVPdffontsRows(fFixture))
            if (GOVEmbColumn(row.second) == "no") listed.push_back(row.first);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, logged);
    }
}

TEST_F(GOVFontWalkTest, FixesMendTheFontsOfFormsPatternsAndGlyphProcedures) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    const std::string saved = fScratch.File("embedded.pdf");
    {
        GODocument document{GPathName(fFixture.c_str())};
        GOVChangeEmbedFont embed(0, 1, 1);
        govdoctest::RunVisitorOverPages(embed, document);
        EXPECT_EQ(GOVFixFontNames(Logged(embed, embed.GetFixedConfiguration())),
                  (FixNames{"Courier", "Courier-Oblique", "Helvetica-Bold", "Times-Italic", "Times-Roman"}));
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    if (ovtest::HaveTool("qpdf")) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }
    // The check over the saved file finds nothing left to embed.
    GOVCheckFontEmbedded notEmbedded(1, 0);
    {
        GODocument document{GPathName(saved.c_str())};
        govdoctest::RunVisitorOverPages(notEmbedded, document);
    }
    EXPECT_EQ(GOVFixFontNames(Logged(notEmbedded)), FixNames{});
    if (!ovtest::HaveTool("pdffonts")) return;
    // Every font pdffonts lists is embedded, the Type 3 fonts as ever.
    const auto rows = GOVPdffontsRows(saved);
    EXPECT_EQ(rows.size(), 7u);
    for (const auto& row : rows) EXPECT_EQ(GOVEmbColumn(row.second), "yes") << row.first;
}

// pr4922.pdf shows on both pages one Type 3 font without Resources, whose
// glyph procedures show the Multiple Master fonts of the page's resources;
// the procedure of a glyph only the second page shows names a font only
// the second page has. Every procedure is walked where its fonts are, with
// no failure: the check of Multiple Master fonts meets on each page the
// fonts pdffonts lists for that page.
namespace {

// The Multiple Master fonts judged on each page, by object number.
class GOVMetMultipleMasterFonts : public GOVCheckFontType {
public:
    using Met = std::map<int32_t, std::set<int32_t>>;
    explicit GOVMetMultipleMasterFonts(std::shared_ptr<Met> met)
        : GOVCheckFontType(GOVFontFacts::kCodeMultipleMaster, 0, 0), fMet(std::move(met)) {}
    GOVisitorBase* Clone() const override { return new GOVMetMultipleMasterFonts(*this); }
    bool JudgesFontAlone() const override { return false; }
    void BeginPage(GOPage* page) override {
        ++fPage;
        GOVCheckFontType::BeginPage(page);
    }
    int32_t Judge(GOFontResource* font, GOTextBase* text) override {
        const int32_t verdict = GOVCheckFontType::Judge(font, text);
        if (verdict == kHit) (*fMet)[fPage].insert(static_cast<int32_t>(font->GetObject().GetObjectNumber()));
        return verdict;
    }

private:
    std::shared_ptr<Met> fMet;
    int32_t fPage = 0;
};

}  // namespace

class GOVFontCorpusWalkTest : public DocumentTest {};

TEST_F(GOVFontCorpusWalkTest, GlyphProceduresWithoutResourcesTakeTheFontsOfThePageThatShowsThem) {
    const std::string file = ovtest::CorpusDir() + "/pr4922.pdf";
    if (ovtest::CorpusDir().empty() || ovtest::ReadFileBytes(file).empty() || !ovtest::HaveTool("pdffonts"))
        GTEST_SKIP() << "needs the corpus and pdffonts";
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GODocument document{GPathName(file.c_str())};
    auto met = std::make_shared<GOVMetMultipleMasterFonts::Met>();
    GOVMetMultipleMasterFonts multipleMaster(met);
    govdoctest::RunVisitorOverPages(multipleMaster, document);
    EXPECT_EQ(GOVFailureCount(multipleMaster), 0u);
    GOVMetMultipleMasterFonts::Met listed;
    for (int32_t page : {1, 2}) {
        std::string output;
        const std::string number = std::to_string(page);
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", "-f", number, "-l", number, file}, output), 0);
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.find("AdobeSansMM") == std::string::npos) continue;
            std::istringstream words(line);
            std::vector<std::string> tokens;
            for (std::string word; words >> word;) tokens.push_back(word);
            listed[page].insert(std::stoi(tokens[tokens.size() - 2]));
        }
    }
    EXPECT_EQ(listed[1].size(), 16u);
    EXPECT_EQ(listed[2].size(), 17u);
    EXPECT_EQ(*met, listed);
}

// The subsetting modes over a page whose text shows an unembedded
// Helvetica, an unembedded TrueType font that fontconfig has and a
// composite font over that program, in several strings and inside a form.
// Mode 3 embeds them as subsets, mode 2 makes the subsets whole again,
// mode 4 subsets them once more. After each step pdffonts lists the
// fonts embedded (subsets tagged and marked so), the page draws as the
// unembedded one did, no code shows a glyph the subset lacks, and qpdf
// finds the file sound.
namespace {

const char* const kGOVEmbedSubsetFixture = R"PY(
import sys, pikepdf
from fontTools import ttLib
N = pikepdf.Name
pdf = pikepdf.new()
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
tt = ttLib.TTFont(TTF)
upem = tt['head'].unitsPerEm; cmap = tt.getBestCmap(); hmtx = tt['hmtx']
widths = [round(hmtx[cmap[c]][0] * 1000 / upem) if c in cmap else 0 for c in range(32, 127)]
helvetica = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica,
                                                 Encoding=N.WinAnsiEncoding))
descriptor = pdf.make_indirect(pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N.DejaVuSans, Flags=32,
    FontBBox=[-1021, -463, 1793, 1232], ItalicAngle=0, Ascent=928, Descent=-236, CapHeight=729, StemV=80))
dejavu = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N.DejaVuSans,
    FirstChar=32, LastChar=126, Widths=widths, Encoding=N.WinAnsiEncoding, FontDescriptor=descriptor))
def gids(text):
    return "".join("%04X" % tt.getGlyphID(cmap[ord(c)]) for c in text)
def advance(c):
    return round(hmtx[cmap[ord(c)]][0] * 1000 / upem)
w = []
for c in sorted(set("MixedWyvern")): w += [tt.getGlyphID(cmap[ord(c)]), [advance(c)]]
cid = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N.DejaVuSans,
    CIDSystemInfo=pikepdf.Dictionary(Registry=b"Adobe", Ordering=b"Identity", Supplement=0), DW=1000, W=w))
composite = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N("/DejaVuSans-Identity-H"),
    Encoding=N("/Identity-H"), DescendantFonts=[cid]))
fonts = pikepdf.Dictionary(F1=helvetica, F2=dejavu, F3=composite)
form = pdf.make_stream(b"BT /F1 14 Tf 10 60 Td (Quartz jinx) Tj /F2 14 Tf 0 -20 Td (Vexed fjord) Tj "
                       b"/F3 14 Tf 0 -20 Td <" + gids("Wyvern").encode() + b"> Tj ET")
form.Type = N.XObject; form.Subtype = N.Form; form.BBox = [0, 0, 300, 100]
form.Resources = pikepdf.Dictionary(Font=fonts)
content = (b"BT /F1 14 Tf 10 270 Td (Hello) Tj ( world) Tj /F2 14 Tf 0 -20 Td (Glyphs) Tj 0 -20 Td "
           b"[(Kerned) -200 (text)] TJ /F3 14 Tf 0 -20 Td <" + gids("Mixed").encode() + b"> Tj ET "
           b"q 1 0 0 1 0 50 cm /Fm1 Do Q")
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 300, 300],
    Resources=pikepdf.Dictionary(Font=fonts, XObject=pikepdf.Dictionary(Fm1=form)),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
# No viewer draws a composite font over Identity-H that is not embedded:
# the page as drawn before has that one embedded whole.
cid.FontDescriptor = pdf.make_indirect(pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N.DejaVuSans, Flags=4,
    FontBBox=[-1021, -463, 1793, 1232], ItalicAngle=0, Ascent=928, Descent=-236, CapHeight=729, StemV=80,
    FontFile2=pdf.make_stream(open(TTF, "rb").read())))
cid.CIDToGIDMap = N.Identity
pdf.save(sys.argv[2])
)PY";

// One line per embedded font of the page and its forms: the name without
// tag, then the letters whose glyphs its program draws (has outlines for),
// read by fontTools through the program's cmap or glyph names.
const char* const kGOVEmbedSubsetLetters = R"PY(
import sys, io, string, pikepdf
from fontTools.ttLib import TTFont
from fontTools.cffLib import CFFFontSet
from fontTools.pens.boundsPen import BoundsPen
pdf = pikepdf.open(sys.argv[1])
found = {}
def walk(resources):
    for _, f in resources.get("/Font", {}).items(): found[f.objgen] = f
    for _, x in resources.get("/XObject", {}).items():
        if "/Resources" in x: walk(x.Resources)
walk(pdf.pages[0].Resources)
for f in found.values():
    d = f.DescendantFonts[0] if "/DescendantFonts" in f else f
    fd = d.get("/FontDescriptor")
    if fd is None or not any(k in fd for k in ("/FontFile2", "/FontFile3")): continue
    drawn = ""
    if "/FontFile2" in fd:
        tt = TTFont(io.BytesIO(fd.FontFile2.read_bytes())); glyf = tt["glyf"]; cmap = tt.getBestCmap()
        drawn = "".join(c for c in string.ascii_letters if ord(c) in cmap and glyf[cmap[ord(c)]].numberOfContours != 0)
    else:
        cff = CFFFontSet(); cff.decompile(io.BytesIO(fd.FontFile3.read_bytes()), None)
        strings = cff[cff.fontNames[0]].CharStrings
        for c in string.ascii_letters:
            if c not in strings: continue
            pen = BoundsPen(strings); strings[c].draw(pen)
            if pen.bounds is not None: drawn += c
    name = str(f.BaseFont)[1:]
    print(name[7:] if len(name) > 7 and name[6] == "+" else name, drawn)
)PY";

// The subset column of a pdffonts row: the fourth word from the end.
std::string GOVSubColumn(const std::string& rest) {
    std::istringstream words(rest);
    std::vector<std::string> all;
    for (std::string w; words >> w;) all.push_back(w);
    return all.size() >= 4 ? all[all.size() - 4] : std::string();
}

}  // namespace

class GOVEmbedSubsetTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs pikepdf and fontTools";
        fFixture = fScratch.File("subset-fonts.pdf");
        fDrawn = fScratch.File("drawn.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVEmbedSubsetFixture, fFixture, fDrawn}), 0);
    }

    struct Step {
        FixNames fixed, left;
    };
    Step Run(GOVFontFix& fix, const std::string& from, const std::string& to) {
        Step out;
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(from.c_str())};
        govdoctest::RunVisitorOverPages(fix, document);
        out.fixed = GOVFixFontNames(Logged(fix, fix.GetFixedConfiguration()));
        for (int32_t message : fix.GetLeftMessages())
            for (const std::string& font : GOVFixFontNames(Logged(fix, fix.GetLeftConfiguration(message))))
                out.left.push_back(font + ":" + std::to_string(message));
        std::sort(out.left.begin(), out.left.end());
        document.Save(GADocSaveParams(0, GPathName(to.c_str()), 0, 0));
        return out;
    }
    // The fonts pdffonts lists: name without tag -> (embedded, subset, tagged).
    static std::map<std::string, std::string> Listed(const std::string& file) {
        std::map<std::string, std::string> out;
        for (const auto& row : GOVPdffontsRows(file)) {
            GString name(row.first.c_str());
            GOFontResource::StripSubsetPrefix(name);
            const bool tagged = govdoctest::UTF8(name) != row.first;
            out[govdoctest::UTF8(name)] =
                GOVEmbColumn(row.second) + " " + GOVSubColumn(row.second) + (tagged ? " tagged" : " plain");
        }
        return out;
    }
    void ExpectDrawnAsBefore(const std::string& file) {
        if (!ovtest::HaveTool("pdftoppm")) return;
        gorendertest::Pnm before, after;
        std::string messages;
        ASSERT_TRUE(gorendertest::RenderPage(fDrawn, 1, fScratch.File("before"), before, &messages));
        ASSERT_TRUE(gorendertest::RenderPage(file, 1, fScratch.File("after"), after, &messages));
        if (!gorendertest::RenderingVaries(messages)) {
            EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0) << file;
        }
    }
    void ExpectSound(const std::string& file) {
        if (ovtest::HaveTool("qpdf")) {
            std::string output;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", file}, output), 0) << output;
        }
        // Every code shown, on the page and in the form, has its glyph.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(file.c_str())};
        GOVCheckMissingCharacters missing;
        govdoctest::RunVisitorOverPages(missing, document);
        EXPECT_EQ(Logged(missing), std::vector<std::string>{}) << file;
    }
    // The letters each embedded font's program draws.
    static std::map<std::string, std::string> Drawn(const std::string& file) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVEmbedSubsetLetters, file}, output), 0);
        std::map<std::string, std::string> out;
        std::istringstream lines(output);
        for (std::string name, letters; lines >> name >> letters;) out[name] = letters;
        return out;
    }

    ovtest::ScratchDir fScratch;
    std::string fFixture;
    // The fixture with the composite font embedded whole: the page as a
    // viewer draws it before the fix.
    std::string fDrawn;
};

TEST_F(GOVEmbedSubsetTest, SubsetModesEmbedSubsetAndCompleteTheInstalledPrograms) {
    const FixNames all{"DejaVuSans", "DejaVuSans-Identity-H", "Helvetica"};
    struct Case {
        int32_t mode;
        FixNames fixed, left;
        std::map<std::string, std::string> listed;
        // The letters each program draws (Drawn).
        std::map<std::string, std::string> drawn;
    };
    // Helvetica shows "Hello world" and "Quartz jinx"; DejaVuSans "Glyphs",
    // "Kerned text" and "Vexed fjord"; the composite font over the same
    // program "Mixed" and "Wyvern". Modes 3 and 4 make one subset of the
    // program the two DejaVuSans fonts share.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string helvetica = "adeijlnortuwxzHQ", shared = "defhijlnoprstvxyGKMVW";
    const std::string subset = "yes yes tagged", whole = "yes no plain";
    const Case cases[] = {
        {3, all, {}, {{"Helvetica", subset}, {"DejaVuSans", subset}, {"DejaVuSans-Identity-H", subset}},
         {{"Helvetica", helvetica}, {"DejaVuSans", shared}, {"DejaVuSans-Identity-H", shared}}},
        // The composite subset is made whole too, its CIDs being the whole
        // program's glyphs.
        {2, all, {},
         {{"Helvetica", whole}, {"DejaVuSans", whole}, {"DejaVuSans-Identity-H", whole}},
         {{"Helvetica", letters}, {"DejaVuSans", letters}, {"DejaVuSans-Identity-H", letters}}},
        // The two DejaVuSans fonts share the whole program mode 2 embedded:
        // one subset of it serves both.
        {4, all, {},
         {{"Helvetica", subset}, {"DejaVuSans", subset}, {"DejaVuSans-Identity-H", subset}},
         {{"Helvetica", helvetica}, {"DejaVuSans", shared}, {"DejaVuSans-Identity-H", shared}}},
    };
    std::string from = fFixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GOVChangeEmbedFont fix(c.mode, 1, 0);
        const std::string to = fScratch.File("mode" + std::to_string(c.mode) + ".pdf");
        const Step step = Run(fix, from, to);
        EXPECT_EQ(step.fixed, c.fixed);
        EXPECT_EQ(step.left, c.left);
        if (ovtest::HaveTool("pdffonts")) {
            EXPECT_EQ(Listed(to), c.listed);
        }
        ExpectDrawnAsBefore(to);
        ExpectSound(to);
        EXPECT_EQ(Drawn(to), c.drawn);
        from = to;
    }
    // A second run of a mode in one process writes the same subsets.
    GOVChangeEmbedFont again(3, 1, 0);
    Run(again, fFixture, fScratch.File("again.pdf"));
    if (ovtest::HaveTool("pdffonts")) {
        const auto first = GOVPdffontsRows(fScratch.File("mode3.pdf"));
        const auto second = GOVPdffontsRows(fScratch.File("again.pdf"));
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].first, second[i].first);
    }
}

// A completely embedded Type 1 program cannot be subset: mode 4 leaves it
// and says so.
TEST_F(GOVEmbedSubsetTest, Type1ProgramsStayWhole) {
    GOVChangeEmbedFont embed(0, 1, 0);
    const std::string whole = fScratch.File("whole.pdf"), subset = fScratch.File("subset.pdf");
    Run(embed, fFixture, whole);
    GOVChangeEmbedFont fix(4, 1, 0);
    const Step step = Run(fix, whole, subset);
    EXPECT_EQ(step.fixed, (FixNames{"DejaVuSans", "DejaVuSans-Identity-H"}));
    EXPECT_EQ(step.left, FixNames{"Helvetica:4310360"});
    if (ovtest::HaveTool("pdffonts")) {
        EXPECT_EQ(Listed(subset).at("Helvetica"), "yes no plain");
    }
    ExpectDrawnAsBefore(subset);
    ExpectSound(subset);
}

// As profiles run it: only the text of unembedded fonts is selected, not
// the document, and the subsets are written all the same once the last
// page has been seen; a check after the fix in the same chain finds the
// fonts embedded already.
TEST_F(GOVEmbedSubsetTest, SubsetsAreWrittenWhenOnlyTheTextIsSelected) {
    const std::string saved = fScratch.File("selected.pdf");
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(fFixture.c_str())};
        GOVSelectFontEmbedded select(0);
        GOVChangeEmbedFont fix(3, 1, 0);
        GOVCheckFontEmbedded check(1, 0);
        for (GOVisitorBase* logged : {static_cast<GOVisitorBase*>(&fix), static_cast<GOVisitorBase*>(&check)}) {
            logged->EnableLogging(true);
            logged->PrepareConfiguration();
        }
        const std::vector<GOVisitorBase*> chain{&select, &fix, &check};
        GOContextScope scope(&document);
        for (GOVisitorBase* step : chain) step->VisitDocument(&document);
        for (int32_t p = 0; p < document.GetPageCount(); ++p) {
            GSharedObject<GOPage> page = document.GetPage(p);
            for (GOVisitorBase* step : chain) page->Accept(*step);
        }
        for (GOVisitorBase* step : chain) step->EndDocument(&document);
        fix.FinishLogging();
        check.FinishLogging();
        EXPECT_EQ(GOVFixFontNames(Logged(fix, fix.GetFixedConfiguration())),
                  (FixNames{"DejaVuSans", "DejaVuSans-Identity-H", "Helvetica"}));
        EXPECT_EQ(GOVFixFontNames(Logged(check)), FixNames{});
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    if (ovtest::HaveTool("pdffonts")) {
        for (const auto& entry : Listed(saved)) EXPECT_EQ(entry.second, "yes yes tagged") << entry.first;
    }
    ExpectDrawnAsBefore(saved);
    ExpectSound(saved);
}

// The subsetting modes over a composite font of a CID-keyed CFF program
// that is installed but not embedded, whose glyphs are not at their CIDs
// and whose CIDFont carries a stray glyph map (dropped once the program is
// in): mode 0 embeds it whole; mode 3 embeds it as a subset of the CIDs the page shows, with a CIDSet of
// them (for PDF/A); mode 2 makes that subset whole again and drops the
// CIDSet; mode 4 subsets it once more. After each step pdffonts lists the
// font as a CIDFont of CFF, embedded and subset or whole; the page draws as
// it does with the whole program embedded (pdftoppm, pixel for pixel), the
// program holds the CIDs fontTools reads, qpdf finds the file sound, no
// code shows a missing glyph, the CIDSet check passes, and Ghostscript and
// MuPDF draw the page without a word of complaint.
namespace {

// The CIDs of the embedded program of the page's font, as fontTools reads
// its charset, and whether the descriptor has a CIDSet and the CIDFont a
// glyph map.
const char* const kGOVEmbedCIDsRead = R"PY(
import sys, io, pikepdf
from fontTools.cffLib import CFFFontSet
pdf = pikepdf.open(sys.argv[1])
d = pdf.pages[0].Resources.Font.F1.DescendantFonts[0]
fd = d.FontDescriptor
cff = CFFFontSet(); cff.decompile(io.BytesIO(fd.FontFile3.read_bytes()), None)
top = cff[cff.fontNames[0]]
print(str(fd.FontFile3.Subtype), "-".join(top.ROS[:2]),
      " ".join(str(int(g[3:])) for g in top.charset if g != ".notdef"),
      "CIDSet" if "/CIDSet" in fd else "-", "map" if "/CIDToGIDMap" in d else "-")
)PY";

}  // namespace

class GOVEmbedCIDSubsetTest : public GOVEmbedSubsetTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs pikepdf and fontTools";
        const std::string script = ovtest::SourceFile("tests/support/OvCIDFontFixtures.py");
        fFonts = fScratch.File("fonts");
        ASSERT_EQ(ovtest::RunTool({"mkdir", "-p", fFonts}), 0);
        const std::string program = fFonts + "/OvCIDTest-Regular.otf";
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, "otf", program}), 0);
        fFixture = fScratch.File("cid-fonts.pdf");
        fDrawn = fScratch.File("drawn.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, "pdf", fFixture, program}), 0);
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, "pdf", fDrawn, program, "1"}), 0);
        GFFileManager::Instance().AddFolder(GFFileManager::kUserList, fFonts);
        GFFileManager::Instance().Rescan();
        fInstalled = true;
    }
    void TearDown() override {
        if (fInstalled) {
            GFFileManager::Instance().RemoveAllFolders(GFFileManager::kUserList);
            GFFileManager::Instance().Rescan();
        }
        GOVEmbedSubsetTest::TearDown();
    }
    static std::string Read(const std::string& file) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVEmbedCIDsRead, file}, output), 0);
        return output.substr(0, output.find('\n'));
    }
    std::string fFonts;
    bool fInstalled = false;
};

TEST_F(GOVEmbedCIDSubsetTest, SubsetModesSubsetAndCompleteCIDKeyedPrograms) {
    const std::string font = "OvCIDTest-Regular-Identity-H";
    // The page shows CIDs 1, 3, 10, 20 and 1000; the program has 2, 11, 12
    // and 200 besides.
    const std::string shown = "1 3 10 20 1000", all = "1 2 3 10 11 12 20 200 1000";
    struct Case {
        int32_t mode;
        std::string listed, read;
        // Mode 0 starts from the fixture, the others from the step before.
        bool fromFixture;
    };
    const Case cases[] = {
        {0, "yes no plain", "/CIDFontType0C Adobe-Japan1 " + all + " - -", true},
        {3, "yes yes tagged", "/CIDFontType0C Adobe-Japan1 " + shown + " CIDSet -", true},
        {2, "yes no plain", "/CIDFontType0C Adobe-Japan1 " + all + " - -", false},
        {4, "yes yes tagged", "/CIDFontType0C Adobe-Japan1 " + shown + " CIDSet -", false},
    };
    std::string from = fFixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.fromFixture) from = fFixture;
        GOVChangeEmbedFont fix(c.mode, 1, 1);
        const std::string to = fScratch.File("cid-mode" + std::to_string(c.mode) + ".pdf");
        const Step step = Run(fix, from, to);
        EXPECT_EQ(step.fixed, FixNames{font});
        EXPECT_EQ(step.left, FixNames{});
        if (ovtest::HaveTool("pdffonts")) {
            EXPECT_EQ(Listed(to), (std::map<std::string, std::string>{{font, c.listed}}));
            const auto rows = GOVPdffontsRows(to);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].second.substr(0, 11), "CID Type 0C") << rows[0].second;
            EXPECT_EQ(rows[0].second.find("(OT)"), std::string::npos) << rows[0].second;
        }
        EXPECT_EQ(Read(to), c.read);
        ExpectDrawnAsBefore(to);
        ExpectSound(to);
        EXPECT_EQ(gorendertest::RendererComplaints(to), "");
        {
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GODocument document{GPathName(to.c_str())};
            GOVCheckGlyphSet check;
            govdoctest::RunVisitorOverPages(check, document);
            EXPECT_EQ(Logged(check), std::vector<std::string>{});
        }
        from = to;
    }
}

// A subset that the installed program of its name would draw otherwise (its
// glyphs taller) is not made whole: mode 2 leaves it as it was and says so.
TEST_F(GOVEmbedCIDSubsetTest, SubsetsThatTheInstalledProgramDrawsOtherwiseStay) {
    GOVChangeEmbedFont subset(3, 1, 1);
    const std::string cut = fScratch.File("cut.pdf"), kept = fScratch.File("kept.pdf");
    Run(subset, fFixture, cut);
    const std::string before = Read(cut);
    ASSERT_EQ(before.substr(0, 40), "/CIDFontType0C Adobe-Japan1 1 3 10 20 10");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, ovtest::SourceFile("tests/support/OvCIDFontFixtures.py"), "otf",
                               fFonts + "/OvCIDTest-Regular.otf", "OvCIDTest-Regular", "taller"}),
              0);
    GFFileManager::Instance().Rescan();
    GOVChangeEmbedFont whole(2, 1, 1);
    const Step step = Run(whole, cut, kept);
    EXPECT_EQ(step.fixed, FixNames{});
    EXPECT_EQ(step.left, FixNames{"OvCIDTest-Regular-Identity-H:4310361"});
    EXPECT_EQ(Read(kept), before);
    if (ovtest::HaveTool("pdffonts")) {
        EXPECT_EQ(Listed(kept), (std::map<std::string, std::string>{{"OvCIDTest-Regular-Identity-H", "yes yes tagged"}}));
    }
    ExpectDrawnAsBefore(kept);
}

// A real file: issue12963.pdf embeds its invisible OCR font, a CID-keyed
// CFF program, whole in several CIDFonts. Mode 4 subsets each to the CIDs
// its texts show; pdffonts then lists every such font as a subset of CID
// Type 0C, the pages draw as before, and qpdf finds the file sound.
TEST_F(GOVEmbedCIDSubsetTest, CorpusCIDKeyedProgramsEmbeddedWholeAreSubset) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("pdffonts")) GTEST_SKIP() << "needs the corpus and pdffonts";
    const std::string original = corpus + "/issue12963.pdf", saved = fScratch.File("issue12963-subset.pdf");
    GOVChangeEmbedFont fix(4, 1, 0);
    const Step step = Run(fix, original, saved);
    EXPECT_EQ(step.left, FixNames{});
    int32_t before = 0, after = 0;
    for (const auto& row : GOVPdffontsRows(original))
        if (row.first == "HiddenHorzOCR") ++before;
    for (const auto& row : GOVPdffontsRows(saved)) {
        GString name(row.first.c_str());
        GOFontResource::StripSubsetPrefix(name);
        if (govdoctest::UTF8(name) != "HiddenHorzOCR") continue;
        ++after;
        EXPECT_NE(row.first, "HiddenHorzOCR");
        EXPECT_EQ(row.second.substr(0, 11), "CID Type 0C") << row.second;
        EXPECT_EQ(GOVEmbColumn(row.second) + " " + GOVSubColumn(row.second), "yes yes") << row.second;
    }
    EXPECT_GT(before, 0);
    EXPECT_EQ(after, before);
    if (ovtest::HaveTool("qpdf")) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }
    if (!ovtest::HaveTool("pdftoppm")) return;
    for (int32_t page : {1, 2}) {
        gorendertest::Pnm a, b;
        std::string messages;
        ASSERT_TRUE(gorendertest::RenderPage(original, page, fScratch.File("o"), a, &messages));
        ASSERT_TRUE(gorendertest::RenderPage(saved, page, fScratch.File("s"), b, &messages));
        if (!gorendertest::RenderingVaries(messages)) {
            EXPECT_EQ(gorendertest::DifferingPixels(a, b), 0) << page;
        }
    }
}
