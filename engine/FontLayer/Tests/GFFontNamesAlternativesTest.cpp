// Other spellings of font names and the installed fonts they find, in a
// font configuration of the test's own (URW base 35 and DejaVu only).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GFFileManager.h"
#include "GFFont.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GFInitialize.h"
#include "OvTestSupport.h"

namespace {

class GFFontNamesAlternativesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GFInitialize();
        for (const std::string& folder : ovtest::ProjectFontFolders())
            if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << folder << " is not installed";
        // A catalogue that scans the test's configuration.
        GFFileManagerRegistry::Register(new GFFileManager(std::string()));
        fRegistered = true;
    }
    void TearDown() override {
        if (fRegistered) GFFileManagerRegistry::RemoveLast();
        GFTerminate();
    }

    // The file of the first of the name and its other spellings that the
    // font system finds among the installed fonts, in the format classes'
    // order; empty when none.
    static std::string FoundFile(const std::string& name, const std::vector<const char*>& formats) {
        std::vector<std::string> names(1, name);
        for (const std::string& other : GFAlternativeFontNames(name)) names.push_back(other);
        for (const std::string& each : names)
            for (const char* format : formats) {
                GFFont font;
                if (GFFontSystem::GetManager()->FindFont(each, format, false, font)) return font.GetFilePath();
            }
        return std::string();
    }

    ovtest::OwnFontConfig fConfig{ovtest::ProjectFontFolders()};
    bool fRegistered = false;
};

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

