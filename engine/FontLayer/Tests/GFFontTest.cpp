// Font programs over FreeType: names, kinds, glyph metrics against the AFM
// files of the URW fonts, embedding bits, outlines and hostile programs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GFException.h"
#include "GFFont.h"
#include "GFInitialize.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"

namespace {

// Checks GFFont and the classes that work on it (glyph metrics, the TrueType and CFF views,
// composite encodings) against installed fonts, broken inputs and programs rewritten by fontTools.
// The usual path is to open a program from a path or a buffer, turn a name, character, code or CID
// into a glyph number, and ask that number for its metrics, outline or name. Glyph number 0 stands
// for "not found" throughout. The fixture starts the library before a test and stops it
// afterwards, and the test of the start count depends on that balance. Tests skip when a font or
// tool they need is absent.
const std::string kGFFontTestURW = "/usr/share/fonts/type1/urw-base35/";
const std::string kGFFontTestDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that exists but is empty counts as absent too, because only the bytes read are looked at.
bool GFFontTestHave(const std::string& path) { return !ovtest::ReadFileBytes(path).empty(); }

// GoogleTest runs SetUp and TearDown around each test, so every start has its stop. A start left
// over here would break GFInitializeTest, which expects the count to be 0 when it begins.
class GFFontTest : public ::testing::Test {
protected:
    void SetUp() override { GFInitialize(); }
    void TearDown() override { GFTerminate(); }
};

}  // namespace

TEST_F(GFFontTest, Type1ProgramGivesNameKindAndAFMWidths) {
    const std::string path = kGFFontTestURW + "NimbusSans-Regular.t1";
    if (!GFFontTestHave(path)) GTEST_SKIP() << "URW fonts not installed";
    GFFont font = GFFont::FromPath(path);
    EXPECT_EQ("NimbusSans-Regular", font.GetName());
    EXPECT_EQ(path, font.GetFilePath());
    EXPECT_GT(font.GetGlyphCount(), 300);
    EXPECT_TRUE(font.IsKindOf("FontType1"));
    EXPECT_FALSE(font.IsKindOf("FontTrueType"));
    EXPECT_FALSE(font.IsKindOf("FontCFF"));
    // The AFM beside the program is the oracle of the widths.
    struct Case {
        const char* glyph;
        // In thousandths of the em, the unit AFM files use.
        double width;
    } cases[] = {{"A", 667}, {"space", 278}, {"W", 944}, {"i", 222}, {"emdash", 1000}};
    GFGlyphMetrics metrics(font);
    for (const auto& c : cases) {
        // Lookup by name gives 0 for an unknown name, which is also the number of .notdef.
        // Stopping here keeps the widths of .notdef from being compared with those of the named
        // glyph.
        uint32_t glyph = font.GlyphByName(c.glyph);
        ASSERT_NE(0u, glyph) << c.glyph;
        double w0, w1y, vx, vy;
        metrics.Get(glyph, w0, w1y, vx, vy);
        EXPECT_DOUBLE_EQ(c.width, w0) << c.glyph;
        // The program has no vertical metrics, so defaults are expected: an advance of 1000
        // downwards and an origin 880 up, at half the width. For "A" that origin is at 667 / 2 =
        // 333.5.
        EXPECT_DOUBLE_EQ(-1000, w1y);
        EXPECT_DOUBLE_EQ(w0 / 2, vx);
        EXPECT_DOUBLE_EQ(880, vy);
    }
}

TEST_F(GFFontTest, MissingGlyphThrows700010) {
    if (!GFFontTestHave(kGFFontTestDejaVu)) GTEST_SKIP() << "DejaVu not installed";
    GFFont font = GFFont::FromPath(kGFFontTestDejaVu);
    EXPECT_TRUE(font.IsKindOf("FontTrueType"));
    GFGlyphMetrics metrics(font);
    double w0, w1y, vx, vy;
    try {
        // Glyph numbers run from 0 to the count less one, so the count itself is the first number
        // out of range.
        metrics.Get(static_cast<uint32_t>(font.GetGlyphCount()), w0, w1y, vx, vy);
        FAIL() << "no exception";
    } catch (const GFException& e) {
        EXPECT_EQ(kGFErrNoSuchGlyph, e.GetID());
    }
}

TEST_F(GFFontTest, EmptyFontAnswersYesToEveryKind) {
    GFFont empty;
    EXPECT_TRUE(empty.IsEmpty());
    // An empty font agrees to kinds that exclude each other, so a yes from IsKindOf says something
    // about a program only once IsEmpty has been ruled out.
    EXPECT_TRUE(empty.IsKindOf("FontTrueType"));
    EXPECT_TRUE(empty.IsKindOf("FontCFF"));
    EXPECT_EQ(0, empty.GetGlyphCount());
    // The CFF view may be put on an empty font; it then answers no instead of throwing.
    EXPECT_FALSE(GFFontCFF(empty).IsCIDKeyed());
}

