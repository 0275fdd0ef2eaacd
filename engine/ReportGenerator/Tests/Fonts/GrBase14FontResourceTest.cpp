// The standard-14 font resource of reports: its program is the installed
// font file of its name or of its standard font's alternative name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GAException.h"
#include "GANumber.h"
#include "GBuffer.h"
#include "GFFont.h"
#include "GMemoryOutStream.h"
#include "GOCloneStrategyShallow.h"
#include "GOFontResource.h"
#include "GSharedObject.h"
#include "GrBase14FontResource.h"
#include "GrPDFReportFontsTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Checks how a standard-14 font resource gets its program, what it refuses and what a clone of it
// is. The tests build resources from font dictionaries in the fixture's report document, and
// Program collects the font program as a string for comparison. Test locals hold the resources, so
// they are released before TearDown drops that document.
class GrBase14FontResourceTest : public grfonttest::FontsTest {
protected:
    GSharedObject<GrBase14FontResource> Font(const char* name) {
        return new GrBase14FontResource(GOFontResource::CreateStandardFontDict(GString(name), nullptr, Report()));
    }
    static std::string Program(GrBase14FontResource& font, bool& found) {
        GBuffer bytes;
        GMemoryOutStream out(bytes);
        found = font.LoadFontProgram(out);
        return GBufferToStdString(bytes);
    }
};

}  // namespace

// No file is installed under "Helvetica-Bold": the program is the one of
// its URW name, the file fontconfig names for that PostScript name.
TEST_F(GrBase14FontResourceTest, AStandardFontIsFoundThroughItsAlternativeName) {
    std::string file;
    // fc-match answers with its nearest font, and still exits 0, when the name is not installed,
    // so the returned path must also contain the name.
    if (!ovtest::HaveTool("fc-match") ||
        ovtest::RunToolCapture({"fc-match", "-f", "%{file}", ":postscriptname=NimbusSans-Bold"}, file) != 0 ||
        file.find("NimbusSans-Bold") == std::string::npos)
        GTEST_SKIP() << "fonts-urw-base35 is not installed (install-deps.sh installs it)";
    GSharedObject<GrBase14FontResource> font = Font("Helvetica-Bold");
    bool found = false;
    const std::string program = Program(*font, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(program, ovtest::ReadFileBytes(file));
    const GFFont& loaded = font->GetFont();
    ASSERT_FALSE(loaded.IsEmpty());
    EXPECT_EQ(loaded.GetName(), "NimbusSans-Bold");
    // Glyph 0 is the missing-glyph slot, so a nonzero id means the name reached a real outline.
    EXPECT_NE(loaded.GlyphByName("A"), 0u);
}

TEST_F(GrBase14FontResourceTest, OtherNamesHaveNoProgramAndOtherObjectsAreNoFonts) {
    GADict dict(Report(), kGAIndirect);
    dict.Put(GName("Type"), GAName(Report(), GBuffer("Font"), kGADirect));
    dict.Put(GName("Subtype"), GAName(Report(), GBuffer("Type1"), kGADirect));
    dict.Put(GName("BaseFont"), GAName(Report(), GBuffer("NoSuchFont-Bold"), kGADirect));
    GSharedObject<GrBase14FontResource> unknown(new GrBase14FontResource(dict));
    // Starts true, so the false expected below can only come from the load.
    bool found = true;
    EXPECT_TRUE(Program(*unknown, found).empty());
    EXPECT_FALSE(found);
    EXPECT_TRUE(unknown->GetFont().IsEmpty());
    EXPECT_THROW(GrBase14FontResource{GANumber(Report(), 1, kGADirect)}, GAExWrongObjectType);
    // The braces matter: with parentheses this statement would declare a function called GAObject
    // and construct nothing.
    EXPECT_THROW(GrBase14FontResource{GAObject()}, GAExWrongObjectType);
}

TEST_F(GrBase14FontResourceTest, ACloneIsAgainAStandardFontResource) {
    GSharedObject<GrBase14FontResource> font = Font("ZapfDingbats");
    GOCloneStrategyShallow strategy;
    GSharedObject<GOFontResource> clone(static_cast<GOFontResource*>(font->Clone(strategy)));
    // The clone is held by its base type, so only the dynamic cast shows that the derived class
    // survived.
    ASSERT_TRUE(dynamic_cast<GrBase14FontResource*>(clone.Get()));
    EXPECT_EQ(grfonttest::BaseName(clone.Get()), "ZapfDingbats");
}