// Every spelling in order, the font configuration's match last.
TEST_F(GFFontNamesAlternativesTest, SpellingsComeInOrder) {
    const struct {
        const char* name;
        std::vector<std::string> alternatives;
    } cases[] = {
        {"ABCDEF+Times-Roman", {"Times-Roman", "Times", "Times-Regular", "NimbusRoman-Regular"}},
        {"Arial,Bold", {"Arial-Bold", "Helvetica-Bold", "NimbusSans-Bold"}},
        {"ArialBold", {"Arial-Bold", "Helvetica-Bold", "NimbusSans-Bold"}},
        {"Arial,BoldItalic", {"Arial-BoldItalic", "Arial-BoldOblique", "Helvetica-BoldOblique", "NimbusSans-BoldItalic"}},
        {"Helvetica-BoldOblique", {"Helvetica-BoldItalic", "NimbusSans-BoldItalic"}},
        {"TimesNewRomanPS-BoldItalicMT",
         {"TimesNewRomanPS-BoldObliqueMT", "Times-BoldItalic", "NimbusRoman-BoldItalic"}},
        {"CourierNew,Italic", {"CourierNew-Italic", "CourierNew-Oblique", "Courier-Oblique", "NimbusMonoPS-Italic"}},
        {"ZapfDingbats", {"ZapfDingbats-Regular", "D050000L"}},
        // Only the configuration knows the family by its spaced name.
        {"DejaVu Sans,Bold", {"DejaVu Sans-Bold", "DejaVuSans-Bold"}},
        {"DejaVuSans,Italic", {"DejaVuSans-Italic", "DejaVuSans-Oblique"}},
        {"ABCDEF+GHIJKL+DejaVuSansMono-Bold", {"DejaVuSansMono-Bold"}},
        // The configuration's fallback to another family is no match, nor
        // is the family's regular face for a bold one it lacks.
        {"NoSuchFamily,Bold", {"NoSuchFamily-Bold"}},
        {"Foo", {"Foo-Regular"}},
        {"Foo-Roman", {"Foo", "Foo-Regular"}},
        // Symbol has no bold style; a lowercase tag is part of the name.
        {"Symbol,Bold", {"Symbol-Bold"}},
        // No narrow face is a match for a narrow name.
        {"Helvetica-Narrow", {}},
        {"Nimbus Sans,Condensed", {"Nimbus Sans-Condensed"}},
        {"abcdef+Arial", {"abcdef+Arial-Regular"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.alternatives, GFAlternativeFontNames(c.name)) << c.name;
}

// Names are outside input: no spelling runs past the longest font name, and
// what a name holds never reaches the font configuration as its syntax.
TEST_F(GFFontNamesAlternativesTest, HostileNamesGiveBoundedSpellings) {
    EXPECT_TRUE(GFAlternativeFontNames("").empty());
    EXPECT_TRUE(GFAlternativeFontNames(std::string(256, 'A')).empty());
    EXPECT_EQ(std::vector<std::string>{std::string(250, 'A') + "-Bold"},
              GFAlternativeFontNames(std::string(250, 'A') + ",Bold"));
    std::string tags;
    for (int i = 0; i < 30; ++i) tags += "ABCDEF+";
    const std::vector<std::string> tagged = GFAlternativeFontNames(tags + "Arial,Bold");
    ASSERT_FALSE(tagged.empty());
    EXPECT_EQ("Arial,Bold", tagged.front());
    EXPECT_EQ("NimbusSans-Bold", tagged.back());
    for (const char* name : {"ABCDEF+", "+", ",", "-", ",Bold", "Bold", "-Bold-", "Arial,,", "DejaVu Sans:bold",
                             "DejaVu Sans:file=/etc/passwd", "family=DejaVu Sans"}) {
        for (const std::string& other : GFAlternativeFontNames(name)) {
            EXPECT_FALSE(other.empty()) << name;
            EXPECT_LE(other.size(), 255u) << name;
            EXPECT_NE("DejaVuSans-Bold", other) << name;
            EXPECT_NE("DejaVuSans", other) << name;
        }
    }
    const std::string zero("DejaVu Sans\0Bold", 16);
    for (const std::string& other : GFAlternativeFontNames(zero)) EXPECT_NE("DejaVuSans", other);
}

TEST_F(GFFontNamesAlternativesTest, ConfigurationMatchesFamilyAndStyle) {
    const struct {
        const char* family;
        bool bold, italic;
        const char* postscript;
        bool condensed;
    } cases[] = {
        {"DejaVu Sans", false, false, "DejaVuSans", false},
        {"DejaVuSans", true, true, "DejaVuSans-BoldOblique", false},
        {"dejavu sans mono", true, false, "DejaVuSansMono-Bold", false},
        {"Nimbus Sans", true, false, "NimbusSans-Bold", false},
        {"Nimbus Roman", false, true, "NimbusRoman-Italic", false},
        {"Helvetica", false, false, "", false},  // no alias in this configuration
        {"NoSuchFamily", false, false, "", false},
        {"", false, false, "", false},
        {"Nimbus Sans", false, false, "", true},  // only its regular width here
    };
    for (const auto& c : cases) {
        GFInstalledFontQuery query;
        query.family = c.family;
        query.bold = c.bold;
        query.italic = c.italic;
        query.condensed = c.condensed;
        EXPECT_EQ(c.postscript, GFMatchInstalledFont(query)) << c.family;
    }
}

// The names of real files find the installed fonts that stand for them.
TEST_F(GFFontNamesAlternativesTest, OtherSpellingsFindTheInstalledFonts) {
    const std::vector<const char*> type1{"FontOTFCFF", "FontType1"};
    const std::vector<const char*> trueType{"FontTrueType"};
    const struct {
        const char* name;
        const std::vector<const char*>& formats;
        const char* file;
    } cases[] = {
        {"Arial,Bold", type1, "NimbusSans-Bold.otf"},
        {"Helvetica-BoldOblique", type1, "NimbusSans-BoldItalic.otf"},
        {"ABCDEF+Times-Roman", type1, "NimbusRoman-Regular.otf"},
        {"ABCDEF+TimesNewRoman,Italic", type1, "NimbusRoman-Italic.otf"},
        {"DejaVuSans,Bold", trueType, "DejaVuSans-Bold.ttf"},
        {"DejaVu Sans,Italic", trueType, "DejaVuSans-Oblique.ttf"},
        {"QWERTY+DejaVuSansMono", trueType, "DejaVuSansMono.ttf"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.file, FileName(FoundFile(c.name, c.formats))) << c.name;
    EXPECT_EQ("", FoundFile("NoSuchFamily,Bold", type1));
    // The Type 1 programs are installed too.
    EXPECT_EQ("NimbusSans-Bold.t1", FileName(FoundFile("Arial,Bold", {"FontType1"})));
}

namespace {

// The font for the characters of an unembedded CID font: the installed
// font that covers the collection's language, else one that covers another
// CJK language; none where no installed font covers any.
TEST(GFFontNamesCollectionTest, InstalledFontOfTheCollectionsLanguage) {
    const std::string droid = "/usr/share/fonts/truetype/droid";
    if (!std::filesystem::is_directory(droid)) GTEST_SKIP() << droid << " is not installed";
    GFInitialize();
    {
        std::vector<std::string> folders = ovtest::ProjectFontFolders();
        folders.push_back(droid);
        ovtest::OwnFontConfig config(folders);
        // Droid Sans Fallback covers Japanese and traditional Chinese; the
        // other orderings take it as the font that covers another language.
        for (const char* ordering : {"Japan1", "CNS1", "GB1", "Korea1", "Identity", ""})
            for (bool serif : {false, true})
                EXPECT_EQ(GFMatchInstalledCollectionFont(ordering, serif), "DroidSansFallback") << ordering;
    }
    {
        ovtest::OwnFontConfig latinOnly(ovtest::ProjectFontFolders());
        EXPECT_EQ(GFMatchInstalledCollectionFont("Japan1", true), "");
        EXPECT_EQ(GFMatchInstalledCollectionFont("Identity", false), "");
    }
    GFTerminate();
}

}  // namespace