TEST_F(GFFontTest, EmbeddingBitsDecideTheUses) {
    std::string bytes = ovtest::ReadFileBytes(kGFFontTestDejaVu);
    if (bytes.empty()) GTEST_SKIP() << "DejaVu not installed";
    // Find the OS/2 table in the table directory and patch its fsType.
    auto u16 = [&](size_t at) { return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]); };
    // The table count is the 16-bit big-endian number at byte 4 of the file header.
    size_t tables = static_cast<size_t>(u16(4));
    size_t os2 = 0;
    for (size_t i = 0; i < tables; ++i) {
        // The header takes 12 bytes and each directory record 16: tag, checksum, offset and
        // length, four bytes each. Record 2 therefore starts at 12 + 32 = 44 and its offset field
        // at 52.
        size_t entry = 12 + 16 * i;
        if (bytes.compare(entry, 4, "OS/2") == 0) {
            // The 32-bit offset is read as two 16-bit halves, so 0x0001 and 0x2A40 make 0x12A40.
            os2 = (static_cast<size_t>(u16(entry + 8)) << 16) | static_cast<size_t>(u16(entry + 10));
        }
    }
    // Zero can only mean that no record matched, since the file header itself stands at offset 0.
    ASSERT_NE(0u, os2);
    struct Case {
        uint16_t fsType;
        // The answers expected for no particular use, for embedding, and for embedding as a
        // subset.
        bool use0, embed, subset;
    } cases[] = {
        {0x0000, true, true, true},    // installable
        {0x0002, true, false, false},  // restricted licence
        {0x0200, true, false, false},  // bitmap embedding only
        {0x0100, true, true, false},   // no subsetting
        {0x0008, true, true, true},    // editable
    };
    for (const auto& c : cases) {
        std::string patched = bytes;
        // fsType is the 16-bit field at byte 8 of the OS/2 table, high byte first. The table's
        // checksum in the directory is not recomputed, so the test relies on the font opening with
        // a stale one.
        patched[os2 + 8] = static_cast<char>(c.fsType >> 8);
        patched[os2 + 9] = static_cast<char>(c.fsType & 0xFF);
        GFFont font = GFFont::FromBuffer(GBuffer(patched.data(), static_cast<int32_t>(patched.size())));
        // Asking for use 0 succeeds under every licence in the table, even the restricted one.
        // Subsetting is asked for together with embedding, so 0x0100 passes the second check and
        // fails the third.
        EXPECT_EQ(c.use0, font.IsEmbeddingAllowed(0)) << c.fsType;
        EXPECT_EQ(c.embed, font.IsEmbeddingAllowed(kGFUseEmbed)) << c.fsType;
        EXPECT_EQ(c.subset, font.IsEmbeddingAllowed(kGFUseEmbed | kGFUseSubset)) << c.fsType;
    }
}

TEST_F(GFFontTest, OutlinesComeBackAsPathData) {
    const std::string path = kGFFontTestURW + "NimbusRoman-Regular.t1";
    if (!GFFontTestHave(path) || !GFFontTestHave(kGFFontTestDejaVu)) GTEST_SKIP() << "fonts not installed";
    for (const std::string& file : {path, kGFFontTestDejaVu}) {
        GFFont font = GFFont::FromPath(file);
        std::vector<GFPathOp> ops;
        // The name is tried first and the character second, so the test does not depend on the
        // program carrying glyph names.
        uint32_t glyph = font.GlyphByName("O");
        if (!glyph) glyph = font.GlyphByUnicode('O');
        ASSERT_TRUE(font.GetOutline(glyph, ops)) << file;
        // "O" has two contours: two moves, two closes, curves between.
        int moves = 0, closes = 0, curves = 0;
        for (const auto& op : ops) {
            moves += op.kind == GFPathOp::kMove;
            closes += op.kind == GFPathOp::kClose;
            curves += op.kind == GFPathOp::kCubic;
            // All six numbers are checked whatever the kind of op, so those a move or close does
            // not need must stay within bounds as well. The em is 1000 units here, which makes the
            // limit two ems.
            for (double v : op.pts) EXPECT_LT(std::abs(v), 2000) << file;
        }
        EXPECT_EQ(GFPathOp::kMove, ops.front().kind);
        EXPECT_EQ(2, moves) << file;
        EXPECT_EQ(2, closes) << file;
        // This holds for DejaVu too, although TrueType outlines are quadratic: their curves must
        // arrive as cubic ops.
        EXPECT_GT(curves, 4) << file;
        uint32_t space = font.GlyphByName("space");
        if (!space) space = font.GlyphByUnicode(' ');
        // A glyph without contours is reported by a false result, not by an exception.
        EXPECT_FALSE(font.GetOutline(space, ops)) << file;
    }
}

