#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GFCMapCID.h"
#include "GFEncoding.h"
#include "GFFont.h"
#include "GFFontFile.h"
#include "GFInitialize.h"
#include "GFSubset.h"
#include "OvTestSupport.h"

class GFSubsetTest : public ::testing::Test {
protected:
    void SetUp() override { GFInitialize(); }
    void TearDown() override { GFTerminate(); }

    static bool Read(const std::string& path, GBuffer& out) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        out = GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        return !bytes.empty();
    }
};

// A TrueType program and the CFF program of an OpenType file, each cut
// down to the glyphs of "Hel": the kept glyphs keep their numbers, names,
// outlines and (TrueType) characters; the others lose their outlines; the
// subset is much smaller and of the same form.
TEST_F(GFSubsetTest, SubsetsKeepTheirGlyphsAtTheirNumbers) {
    struct Case {
        const char* path;
        int32_t kind;
    };
    for (const Case& c : {Case{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", GFFontFile::kTrueType},
                          Case{"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", GFFontFile::kType1C}}) {
        GBuffer bytes;
        if (!Read(c.path, bytes)) GTEST_SKIP() << c.path << " is not installed";
        const GFFontFile file = GFFontFile::FromProgram(bytes);
        ASSERT_EQ(file.GetKind(), c.kind) << c.path;
        const GFFont whole = GFFont::FromBuffer(file.GetData());
        std::set<uint32_t> kept;
        for (uint32_t u : {uint32_t('H'), uint32_t('e'), uint32_t('l')}) kept.insert(whole.GlyphByUnicode(u));
        ASSERT_EQ(kept.count(0), 0u) << c.path;
        GFFontFile cut;
        ASSERT_TRUE(GFCanSubset(file));
        ASSERT_TRUE(GFSubsetFontFile(file, kept, cut)) << c.path;
        EXPECT_EQ(cut.GetKind(), c.kind);
        EXPECT_LT(cut.GetData().Length() * 4, file.GetData().Length()) << c.path;
        const GFFont subset = GFFont::FromBuffer(cut.GetData());
        // The glyphs after the last one kept are left out.
        EXPECT_EQ(subset.GetGlyphCount(), static_cast<int32_t>(*kept.rbegin()) + 1) << c.path;
        std::vector<GFPathOp> before, after;
        for (uint32_t glyph : kept) {
            EXPECT_EQ(subset.GetGlyphName(glyph), whole.GetGlyphName(glyph)) << c.path;
            ASSERT_TRUE(whole.GetOutline(glyph, before));
            ASSERT_TRUE(subset.GetOutline(glyph, after)) << c.path << " glyph " << glyph;
            EXPECT_EQ(after.size(), before.size()) << c.path << " glyph " << glyph;
        }
        if (c.kind == GFFontFile::kTrueType) {
            EXPECT_EQ(subset.GlyphByUnicode('H'), whole.GlyphByUnicode('H'));
            EXPECT_EQ(subset.GlyphByUnicode('o'), 0u);
        }
        const uint32_t dropped = whole.GlyphByUnicode('d');
        ASSERT_LT(dropped, *kept.rbegin()) << c.path;
        after.clear();
        EXPECT_FALSE(subset.GetOutline(dropped, after) && !after.empty()) << c.path;
        // One glyph set gives one tag, another glyph set another.
        const std::string tag = GFSubsetTag("F", kept);
        EXPECT_EQ(tag.size(), 6u);
        for (char letter : tag) EXPECT_TRUE(letter >= 'A' && letter <= 'Z');
        EXPECT_EQ(GFSubsetTag("F", kept), tag);
        std::set<uint32_t> more = kept;
        more.insert(dropped);
        EXPECT_NE(GFSubsetTag("F", more), tag);
    }
}

// What cannot be subset says so and changes nothing: a Type 1 program, and
// hostile CFF and TrueType data.
TEST_F(GFSubsetTest, ProgramsThatCannotBeSubsetAreRefused) {
    GBuffer type1;
    if (Read("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", type1)) {
        const GFFontFile file = GFFontFile::FromProgram(type1);
        ASSERT_EQ(file.GetKind(), GFFontFile::kType1);
        EXPECT_FALSE(GFCanSubset(file));
        GFFontFile out;
        EXPECT_FALSE(GFSubsetFontFile(file, {1, 2}, out));
    }
    GBuffer ttf;
    if (!Read("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", ttf)) GTEST_SKIP();
    // The table directory kept, the tables cut short: whatever parses is
    // either subset or refused, never a crash.
    for (int32_t length : {300, 4096, 65536}) {
        const GBuffer cut(ttf.Data(), length);
        try {
            const GFFontFile file = GFFontFile::FromProgram(cut);
            GFFontFile out;
            GFSubsetFontFile(file, {1, 2, 3}, out);
        } catch (const GException&) {
        }
    }
}

// A CID-keyed CFF program whose glyphs are not at their CIDs, cut down to
// some of its CIDs (one it lacks among them): the subset is CID-keyed in the
// same collection, its charset holds exactly the CIDs kept that the program
// has, and each selects the glyph it did (advance and outline); a CID left
// out selects nothing. The OpenType file gives the same subset.
TEST_F(GFSubsetTest, CIDKeyedProgramsKeepTheirCIDs) {
    if (ovtest::RunTool({"/usr/bin/python3", "-c", "import fontTools.fontBuilder"}) != 0)
        GTEST_SKIP() << "needs python3 with fontTools";
    ovtest::ScratchDir scratch;
    const std::string script = ovtest::SourceFile("tests/support/OvCIDFontFixtures.py");
    const std::string bare = scratch.File("cid.cff"), otf = scratch.File("cid.otf");
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", script, "cff", bare}), 0);
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", script, "otf", otf}), 0);
    const std::set<uint32_t> asked{2, 5, 11, 20, 1000};
    const std::set<uint32_t> kept{2, 11, 20, 1000};
    const GFCMapCID identity = GFCMapCID::Predefined("Identity-H");
    struct Lister : GFEncodingComposite::CIDGIDProcessor {
        void ProcessCID(uint32_t cid, uint32_t glyph) override { pairs.emplace(cid, glyph); }
        std::map<uint32_t, uint32_t> pairs;
    };
    GBuffer first;
    for (const std::string& path : {bare, otf}) {
        SCOPED_TRACE(path);
        GBuffer bytes;
        ASSERT_TRUE(Read(path, bytes));
        const GFFontFile file = GFFontFile::FromProgram(bytes);
        ASSERT_EQ(file.GetKind(), GFFontFile::kCIDFontType0C);
        ASSERT_TRUE(GFCanSubset(file));
        GFFontFile cut;
        ASSERT_TRUE(GFSubsetFontFile(file, asked, cut));
        ASSERT_EQ(cut.GetKind(), GFFontFile::kCIDFontType0C);
        EXPECT_LT(cut.GetData().Length(), file.GetData().Length());
        if (first.IsEmpty()) first = cut.GetData();
        else EXPECT_TRUE(cut.GetData() == first);

        const GFFont whole = GFFont::FromBuffer(file.GetData()), subset = GFFont::FromBuffer(cut.GetData());
        std::string registry, ordering;
        ASSERT_TRUE(GFFontCFF(subset).GetRegistryOrdering(registry, ordering));
        EXPECT_EQ(registry + "-" + ordering, "Adobe-Japan1");
        // Glyph 0 and the four kept.
        uint32_t places = 0;
        std::set<uint32_t> none;
        ASSERT_TRUE(GFSubsetCIDGlyphs(subset, none, none, places));
        EXPECT_EQ(places, 5u);
        GFEncodingComposite wholeEncoding(whole, identity), subsetEncoding(subset, identity);
        Lister listed;
        subsetEncoding.WalkCIDs(listed);
        std::set<uint32_t> cids;
        for (const auto& pair : listed.pairs) cids.insert(pair.first);
        EXPECT_EQ(cids, kept);
        for (uint32_t cid : kept) {
            SCOPED_TRACE(cid);
            const uint32_t was = wholeEncoding.GetGlyph(cid), is = subsetEncoding.GetGlyph(cid);
            ASSERT_NE(is, 0u);
            double w0 = 0, sw0 = 0, y = 0, vx = 0, vy = 0;
            GFGlyphMetrics(whole).Get(was, w0, y, vx, vy);
            GFGlyphMetrics(subset).Get(is, sw0, y, vx, vy);
            EXPECT_EQ(sw0, w0);
            std::vector<GFPathOp> before, after;
            // CID 2 is a space.
            EXPECT_EQ(whole.GetOutline(was, before), cid != 2);
            EXPECT_EQ(subset.GetOutline(is, after), cid != 2);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i) {
                EXPECT_EQ(after[i].kind, before[i].kind);
                for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(after[i].pts[k], before[i].pts[k]);
            }
        }
        for (uint32_t cid : {3u, 10u, 12u, 200u}) EXPECT_EQ(subsetEncoding.GetGlyph(cid), 0u) << cid;
    }
    // A CID-keyed program cut short is refused or subset, never a crash.
    for (int32_t length : {8, 40, static_cast<int32_t>(first.Length() / 2)}) {
        GBuffer bytes;
        ASSERT_TRUE(Read(bare, bytes));
        try {
            const GFFontFile file = GFFontFile::FromProgram(GBuffer(bytes.Data(), length));
            GFFontFile out;
            GFSubsetFontFile(file, asked, out);
        } catch (const GException&) {
        }
    }
}
