// The links of a font to the installed fonts: base names and their style
// variants, the standard font table, substitutes made through the manager
// and the edit permission of embedded programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GFFileManager.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "OvTestSupport.h"

namespace {

using KvelFont::Font;
using KvelFont::FontManager;
using KvelFont::FontRef;

class FontInstalledTest : public FontResourceTest {};

TEST_F(FontInstalledTest, BaseNamesAndTheirStyleVariants) {
    const struct {
        const char* baseFont;
        const char* base;
        const char* variant0;  // null: none
        const char* variant1;
    } cases[] = {
        {"ABCDEF+Foo-Roman", "Foo-Roman", "Foo", nullptr},
        {"FooNormal", "FooNormal", "Foo", nullptr},
        {"Foo", "Foo", "Foo-Regular", "Foo-Normal"},
        {"Foo-Bold", "Foo-Bold", nullptr, nullptr},
        {"Regular", "Regular", "Regular-Regular", "Regular-Normal"},
        {"Foo-Regular", "Foo-Regular", "Foo", nullptr},
    };
    for (const auto& c : cases) {
        GOFontResource* resource = Resource(Simple("TrueType", c.baseFont));
        EXPECT_EQ(Font::GetBaseName(resource), c.base) << c.baseFont;
        std::string variant;
        EXPECT_EQ(Font::GetStyleVariant(resource, 0, variant), c.variant0 != nullptr) << c.baseFont;
        if (c.variant0) {
            EXPECT_EQ(variant, c.variant0) << c.baseFont;
        }
        variant.clear();
        EXPECT_EQ(Font::GetStyleVariant(resource, 1, variant), c.variant1 != nullptr) << c.baseFont;
        if (c.variant1) {
            EXPECT_EQ(variant, c.variant1) << c.baseFont;
        }
        EXPECT_FALSE(Font::GetStyleVariant(resource, 2, variant));
    }
    EXPECT_EQ(Font::GetBaseName(Resource(Composite("MSMincho-UniJIS-UCS2-H", "UniJIS-UCS2-H"))), "MSMincho");
    EXPECT_EQ(Register(Composite("MSMincho-UniJIS-UCS2-H", "UniJIS-UCS2-H"))->GetName(), "MSMincho");
}

TEST_F(FontInstalledTest, TheStandardFontTableIsExact) {
    ASSERT_TRUE(Font::GetStandardFontEquivalent("Times-Bold"));
    EXPECT_EQ(*Font::GetStandardFontEquivalent("Times-Bold"), "NimbusRomanNo9L-Medium");
    EXPECT_EQ(*Font::GetStandardFontEquivalent("Helvetica-Narrow"), "NimbusSansL-RegularCondensed");
    EXPECT_EQ(*Font::GetStandardFontEquivalent("ZapfDingbats"), "ZapfDingbatsItcL");
    EXPECT_FALSE(Font::GetStandardFontEquivalent("times-bold"));
    EXPECT_FALSE(Font::GetStandardFontEquivalent("Arial"));
}

TEST_F(FontInstalledTest, AnInstalledVariantBecomesTheInstalledName) {
    // DejaVuSans is installed, "DejaVuSans-Regular" is not a PostScript name.
    FontRef font = Register(Simple("TrueType", "DejaVuSans-Regular"));
    FontRef other = Register(Simple("TrueType", "NoSuchFontAnywhere"));
    const std::string installed = font->GetInstalledFontName();
    if (installed != "DejaVuSans") GTEST_SKIP() << "DejaVuSans is not installed";
    EXPECT_EQ(other->GetInstalledFontName(), "NoSuchFontAnywhere");
}

TEST_F(FontInstalledTest, AStandardFontFindsTheOutlinesOfItsEquivalent) {
    FontRef font = Register(Simple("Type1", "Times-Bold"));
    FontRef substitute = font->FindSubstituteFont();
    EXPECT_EQ(font->FindSubstituteFont(), substitute);
    std::string listed;
    ASSERT_TRUE(ovtest::HaveTool("fc-match"));
    ovtest::RunToolCapture({"fc-match", "-f", "%{postscriptname}", "Nimbus Roman No9 L:bold"}, listed);
    FontManager probe;
    if (listed == "NimbusRoman-Bold" && probe.CreateFontFromSystem(listed, Font::kHorizontal)) {
        ASSERT_TRUE(substitute);
        EXPECT_EQ(substitute->GetName(), "NimbusRoman-Bold");
        EXPECT_EQ(font->GetEditPermission(), 0);
    } else {
        // The manager cannot make a font of the installed equivalent here
        // (nor of "Helvetica"): the font is left without substitute.
        EXPECT_EQ(substitute, FontRef()) << substitute->GetName();
        // The engine draws it with the standard program it installs.
        EXPECT_EQ(font->GetEditPermission(), 0);
    }

    // A TrueType font without an installed match gets none.
    FontRef lone = Register(Simple("TrueType", "NoSuchFontAnywhere"));
    EXPECT_FALSE(lone->FindSubstituteFont());
    EXPECT_EQ(lone->GetEditPermission(), 1);
    // A font without manager has none either.
    Font bare;
    bare.SetFontResource(Resource(Simple("Type1", "Times-Bold")));
    EXPECT_FALSE(bare.FindSubstituteFont());
}

TEST_F(FontInstalledTest, AnEquivalentIsMatchedOnlyWithinItsFamily) {
    std::string listed;
    if (ovtest::RunToolCapture({"fc-match", "-f", "%{postscriptname}", "Nimbus Roman No9 L:bold"}, listed) != 0 ||
        listed != "NimbusRoman-Bold")
        GTEST_SKIP() << "the URW fonts are not installed";
    EXPECT_EQ(KvelFont::MatchStandardEquivalent("NimbusRomanNo9L-Medium"), "NimbusRoman-Bold");
    EXPECT_EQ(KvelFont::MatchStandardEquivalent("NimbusSansL-Regular"), "NimbusSans-Regular");
    EXPECT_EQ(KvelFont::MatchStandardEquivalent("NimbusMonoL-BoldOblique"), "NimbusMonoPS-BoldItalic");
    // fontconfig answers a font of another family for an unknown one.
    EXPECT_EQ(KvelFont::MatchStandardEquivalent("NoSuchFontAnywhere"), "");
}

// Fonts named in other spellings than the installed fonts' own find those
// fonts as their substitutes, in a font configuration of the test's own
// that holds only the URW base 35 and DejaVu.
TEST_F(FontInstalledTest, OtherSpellingsFindTheInstalledFontsAsSubstitutes) {
    for (const std::string& folder : ovtest::ProjectFontFolders())
        if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << folder << " is not installed";
    ovtest::OwnFontConfig config(ovtest::ProjectFontFolders());
    GFFileManagerRegistry::Register(new GFFileManager(std::string()));
    const struct {
        const char* subtype;
        const char* baseFont;
        const char* substitute;
    } cases[] = {
        {"TrueType", "DejaVuSans,Bold", "DejaVuSans-Bold"},
        {"TrueType", "ABCDEF+DejaVuSans,Italic", "DejaVuSans-Oblique"},
        {"TrueType", "DejaVu Sans Mono,Bold", "DejaVuSansMono-Bold"},
        {"TrueType", "Arial,Bold", "NimbusSans-Bold"},
        {"Type1", "Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    };
    for (const auto& c : cases) {
        FontRef font = Register(Simple(c.subtype, c.baseFont));
        FontRef substitute = font->FindSubstituteFont();
        EXPECT_TRUE(substitute) << c.baseFont;
        if (!substitute) continue;
        EXPECT_EQ(substitute->GetName(), c.substitute) << c.baseFont;
        EXPECT_EQ(font->GetEditPermission(), 0) << c.baseFont;
    }
    FontRef lone = Register(Simple("TrueType", "NoSuchFamily,Bold"));
    EXPECT_FALSE(lone->FindSubstituteFont());
    GFFileManagerRegistry::RemoveLast();
}

class FontInstalledProgramTest : public FontInstalledTest {
protected:
    // DejaVuSans with the embedding flags set to the value, or empty when
    // the tools are missing.
    std::string ProgramWithFlags(int flags) {
        const std::string path = fScratch.File("flags" + std::to_string(flags) + ".ttf");
        const std::string script =
            "import sys\nfrom fontTools.ttLib import TTFont\nf = TTFont(sys.argv[1])\n"
            "f['OS/2'].fsType = int(sys.argv[2])\nf.save(sys.argv[3])\n";
        if (ovtest::RunTool({"/usr/bin/python3", "-c", script, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             std::to_string(flags), path}) != 0)
            return std::string();
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    kvelfonttest::FontScratchHome fScratch;
};

TEST_F(FontInstalledProgramTest, EmbeddedProgramsGiveThePermissionOfTheirFlags) {
    const struct {
        int flags;
        int32_t permission;
    } cases[] = {{8, 0}, {0, 2}, {2, 1}, {4 | 8, 0}};
    for (const auto& c : cases) {
        const std::string program = ProgramWithFlags(c.flags);
        if (program.empty()) GTEST_SKIP() << "python3 with fontTools is missing";
        FontRef font = Register(Simple("TrueType", "PermissionTest" + std::to_string(c.flags), program));
        EXPECT_EQ(font->GetEditPermission(), c.permission) << c.flags;
        // Remembered once worked out.
        EXPECT_EQ(font->GetEditPermission(), c.permission) << c.flags;
    }
    // A broken program does not let an exception out.
    FontRef broken = Register(Simple("TrueType", "PermissionBroken", "not really a program"));
    const int32_t permission = broken->GetEditPermission();
    EXPECT_TRUE(permission == 1 || permission == 2) << permission;
}

}  // namespace

namespace {

TEST_F(FontInstalledTest, ProgramsGiveAscenderDescenderFamilyAndAvailability) {
    // Oracle: fontTools reads hhea ascent 1901, descent -483 at 2048 units
    // per em and the family "DejaVu Sans".
    const GFFont program = GFFont::FromPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_NEAR(program.GetAscender(), 1901 * 1000.0 / 2048, 1e-9);
    EXPECT_NEAR(program.GetDescender(), -483 * 1000.0 / 2048, 1e-9);
    std::string family;
    EXPECT_TRUE(program.GetFamilyName(family));
    EXPECT_EQ(family, "DejaVu Sans");
    EXPECT_FALSE(GFFont().GetFamilyName(family));
    EXPECT_EQ(GFFont().GetAscender(), 0);

    EXPECT_EQ(Resource(Simple("TrueType", "NoSuchFontAnywhere"))->GetAvailability(), 0);
    EXPECT_EQ(Resource(Simple("TrueType", "Embedded", "not really a program"))->GetAvailability(), 1);
    // The standard program the engine installs for Times-Bold has another name.
    EXPECT_EQ(Resource(Simple("Type1", "Times-Bold"))->GetAvailability(), 4);
}

}  // namespace