// Asked for a size, a TrueType program's glyph comes back grid-fitted by
// its instructions: the straight stem of DejaVu Sans's "l" at 10 pixels to
// the em has its edges on whole pixels (100 glyph units apart here), where
// the design puts them between. A Type 1 program's glyph stays as
// designed at any size.
TEST_F(GFFontTest, TrueTypeOutlinesAreGridFittedForTheSizeAsked) {
    const std::string type1 = kGFFontTestURW + "NimbusRoman-Regular.t1";
    if (!GFFontTestHave(type1) || !GFFontTestHave(kGFFontTestDejaVu)) GTEST_SKIP() << "fonts not installed";
    GFFont dejaVu = GFFont::FromPath(kGFFontTestDejaVu);
    const uint32_t l = dejaVu.GlyphByUnicode('l');
    std::vector<GFPathOp> designed, fitted;
    ASSERT_TRUE(dejaVu.GetOutline(l, designed));
    ASSERT_TRUE(dejaVu.GetOutline(l, fitted, 10));
    // Collects the first x of each op. A close is left out because it brings no point of its own.
    // The stem of "l" consists of straight lines, so these are its corners.
    const auto xs = [](const std::vector<GFPathOp>& ops) {
        std::vector<double> out;
        for (const GFPathOp& op : ops)
            if (op.kind != GFPathOp::kClose) out.push_back(op.pts[0]);
        return out;
    };
    // At 10 pixels to an em of 1000 units a pixel is 100 units. An x of 94 is 0.94 pixels, 0.06
    // from the nearest whole one, and so off the grid. At least one such x must exist in the
    // design, or the check of the fitted outline would prove nothing.
    bool offGrid = false;
    for (double x : xs(designed)) offGrid = offGrid || std::abs(x / 100 - std::round(x / 100)) > 0.01;
    EXPECT_TRUE(offGrid);
    // The tolerance of 0.01 pixel is one glyph unit, which leaves room for rounding when the
    // fitted points are scaled back.
    for (double x : xs(fitted)) EXPECT_NEAR(x / 100, std::round(x / 100), 0.01) << x;
    // Unfitted again when no size is asked.
    std::vector<GFPathOp> again;
    // Fitting for one size must leave no trace in the font: a later request without a size has to
    // give the design exactly.
    ASSERT_TRUE(dejaVu.GetOutline(l, again));
    EXPECT_EQ(xs(again), xs(designed));
    GFFont nimbus = GFFont::FromPath(type1);
    const uint32_t o = nimbus.GlyphByName("o");
    std::vector<GFPathOp> plain, sized;
    ASSERT_TRUE(nimbus.GetOutline(o, plain));
    ASSERT_TRUE(nimbus.GetOutline(o, sized, 10));
    // Exact equality is meant here, since the size must have no effect at all on a Type 1 program.
    EXPECT_EQ(xs(plain), xs(sized));
}

// Fitted outlines are kept per parse by glyph and size: what one parse
// gives after many other glyphs and sizes is what a fresh parse gives for
// the glyph asked first, and asking again gives the same ops.
TEST_F(GFFontTest, KeptFittedOutlinesDoNotDependOnWhatWasAskedBefore) {
    const std::string ttf = ovtest::ReadFileBytes(kGFFontTestDejaVu);
    if (ttf.empty()) GTEST_SKIP() << "fonts not installed";
    // Each call parses the bytes afresh, so the font returned starts with no outlines kept from
    // earlier requests.
    const auto parse = [&ttf] { return GFFont::FromBuffer(GBuffer(ttf.data(), static_cast<int32_t>(ttf.size()))); };
    const auto same = [](const std::vector<GFPathOp>& a, const std::vector<GFPathOp>& b) {
        // The lengths are compared first because the loop indexes both vectors by the length of
        // the first.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].kind != b[i].kind) return false;
            // The numbers are compared exactly, without a tolerance: a kept outline must be the
            // very one a fresh parse computes.
            for (int p = 0; p < 6; ++p)
                if (a[i].pts[p] != b[i].pts[p]) return false;
        }
        return true;
    };
    GFFont many = parse();
    // 10 and 10.2 lie close together on purpose of the check: if sizes were rounded to whole
    // numbers when outlines are kept, one would be given the other's outline.
    const double sizes[] = {0, 7, 10, 10.2, 13.5, 31};
    std::vector<uint32_t> glyphs;
    for (char c : std::string("Hamburgefonstiv 0123")) glyphs.push_back(many.GlyphByUnicode(static_cast<uint8_t>(c)));
    std::vector<GFPathOp> ops, again;
    // This pass only fills what the font keeps, so its results are ignored. The text contains a
    // space, for which there is no outline to return.
    for (double size : sizes)
        for (uint32_t glyph : glyphs) many.GetOutline(glyph, ops, size);
    for (double size : sizes) {
        // The glyphs are asked for in reverse, so the order differs from the one in which the
        // outlines were first kept.
        for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
            GFFont fresh = parse();
            const bool drawn = fresh.GetOutline(*it, ops, size);
            // The return value is compared as well as the ops, because the space must be refused
            // by both fonts alike.
            EXPECT_EQ(drawn, many.GetOutline(*it, again, size)) << *it << " at " << size;
            EXPECT_TRUE(same(ops, again)) << *it << " at " << size;
            // The second request in a row checks that handing out a kept outline does not alter
            // it.
            EXPECT_EQ(drawn, many.GetOutline(*it, again, size));
            EXPECT_TRUE(same(ops, again)) << *it << " at " << size;
        }
    }
}

