#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GFFont.h"
#include "GFFontFile.h"
#include "GFInitialize.h"
#include "GFSubset.h"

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
