// Text split into runs of codes with font fallback, and edit permissions
// resolved from remembered answers, over fonts embedding DejaVuSans.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include <fstream>
#include <vector>
#include <iterator>
#include <string>

#include "FontManager.h"
#include "FontResourceTest.h"
#include "FontScratchHome.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "OvTestSupport.h"

namespace {

using KvelFont::CharacterCode;
using KvelFont::Font;
using KvelFont::FontManager;
using KvelFont::FontRef;
using KvelFont::FontRun;

class FontRunsTest : public FontResourceTest {};



// Yields an empty string when the file cannot be opened, which the tests take as their sign to
// skip.
std::string DejaVu() {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes one-byte codes up to the terminating zero, so code 0 cannot be expressed this way. The
// cast keeps bytes above 0x7F from turning negative where char is signed.
std::vector<CharacterCode> Bytes(const char* text) {
    std::vector<CharacterCode> codes;
    for (const char* c = text; *c; ++c) codes.push_back(CharacterCode::OfByte(static_cast<uint8_t>(*c)));
    return codes;
}

TEST_F(FontRunsTest, LigaturesNoFontShowsAreSplitIntoTheirLetters) {
    const std::string program = DejaVu();
    if (program.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    FontRef font = Register(Simple("TrueType", "RunsTest", program));
    std::vector<FontRun> runs;
    // U+FB01 comes out as the codes of f and i, so four characters give six codes, all in one run
    // because the font itself can take every letter.
    ASSERT_TRUE(fManager->SplitIntoRuns(font, u"a\uFB01b\uFB05", runs, false));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].font, font);
    EXPECT_EQ(runs[0].codes, Bytes("afibft"));
    // A new run of the same font joins the last one.
    ASSERT_TRUE(fManager->SplitIntoRuns(font, u"c", runs, true));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].codes, Bytes("afibftc"));
}

TEST_F(FontRunsTest, ALeadingSpaceOfASubsetFontIsAccepted) {
    const std::string program = DejaVu();
    if (program.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    FontRef font = Register(Simple("TrueType", "ABCDEF+RunsTest", program));
    // Six capitals and a plus sign are PDF's tag for a subset font. Checking this first keeps the
    // test from passing on a font that is treated as an ordinary one.
    ASSERT_TRUE(FontManager::IsSubset(*font));
    std::vector<FontRun> runs;
    ASSERT_TRUE(fManager->SplitIntoRuns(font, u" ab", runs, false));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].codes, Bytes(" ab"));
}

TEST_F(FontRunsTest, CharactersWithoutCodesAreGivenCodesOfTheFont) {
    const std::string program = DejaVu();
    if (program.empty()) GTEST_SKIP() << "DejaVuSans is not installed";
    FontRef font = Register(Simple("TrueType", "RunsTest", program));
    // 100,000 characters that the font's encoding has no code for.
    const KvelSys::Core::uni16string text(100000, u'\u4E00');
    std::vector<FontRun> runs;
    ASSERT_TRUE(fManager->SplitIntoRuns(font, u"x" + text, runs, false));
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].codes.size(), 100001u);
    EXPECT_EQ(runs[0].codes[0], CharacterCode::OfByte('x'));
    // Index 100000 is the last code, as x takes index 0. Equal first and last codes show that a
    // repeated character reuses the code it was given.
    EXPECT_EQ(runs[0].codes[1], runs[0].codes[100000]);
    // One new two-byte code of the font's ToUnicode mapping for all of them.
    EXPECT_EQ(runs[0].codes[1].length, 2);
    // A font without encoding for text cannot give codes at all.
    FontRef composite = Register(Composite("RunsComposite", "Identity-H"));
    // Emptied so that the check after the refusal can show that nothing was added.
    runs.clear();
    EXPECT_FALSE(fManager->SplitIntoRuns(composite, u"a", runs, false));
    EXPECT_TRUE(runs.empty());
}

TEST_F(FontRunsTest, EditPermissionsFromRememberedAnswers) {
    kvelfonttest::FontScratchHome scratch;
    const std::string path = scratch.File("free.ttf");
    // In OpenType an fsType of 0 means embedding without restriction, so the program itself
    // forbids nothing and the answers below turn on what is remembered.
    const std::string script =
        "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
        "f['OS/2'].fsType = 0\nf.save(sys.argv[2])\n";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", script, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         path}) != 0)
        GTEST_SKIP() << "fontTools is missing";
    std::ifstream in(path, std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FontRef font = Register(Simple("TrueType", "PermissionUndecided", program));
    // An id that this test never got from Register answers 1. The registered font answers 2 until
    // an answer is remembered for it, then 0 for true and, as the second font shows, 1 for false.
    EXPECT_EQ(fManager->GetEditPermission(-999, Font::kHorizontal), 1);
    EXPECT_EQ(fManager->GetEditPermission(font->GetId(), Font::kHorizontal), 2);
    // An answer remembered for the unknown id must not reach the registered font, which still says
    // 2.
    fManager->SetEditPermission(-999, true);
    EXPECT_EQ(fManager->GetEditPermission(font->GetId(), Font::kHorizontal), 2);
    fManager->SetEditPermission(font->GetId(), true);
    EXPECT_EQ(fManager->GetEditPermission(font->GetId(), Font::kHorizontal), 0);

    FontRef refused = Register(Simple("TrueType", "PermissionRefused", program));
    fManager->SetEditPermission(refused->GetId(), false);
    EXPECT_EQ(fManager->GetEditPermission(refused->GetId(), Font::kHorizontal), 1);
}

}  // namespace