TEST_F(GFFontTest, HostileProgramsEndInGFException) {
    std::string ttf = ovtest::ReadFileBytes(kGFFontTestDejaVu);
    // The last input is given its length because it contains zero bytes; built from a plain C
    // string it would end at the first of them and be empty.
    std::vector<std::string> inputs = {std::string(), std::string("not a font at all"), std::string(64, '\0'),
                                       std::string("\0\1\0\0\0\xff\0\0", 8)};
    if (!ttf.empty()) {
        // Twelve bytes hold the file header and no directory record. Two hundred hold eleven whole
        // records, (200 - 12) / 16 = 11.75, and none of the space for the rest of a longer
        // directory or its tables.
        inputs.push_back(ttf.substr(0, 12));
        inputs.push_back(ttf.substr(0, 200));
    }
    for (const auto& input : inputs) {
        try {
            GFFont font = GFFont::FromBuffer(GBuffer(input.data(), static_cast<int32_t>(input.size())));
            // A truncated program that FreeType still opens must at least not crash on use.
            std::vector<GFPathOp> ops;
            // The first four glyphs are enough for a trial, and the count bounds the loop for
            // programs with fewer.
            for (uint32_t g = 0; g < 4 && g < static_cast<uint32_t>(font.GetGlyphCount()); ++g) {
                // A GFException with any ID is accepted from a single glyph. Without this inner
                // handler it would reach the outer one, which accepts only the ID for an
                // unreadable font.
                try {
                    font.GetOutline(g, ops);
                } catch (const GFException&) {
                }
            }
        } catch (const GFException& e) {
            // Opening may succeed or fail, but a failure must carry this ID. Exceptions of other
            // types are not caught and fail the test.
            EXPECT_EQ(kGFErrFontUnreadable, e.GetID());
        }
    }
}

TEST_F(GFFontTest, StreamParseAndMissingFile) {
    std::string ttf = ovtest::ReadFileBytes(kGFFontTestDejaVu);
    if (ttf.empty()) GTEST_SKIP() << "DejaVu not installed";
    GBuffer data(ttf.data(), static_cast<int32_t>(ttf.size()));
    GMemoryInStream in(data);
    GFFont font(in);
    EXPECT_EQ("DejaVuSans", font.GetName());
    // Only the bytes reach the font when it is read from a stream, so there is no path to report.
    EXPECT_TRUE(font.GetFilePath().empty());
    EXPECT_THROW(GFFont::FromPath("/nonexistent/font.ttf"), GFException);
}

// Uses TEST and not the fixture, whose own start would make the count 1 before the first line ran.
TEST(GFInitializeTest, StartsAreCountedAndParsingNeedsAStart) {
    // This fails when anything earlier in the same process started the library without stopping
    // it.
    ASSERT_EQ(0, GFInitializeCount());
    EXPECT_THROW(GFFont::FromBuffer(GBuffer("x")), GFException);
    GFInitialize();
    GFInitialize();
    EXPECT_EQ(2, GFInitializeCount());
    GFTerminate();
    // The first stop undoes only one of the two starts, so the font below can still be parsed.
    EXPECT_EQ(1, GFInitializeCount());
    std::string ttf = ovtest::ReadFileBytes(kGFFontTestDejaVu);
    // Stays empty when DejaVu is not installed, and the check after the last stop is then passed
    // over while the counting is still tested.
    GFFont survivor;
    if (!ttf.empty()) survivor = GFFont::FromBuffer(GBuffer(ttf.data(), static_cast<int32_t>(ttf.size())));
    GFTerminate();
    EXPECT_EQ(0, GFInitializeCount());
    // A program parsed before the last stop stays usable.
    if (!survivor.IsEmpty()) {
        GFGlyphMetrics metrics(survivor);
        double w0, w1y, vx, vy;
        metrics.Get(survivor.GlyphByUnicode('A'), w0, w1y, vx, vy);
        EXPECT_GT(w0, 0);
    }
}

// fontTools lists DejaVu Sans's cmap subtables as (0,3), (0,4), (1,0),
// (3,1), (3,10); a Type 1 program has none of its own.
TEST_F(GFFontTest, CharMapsAreTheProgramsSubtablesAndGlyphsHaveNames) {
    const std::string type1 = kGFFontTestURW + "NimbusSans-Regular.t1";
    if (!GFFontTestHave(kGFFontTestDejaVu) || !GFFontTestHave(type1)) GTEST_SKIP() << "fonts not installed";
    GFFont dejaVu = GFFont::FromPath(kGFFontTestDejaVu);
    // Pairs of platform and encoding. The vectors are compared element by element, so the order of
    // the subtables counts too.
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {{0, 3}, {0, 4}, {1, 0}, {3, 1}, {3, 10}};
    EXPECT_EQ(dejaVu.GetCharMaps(), expected);
    GFFont nimbus = GFFont::FromPath(type1);
    EXPECT_TRUE(nimbus.GetCharMaps().empty());
    for (const GFFont* font : {&dejaVu, &nimbus}) {
        for (const char* name : {"H", "space", "emdash"}) {
            const uint32_t glyph = font->GlyphByName(name);
            ASSERT_NE(glyph, 0u) << name;
            // Name to glyph and back must give the same name, for a TrueType and a Type 1 program
            // alike.
            EXPECT_EQ(font->GetGlyphName(glyph), name);
        }
        // A number one past the last glyph gives an empty name here, whereas GFGlyphMetrics throws
        // for the same number.
        EXPECT_EQ(font->GetGlyphName(static_cast<uint32_t>(font->GetGlyphCount())), "");
    }
    EXPECT_TRUE(GFFont().GetCharMaps().empty());
    EXPECT_EQ(GFFont().GetGlyphName(1), "");
}

// Variants of DejaVu Sans whose cmap tables fontTools rewrote, and what
// fontTools reads back from each: the subtables must be the same.
TEST_F(GFFontTest, TrueTypeCmapSubtablesAgreeWithFontTools) {
    // The trial import makes the test skip, not fail, on a machine that has Python without
    // fontTools.
    if (!GFFontTestHave(kGFFontTestDejaVu) || access("/usr/bin/python3", X_OK) != 0 ||
        ovtest::RunTool({"/usr/bin/python3", "-c", "import fontTools.ttLib"}) != 0)
        GTEST_SKIP() << "needs DejaVu and fontTools";
    ovtest::ScratchDir scratch;
    const struct {
        const char* name;
        const char* keep;  // the (platform, encoding) pairs kept, fontTools syntax
        int32_t version;
    } variants[] = {
        {"two.ttf", "[(3,1),(1,0)]", 0},
        {"symbol.ttf", "[(3,0),(1,0)]", 0},
        {"one.ttf", "[(3,1)]", 0},
        {"version1.ttf", "[(3,1),(1,0)]", 1},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string path = scratch.File(v.name);
        // The script replaces all subtables by new ones of format 4 made from the first 50
        // characters. That format holds 16-bit codes only, hence the limit of 0x10000; for (3,0)
        // the codes are numbered from 0xF000 up instead. It then reads the saved file back and
        // prints its pairs, such as "1,0 3,1" for two.ttf.
        const std::string script =
            "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\nc = f['cmap']\n"
            "best = c.getBestCmap()\nkeep = " + std::string(v.keep) +
            "\nfrom fontTools.ttLib.tables._c_m_a_p import CmapSubtable\nc.tables = []\n"
            "for p, e in keep:\n    t = CmapSubtable.newSubtable(4)\n    t.platformID, t.platEncID, t.language = p, e, 0\n"
            "    t.cmap = {k: best[k] for k in list(best)[:50] if k < 0x10000} if (p, e) != (3, 0) else "
            "{0xF000 + i: best[k] for i, k in enumerate(list(best)[:50])}\n    c.tables.append(t)\n"
            "f.save(sys.argv[2])\n"
            "print(' '.join('%d,%d' % (t.platformID, t.platEncID) for t in TTFont(sys.argv[2])['cmap'].tables))\n";
        std::string listed;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", script, kGFFontTestDejaVu, path}, listed), 0);
        if (v.version != 0) {
            // fontTools always writes version 0; patch the table's first word.
            std::string bytes = ovtest::ReadFileBytes(path);
            // The table directory comes before the tables, so the first "cmap" in the file is
            // taken to be the tag of its record. The offset follows 8 bytes later, after the tag
            // and the checksum.
            const size_t record = bytes.find("cmap");
            ASSERT_NE(record, std::string::npos);
            const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + record + 8;
            const size_t offset = (size_t(p[0]) << 24) | (size_t(p[1]) << 16) | (size_t(p[2]) << 8) | p[3];
            // The version is a 16-bit big-endian number, so its low byte is the second one.
            bytes[offset + 1] = static_cast<char>(v.version);
            // The stream is a temporary, closed at the end of this statement, so the bytes are on
            // file before the font is opened below.
            std::ofstream(path, std::ios::binary) << bytes;
        }
        GFFontTrueType cmap(GFFont::FromPath(path));
        std::string mine;
        // Platforms and encodings are tried in rising order, which gives the text the same order
        // as the sorted list from fontTools. An encoding above 10 would not be found by this loop.
        for (int p = 0; p < 4; ++p)
            for (int e = 0; e < 11; ++e)
                if (cmap.HasCmapSubtable(static_cast<uint16_t>(p), static_cast<uint16_t>(e)))
                    mine += (mine.empty() ? "" : " ") + std::to_string(p) + "," + std::to_string(e);
        if (v.version != 0) {
            // The subtables are still in the file, but a table of another version is treated as
            // having none.
            EXPECT_EQ(cmap.GetCmapSubtableCount(), 0);
            continue;
        }
        // fontTools writes the records sorted.
        while (!listed.empty() && (listed.back() == '\n' || listed.back() == '\r')) listed.pop_back();
        EXPECT_EQ(mine, listed);
        // Each printed pair has one comma, so "1,0 3,1" stands for two subtables.
        EXPECT_EQ(cmap.GetCmapSubtableCount(), static_cast<int32_t>(std::count(listed.begin(), listed.end(), ',')));
    }
    GFFontTrueType original(GFFont::FromPath(kGFFontTestDejaVu));
    EXPECT_EQ(original.GetCmapSubtableCount(), 5);
    EXPECT_TRUE(original.HasCmapSubtable(3, 1));
    // A table that has (3,1) must not pass for one that has (3,0).
    EXPECT_FALSE(original.HasCmapSubtable(3, 0));
    EXPECT_EQ(GFFontTrueType(GFFont()).GetCmapSubtableCount(), 0);
}

// A symbolic program's codes: in the (3,0) table at 0xF000 + code, in the
// Macintosh (1,0) table, and in a program that has neither, in a table of
// the Unicode platform (0) as they are.
TEST_F(GFFontTest, CodesOfSymbolicTables) {
    if (!GFFontTestHave(kGFFontTestDejaVu) || access("/usr/bin/python3", X_OK) != 0 ||
        ovtest::RunTool({"/usr/bin/python3", "-c", "import fontTools.ttLib"}) != 0)
        GTEST_SKIP() << "needs DejaVu and fontTools";
    ovtest::ScratchDir scratch;
    const uint32_t a = GFFont::FromPath(kGFFontTestDejaVu).GlyphByUnicode('A');
    // Were this 0, a lookup that finds nothing would pass for the right answer in the loop below.
    ASSERT_NE(a, 0u);
    const struct {
        const char* name;
        int32_t platform, encoding, format;
        uint32_t key;  // where code 65 stands in the table
    } variants[] = {
        {"private.ttf", 3, 0, 4, 0xF041}, {"mac.ttf", 1, 0, 0, 65}, {"unicode0.ttf", 0, 0, 0, 65},
        {"unicode3.ttf", 0, 3, 4, 65},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const std::string path = scratch.File(v.name);
        // The program is left with one subtable holding one entry, so the glyph can only be found
        // through the table the variant names. Format 0 stores glyph numbers in single bytes,
        // which works because the glyph of "A" is numbered below 256.
        const std::string script =
            "import sys\nfrom fontTools.ttLib import TTFont\n"
            "from fontTools.ttLib.tables._c_m_a_p import CmapSubtable\nf = TTFont(sys.argv[1])\n"
            "c = f['cmap']\nglyph = c.getBestCmap()[65]\nt = CmapSubtable.newSubtable(" +
            std::to_string(v.format) + ")\nt.platformID, t.platEncID, t.language = " + std::to_string(v.platform) +
            ", " + std::to_string(v.encoding) + ", 0\nt.cmap = {" + std::to_string(v.key) +
            ": glyph}\nc.tables = [t]\nf.save(sys.argv[2])\n";
        ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", script, kGFFontTestDejaVu, path}), 0);
        const GFFont font = GFFont::FromPath(path);
        EXPECT_EQ(font.GlyphByCode(65), a);
        // The neighbouring code has no entry and must give 0, not a glyph guessed from elsewhere
        // in the program.
        EXPECT_EQ(font.GlyphByCode(66), 0u);
    }
}

namespace {

// Keeps .notdef and the glyphs of CIDs 5, 9 and 20 of a CID-keyed CFF
// program, as a subsetter does: the CIDs stay, the glyphs are renumbered.
const char* const kGFFontTestSparseCIDs = R"PY(
import io, sys
from fontTools.cffLib import CFFFontSet
cff = CFFFontSet(); cff.decompile(open(sys.argv[1], "rb"), None)
font = cff[cff.fontNames[0]]
keep = {".notdef", "cid00005", "cid00009", "cid00020"}
indices = [i for i, g in enumerate(font.charset) if g in keep]
strings = font.CharStrings
index = strings.charStringsIndex
index.items = [index[i] for i in indices]
for attr in ("file", "offsets"):
    if hasattr(index, attr): delattr(index, attr)
font.FDSelect.format = None
font.FDSelect.gidArray = [font.FDSelect.gidArray[i] for i in indices]
strings.charStrings = {font.charset[c]: i for i, c in enumerate(indices)}
font.charset = [g for g in font.charset if g in keep]
font.numGlyphs = len(font.charset)
out = io.BytesIO(); cff.compile(out, type("F", (), {"recalcBBoxes": False})())
open(sys.argv[2], "wb").write(out.getvalue())
)PY";

}  // namespace

// A subset CID-keyed CFF program: each CID gives the same glyph, advance and
// outline as in the whole program, whose glyphs stand at their CIDs.
TEST_F(GFFontTest, CIDKeyedCFFGlyphsAreFoundByTheirCID) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf") ||
        ovtest::RunTool({"/usr/bin/python3", "-c", "import fontTools.cffLib"}) != 0)
        GTEST_SKIP() << "needs the corpus, qpdf and fontTools";
    ovtest::ScratchDir scratch;
    const std::string whole = scratch.File("whole.cff"), sparse = scratch.File("sparse.cff");
    // The CIDFontType0C program of cid_cff.pdf.
    ovtest::ToolStreams streams;
    // The tool's output goes straight into the file, which is the bare program once qpdf has
    // undone the stream's filters. The object number belongs to this one PDF and must follow it if
    // the file is ever regenerated.
    streams.output = whole;
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--show-object=13", "--filtered-stream-data", corpus + "/cid_cff.pdf"}, streams),
              0);
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", kGFFontTestSparseCIDs, whole, sparse}), 0);
    const GFFont full = GFFont::FromPath(whole), subset = GFFont::FromPath(sparse);
    ASSERT_TRUE(GFFontCFF(full).IsCIDKeyed());
    ASSERT_TRUE(GFFontCFF(subset).IsCIDKeyed());
    // Identity-H takes a two-byte code as the CID itself, so what remains under test is the step
    // from CID to glyph.
    const GFCMapCID identity = GFCMapCID::Predefined("Identity-H");
    GFEncodingComposite fullEncoding(full, identity), subsetEncoding(subset, identity);

    // The walk the widths arrays are written from gives the same glyphs.
    struct Lister : GFEncodingComposite::CIDGIDProcessor {
        // A CID reported twice would keep its first glyph, because emplace does not overwrite.
        void ProcessCID(uint32_t cid, uint32_t glyph) override { pairs.emplace(cid, glyph); }
        std::map<uint32_t, uint32_t> pairs;
    } listed;
    subsetEncoding.WalkCIDs(listed);
    std::set<uint32_t> cids;
    for (const auto& pair : listed.pairs) {
        cids.insert(pair.first);
        EXPECT_EQ(pair.second, subsetEncoding.GetGlyph(pair.first)) << pair.first;
    }
    // The subset also holds .notdef, but the walk is expected to leave CID 0 out.
    EXPECT_EQ(cids, (std::set<uint32_t>{5, 9, 20}));
    // Copies share what the first of them reads from the program.
    GFEncodingComposite early(subset, identity);
    // The copy is made before either object has looked anything up, and the copy is then asked
    // first. CID 21 is in neither list of kept glyphs and must give the same answer from all three
    // encodings.
    const GFEncodingComposite copy = early;
    for (uint32_t cid : {5u, 9u, 20u, 21u}) {
        EXPECT_EQ(copy.GetGlyph(cid), subsetEncoding.GetGlyph(cid)) << cid;
        EXPECT_EQ(early.GetGlyph(cid), subsetEncoding.GetGlyph(cid)) << cid;
    }
    for (uint32_t cid : {5u, 9u, 20u}) {
        SCOPED_TRACE(cid);
        // The two numbers differ: in the whole program CID 20 is glyph 20, while in the subset,
        // after .notdef, 5 and 9, it is glyph 3.
        const uint32_t fullGlyph = fullEncoding.GetGlyph(cid), subsetGlyph = subsetEncoding.GetGlyph(cid);
        ASSERT_NE(subsetGlyph, 0u);
        // The advances start out unequal, 0 and -1, so they cannot match by being left unset.
        double w0 = 0, w1y = 0, vx = 0, vy = 0, sw0 = -1, sw1y = 0, svx = 0, svy = 0;
        GFGlyphMetrics(full).Get(fullGlyph, w0, w1y, vx, vy);
        GFGlyphMetrics(subset).Get(subsetGlyph, sw0, sw1y, svx, svy);
        EXPECT_GT(w0, 0);
        EXPECT_EQ(sw0, w0);
        std::vector<GFPathOp> fullOutline, subsetOutline;
        // CID 9 is a space: an advance without an outline.
        EXPECT_EQ(full.GetOutline(fullGlyph, fullOutline), cid != 9);
        EXPECT_EQ(subset.GetOutline(subsetGlyph, subsetOutline), cid != 9);
        EXPECT_EQ(subsetOutline.size(), fullOutline.size());
    }
    // A CID the subset lost has no glyph.
    EXPECT_EQ(subsetEncoding.GetGlyph(6), 0u);
}

// The own encodings of Type 1 programs (a symbol font, a dingbat font, a
// text font of the standard encoding) as the font tools read them, and of a
// bare CFF program the font tools wrote with a custom encoding; TrueType
// programs and the empty font have none.
TEST_F(GFFontTest, BuiltInEncodingsAgreeWithFontTools) {
    // Symbol fonts matter here because their codes cannot be explained by a standard table of
    // letters.
    const std::vector<std::string> type1 = {kGFFontTestURW + "StandardSymbolsPS.t1", kGFFontTestURW + "D050000L.t1",
                                            kGFFontTestURW + "NimbusSans-Regular.t1"};
    for (const std::string& path : type1)
        if (!GFFontTestHave(path)) GTEST_SKIP() << path << " not installed";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", "import fontTools.t1Lib, fontTools.fontBuilder"}) != 0)
        GTEST_SKIP() << "needs python3 with fontTools";
    ovtest::ScratchDir scratch;
    const std::string cff = scratch.File("custom.cff");
    // All five glyphs share one small shape, since only the encoding is examined. Code 0x71, a "q"
    // in ASCII, is given to theta, so falling back on a standard encoding would be noticed.
    const char* const writeCFF = R"PY(
import io, sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
names = [".notdef", "A", "theta", "f_f", "zero.os"]
fb = FontBuilder(1000, isTTF=False)
fb.setupGlyphOrder(names)
strings = {}
for n in names:
    pen = T2CharStringPen(500, None)
    pen.moveTo((0, 0)); pen.lineTo((100, 0)); pen.lineTo((100, 100)); pen.closePath()
    strings[n] = pen.getCharString()
fb.setupCFF("Custom", {"FullName": "Custom"}, strings, {})
cff = fb.font["CFF "].cff
encoding = [".notdef"] * 256
encoding[0x41], encoding[0x71], encoding[0x1F], encoding[0x80] = "A", "theta", "f_f", "zero.os"
cff[cff.fontNames[0]].Encoding = encoding
out = io.BytesIO()
cff.compile(out, fb.font)
open(sys.argv[1], "wb").write(out.getvalue())
)PY";
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", writeCFF, cff}), 0);
    for (const std::string& path : type1) {
        SCOPED_TRACE(path);
        std::string listing;
        ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                          "import sys\nfrom fontTools.t1Lib import T1Font\n"
                                          "f = T1Font(sys.argv[1]); f.parse()\n"
                                          "print('\\n'.join(f.font['Encoding']))",
                                          path},
                                         listing),
                  0);
        std::vector<std::string> want;
        std::istringstream lines(listing);
        // fontTools writes .notdef for an unused code where GetBuiltInEncoding leaves an empty
        // string.
        for (std::string name; std::getline(lines, name);) want.push_back(name == ".notdef" ? std::string() : name);
        // One name for each code from 0 to 255, also when most codes are unused.
        ASSERT_EQ(want.size(), 256u);
        std::vector<std::string> names;
        ASSERT_TRUE(GFFont::FromPath(path).GetBuiltInEncoding(names));
        EXPECT_EQ(names, want);
    }
    std::vector<std::string> names;
    ASSERT_TRUE(GFFont::FromPath(cff).GetBuiltInEncoding(names));
    ASSERT_EQ(names.size(), 256u);
    for (int code = 0; code < 256; ++code) {
        const char* want = code == 0x41   ? "A"
                           : code == 0x71 ? "theta"
                           : code == 0x1F ? "f_f"
                           : code == 0x80 ? "zero.os"
                                          : "";
        EXPECT_EQ(names[static_cast<size_t>(code)], want) << code;
    }
    // The entry is a marker: a refused call must leave the caller's vector as it was, neither
    // cleared nor filled.
    std::vector<std::string> untouched = {"x"};
    if (GFFontTestHave(kGFFontTestDejaVu)) {
        EXPECT_FALSE(GFFont::FromPath(kGFFontTestDejaVu).GetBuiltInEncoding(untouched));
    }
    EXPECT_FALSE(GFFont().GetBuiltInEncoding(untouched));
    EXPECT_EQ(untouched, std::vector<std::string>{"x"});
}
