// The font selections and checks over one page that pikepdf and fontTools
// made with a font of each kind: an unembedded standard font, a subset
// TrueType, TrueType and CFF programs that lost a shown glyph to the
// subsetter beside the ones that kept it, a CID font under a predefined
// CMap, a Type 3 font and an OpenType program. pdffonts reads the same page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "GFFontSystem.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectFontCanBeEmulated.h"
#include "GOVSelectFontEmbedded.h"
#include "GOVSelectFontStandard14.h"
#include "GOVSelectFontSubsetted.h"
#include "GOVSelectFontType.h"
#include "GOVSelectOpenTypeEmbedded.h"
#include "GOVSelectParentContentObject.h"
#include "GOVisitorTestSupport.h"
#include "GOLexerTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// Builds two pages with the same content and eight fonts, F1 to F8, in nine texts; F1 is shown
// first and last. The programs cut to "Helo" hold every glyph of "Hello", those cut to "Hel" lack
// the "o", which is the only difference between F7 and F8. F4 shows the two-byte code 0048 through
// a predefined CMap, and F5 draws its one glyph from a content stream. Only F2 carries a subset
// tag in its name. The tests below count on this order and these names, so a new font or text
// changes their expected vectors and counts.
const char* const kGOVFontChecksFixture = R"PY(
import sys, io, pikepdf
from fontTools import subset, ttLib
N = pikepdf.Name
pdf = pikepdf.new()
def subset_font(path, text, flavor=None):
    font = ttLib.TTFont(path)
    opts = subset.Options(); opts.notdef_outline = True; opts.name_IDs = ['*']
    s = subset.Subsetter(opts); s.populate(text=text); s.subset(font)
    out = io.BytesIO(); font.save(out); return out.getvalue(), font
def descriptor(name, flags, **files):
    d = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=flags,
                           FontBBox=[-100, -200, 1000, 900], ItalicAngle=0, Ascent=900, Descent=-200,
                           CapHeight=700, StemV=80)
    for k, v in files.items(): d[N("/" + k)] = v
    return d
def truetype(name, data):
    prog = pdf.make_stream(data)
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=[500] * 95, Encoding=N.WinAnsiEncoding,
        FontDescriptor=pdf.make_indirect(descriptor(name, 32, FontFile2=prog))))
ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
full, _ = subset_font(ttf, "Helo")
lost, _ = subset_font(ttf, "Hel")
otf = open("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "rb").read()
cff_full = ttLib.TTFont(io.BytesIO(otf))
def cff_subset(text):
    f = ttLib.TTFont(io.BytesIO(otf))
    opts = subset.Options(); opts.notdef_outline = True
    s = subset.Subsetter(opts); s.populate(text=text); s.subset(f)
    return f.getTableData("CFF ")
def type1c(name, data):
    prog = pdf.make_stream(data); prog.Subtype = N.Type1C
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=[500] * 95, Encoding=N.WinAnsiEncoding,
        FontDescriptor=pdf.make_indirect(descriptor(name, 32, FontFile3=prog))))
ot = pdf.make_stream(otf); ot.Subtype = N.OpenType
cid = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N("/DejaVuCID"),
    CIDSystemInfo=pikepdf.Dictionary(Registry=pikepdf.String("Adobe"), Ordering=pikepdf.String("Japan1"), Supplement=2),
    FontDescriptor=pdf.make_indirect(descriptor("DejaVuCID", 4, FontFile2=pdf.make_stream(full))), DW=500))
type3 = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, FontBBox=[0, 0, 10, 10],
    FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/square")]),
    CharProcs=pikepdf.Dictionary(square=pdf.make_stream(b"1000 0 d0 0 0 1000 1000 re f")), Resources=pikepdf.Dictionary()))
fonts = pikepdf.Dictionary(
    F1=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica, Encoding=N.WinAnsiEncoding)),
    F2=truetype("ABCDEF+DejaVuSans", full),
    F3=truetype("DejaVuLost", lost),
    F4=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N("/DejaVuCID-UniJIS-UCS2-H"),
        Encoding=N("/UniJIS-UCS2-H"), DescendantFonts=[cid])),
    F5=type3,
    F6=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N("/NimbusSans-Regular"),
        FirstChar=32, LastChar=126, Widths=[500] * 95, Encoding=N.WinAnsiEncoding,
        FontDescriptor=pdf.make_indirect(descriptor("NimbusSans-Regular", 32, FontFile3=ot)))),
    F7=type1c("NimbusCFF", cff_subset("Helo")),
    F8=type1c("NimbusCFFLost", cff_subset("Hel")),
)
content = b"""BT /F1 12 Tf 10 10 Td (Hello) Tj /F2 12 Tf (Hello) Tj /F3 12 Tf (Hello) Tj /F4 12 Tf <0048> Tj
/F5 12 Tf (a) Tj /F6 12 Tf (Hello) Tj /F7 12 Tf (Hello) Tj /F8 12 Tf (Hello) Tj /F1 12 Tf (again) Tj ET"""
for page in range(2):
    pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
        Resources=pikepdf.Dictionary(Font=fonts), Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

using Verdicts = std::vector<bool>;

// What a selection answers for each text object, in the order of the walk.
class GOVFontChecksTextVerdicts : public GOVDefault {
public:
    // Keeps a reference to the selection, not a copy, so the selection must live until the walk is
    // over.
    explicit GOVFontChecksTextVerdicts(GOVSelect& select) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Appends one answer per text object, so the position in the vector is the position of the
    // text on the page: index 0 and index 8 are both Helvetica.
    void VisitText(GOText* object) override { verdicts.push_back(fSelect.SelectText(object)); }

    Verdicts verdicts;

private:
    GOVSelect& fSelect;
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

}  // namespace

// Builds and parses the fixture anew for each test, then offers two ways to judge it: Verdict asks
// a selection about each text, Run drives a check over the page and returns the font names it
// logged.
class GOVFontChecksTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // A skip or a fatal failure in SetUp keeps the test body from running, so the tests can
        // use fPage and fContent without asking whether they were filled. TearDown still runs.
        if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs pikepdf and fontTools";
        fFixture = fScratch.File("fonts.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVFontChecksFixture, fFixture}), 0);
        fPdf.reset(new GODocument{GPathName(fFixture.c_str())});
        // Only the first page is parsed; Run produces its second page by walking this one again.
        fPage = fPdf->GetPage(0);
        ASSERT_NE(fPage.Get(), nullptr);
        GOContentParser parser;
        parser.Parse(golexertest::PageContents(fPage->GetDict()), fPage->GetResourceManager(), fContent);
    }
    // Taking the selection by value lets callers pass a temporary, and gives the visitor a named
    // object to refer to for the whole call. The template keeps the concrete type, where a base
    // class parameter by value would slice it.
    template <class Select>
    Verdicts Verdict(Select select) {
        GOVFontChecksTextVerdicts verdicts(select);
        fContent.Accept(verdicts);
        return verdicts.verdicts;
    }
    // The check over the page, twice (as two pages), every object selected.
    std::vector<std::string> Run(GOVisitorBase& check, bool selected = true) {
        // Logging is enabled and the configuration prepared before the first element is visited,
        // since the result is read back from the log.
        check.EnableLogging(true);
        check.PrepareConfiguration();
        // The two helpers bracket the passes: mark walks the content before the check does, pop
        // afterwards. The content is shared by all runs of a test, so marks left behind would
        // reach the next one; one test runs unselected first and selected next.
        govdoctest::ElementMarks mark(true, selected), pop(false, false);
        fContent.Accept(mark);
        // BeginPage starts a new page for the check even though it is the same page object. A font
        // is reported once per page, so Helvetica with its two texts gives two entries after both
        // passes, not four.
        for (int pass = 0; pass < 2; ++pass) {
            check.BeginPage(fPage.Get());
            fContent.Accept(check);
        }
        fContent.Accept(pop);
        return Names(Logged(check));
    }
    // The font names among what was recorded ("Instances" left out).
    static std::vector<std::string> Names(const std::vector<std::string>& logged) {
        std::vector<std::string> names;
        // Looking for the prefix at position 0 only skips values that merely contain it. The
        // prefix has nine characters, so "FontName=Helvetica" yields "Helvetica".
        for (const std::string& value : logged)
            if (value.rfind("FontName=", 0) == 0) names.push_back(value.substr(9));
        return names;
    }

    // Members are destroyed in reverse order: the parsed content goes first, then the page, the
    // document and last the folder with the file. Keep this order when adding members.
    ovtest::ScratchDir fScratch;
    std::string fFixture;
    std::unique_ptr<GODocument> fPdf;
    GSharedObject<GOPage> fPage;
    govtest::GOVTestPageContent fContent;
};

// Text, in order: Helvetica, ABCDEF+DejaVuSans, DejaVuLost, the CID font,
// the Type 3 font, the OpenType program, NimbusCFF, NimbusCFFLost, and
// Helvetica again.
TEST_F(GOVFontChecksTest, SelectionsJudgeTheFontOfEachText) {
    // The Type 3 font at index 4 counts as embedded although it has no font file. The selection
    // with 0 must give the exact complement.
    EXPECT_EQ(Verdict(GOVSelectFontEmbedded(1)), Verdicts({0, 1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Verdict(GOVSelectFontEmbedded(0)), Verdicts({1, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Only the tagged name counts. DejaVuLost and the two CFF fonts were cut down as well, but
    // their names carry no tag.
    EXPECT_EQ(Verdict(GOVSelectFontSubsetted()), Verdicts({0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Verdict(GOVSelectFontStandard14()), Verdicts({1, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Only F6 holds a whole OpenType program; F7 and F8 also use FontFile3, but with a bare CFF
    // table.
    EXPECT_EQ(Verdict(GOVSelectOpenTypeEmbedded(1)), Verdicts({0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(Verdict(GOVSelectOpenTypeEmbedded(0)), Verdicts({1, 1, 1, 1, 1, 0, 1, 1, 1}));
    // True for the five simple fonts with a descriptor. Helvetica has none, and the CID font and
    // the Type 3 font are refused too.
    EXPECT_EQ(Verdict(GOVSelectFontCanBeEmulated()), Verdicts({0, 1, 1, 0, 0, 1, 1, 1, 0}));
    // A font may answer to more than one code: F4, a Type0 font over a CIDFontType2, matches both
    // 3 and 7. Code 1 takes the OpenType and CFF fonts along with Helvetica, as their Subtype is
    // Type1. Codes 4 and 6 match nothing on this page.
    const struct {
        int32_t code;
        Verdicts expected;
    } types[] = {
        {1, {1, 0, 0, 0, 0, 1, 1, 1, 1}}, {2, {0, 0, 0, 0, 1, 0, 0, 0, 0}}, {3, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {4, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, {5, {0, 1, 1, 0, 0, 0, 0, 0, 0}}, {6, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {7, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const auto& row : types) EXPECT_EQ(Verdict(GOVSelectFontType(row.code)), row.expected) << row.code;
}

TEST_F(GOVFontChecksTest, ChecksReportAFontOncePerPageByItsName) {
    GOVCheckFontEmbedded notEmbedded(1, 0);
    EXPECT_EQ(Run(notEmbedded), std::vector<std::string>(2, "Helvetica"));
    // Seven of the eight fonts are embedded, which makes 14 names over two passes. The Type 3 font
    // is among them although it has no BaseFont.
    GOVCheckFontEmbedded embedded(0, 1);
    EXPECT_EQ(Run(embedded).size(), 14u);
    // With 0 as first argument, the second one chooses between all embedded fonts (1) and only the
    // emulable ones (0). Five fonts in two passes make the 10.
    GOVCheckFontEmbedded emulable(0, 0);
    // The emulable embedded fonts: both TrueType ones, the OpenType and the CFF programs.
    EXPECT_EQ(Run(emulable).size(), 10u);
    GOVCheckFontEmbedded cannotEmulate(1, 1);
    // Helvetica has no descriptor, so no viewer can stand in for it.
    EXPECT_EQ(Run(cannotEmulate).size(), 2u);
    GOVCheckOpenTypeEmbedded openType(0);
    EXPECT_EQ(Run(openType), std::vector<std::string>(2, "NimbusSans-Regular"));
}

// The fonts as a machine without installed CMap resources reads them.
class GOVFontChecksWithoutCMapsTest : public GOVFontChecksTest {
protected:
    void SetUp() override {
        // The folders are a setting of the font system, not of this test, so the old value is
        // saved before it is replaced. Both steps come before the base SetUp, which opens and
        // parses the file and must already find no CMaps.
        fFolders = GFFontSystem::GetCMapFolders();
        GFFontSystem::SetCMapFolders({});
        GOVFontChecksTest::SetUp();
    }
    // Runs even when the base SetUp skipped the test, so the folders are restored for the tests
    // that follow in either case.
    void TearDown() override {
        GOVFontChecksTest::TearDown();
        GFFontSystem::SetCMapFolders(fFolders);
    }
    std::vector<std::string> fFolders;
};

TEST_F(GOVFontChecksWithoutCMapsTest, LostGlyphsAreMissingAndAnUnloadedCMapCannotBeChecked) {
    GOVCheckMissingCharacters missing;
    missing.LinkNew();
    // Each font appears twice, once per pass, and the entries of one font stand together. The
    // order is that of the log, not of the page, where DejaVuLost is shown before NimbusCFFLost.
    EXPECT_EQ(Run(missing), std::vector<std::string>({"NimbusCFFLost", "NimbusCFFLost", "DejaVuLost", "DejaVuLost"}));
    EXPECT_TRUE(missing.HasFailed());
    // The CID font under its predefined CMap goes to the second message.
    EXPECT_EQ(Names(Logged(missing, missing.GetNotCheckableConfiguration())),
              std::vector<std::string>(2, "DejaVuCID-UniJIS-UCS2-H"));
}

// With the installed CMap resources the CID font's code is read: "H" is
// CID 41 of Adobe-Japan1, which the program of five glyphs lacks.
TEST_F(GOVFontChecksTest, APredefinedCMapFromTheInstalledResourcesIsChecked) {
    bool installed = false;
    // One folder with a readable file is enough; once it is found, the remaining folders are no
    // longer probed.
    for (const std::string& folder : GFFontSystem::GetCMapFolders())
        installed = installed || access((folder + "/Adobe-Japan1/UniJIS-UCS2-H").c_str(), R_OK) == 0;
    if (!installed) GTEST_SKIP() << "needs the installed CMap resources";
    GOVCheckMissingCharacters missing;
    missing.LinkNew();
    // The CID font now moves from the second message to the first: its code can be read, and glyph
    // 41 lies outside a program whose glyphs are numbered 0 to 4. The list for fonts that could
    // not be checked must then be empty.
    EXPECT_EQ(Run(missing), std::vector<std::string>({"NimbusCFFLost", "NimbusCFFLost", "DejaVuCID-UniJIS-UCS2-H",
                                                      "DejaVuCID-UniJIS-UCS2-H", "DejaVuLost", "DejaVuLost"}));
    EXPECT_TRUE(Logged(missing, missing.GetNotCheckableConfiguration()).empty());
}

TEST_F(GOVFontChecksTest, UnselectedTextReportsNothingAndLeavesTheFlagClear) {
    // The check is linked here as well, so the clear flag comes from the missing selection. The
    // second half runs the same check with everything selected and expects the flag to be set.
    GOVCheckFontEmbedded notEmbedded(1, 0);
    notEmbedded.LinkNew();
    EXPECT_TRUE(Run(notEmbedded, false).empty());
    EXPECT_FALSE(notEmbedded.HasFailed());
    GOVCheckFontEmbedded linked(1, 0);
    linked.LinkNew();
    Run(linked);
    EXPECT_TRUE(linked.HasFailed());
}

TEST_F(GOVFontChecksTest, RegisteredUnderTheirIdentitiesWithTheirStoredArguments) {
    for (int32_t identity : {1234, 1235, 1236, 1237, 1238, 3302, 4747, 1180, 1181, 1182, 1183, 3301, 4324}) {
        SCOPED_TRACE(identity);
        // The registry's new object belongs to the caller, hence the unique_ptr. Asking it for its
        // identity matters because one class can serve several numbers, as GOVCheckFontEmbedded
        // does.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_TRUE(made) << identity;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
        EXPECT_EQ(made->GetIdentityCode(), identity);
    }
    GOVCheckFontEmbedded check(0, 1);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    check.SaveParameters(stored);
    // Both start at -1, a value the check never stored, so a read that left them alone could not
    // pass. The first argument is stored at index 0, the variant at index 1.
    int32_t must = -1, variant = -1;
    EXPECT_TRUE(stored.GetLong(0, must));
    EXPECT_TRUE(stored.GetLong(1, variant));
    EXPECT_EQ(must, 0);
    EXPECT_EQ(variant, 1);
    // Built with the opposite arguments, so identity 1181 can only come from the stored values.
    GOVCheckFontEmbedded loaded(1, 0);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetIdentityCode(), 1181);
    // The editors' parameter alone makes the plain embedding checks.
    GOVCheckFontEmbedded edited(0, 0);
    // The replaced parameter is followed by ApplyParameters each time before the identity is read.
    edited.ReplaceParameter(GBuffer("MustBeEmbedded"), GValue(true));
    edited.ApplyParameters();
    EXPECT_EQ(edited.GetIdentityCode(), 1180);
    EXPECT_EQ(edited.GetVariant(), 0);
    // Setting the parameter to false must not lead back to the (0, 0) this object began with,
    // which is the emulable check. It has to give 1181, the identity of (0, 1), so applying the
    // parameter settles the variant too.
    edited.ReplaceParameter(GBuffer("MustBeEmbedded"), GValue(false));
    edited.ApplyParameters();
    EXPECT_EQ(edited.GetIdentityCode(), 1181);
    GOVSelectFontType type(7);
    GOValueDict typeStored{GADict(Doc(), kGADirect)};
    type.SaveParameters(typeStored);
    // Starts from type 1 so that reading 7 proves the load.
    GOVSelectFontType typeLoaded(1);
    typeLoaded.LoadParameters(typeStored);
    EXPECT_EQ(typeLoaded.GetFontType(), 7);
}

// A class with several identities is named after the one it has, also when
// loading or the editors change it.
TEST_F(GOVFontChecksTest, NamedAfterTheirIdentity) {
    // A name does not identify a visitor: 1121 and 1147 share one text. 1180 to 1183 are the four
    // combinations of GOVCheckFontEmbedded's two arguments, each with its own name.
    const struct {
        int32_t identity;
        const char* name;
    } cases[] = {
        {1180, "Check for fonts that are not embedded"},
        {1181, "Check for embedded fonts"},
        {1182, "Check for fonts that are not embedded and cannot be emulated"},
        {1183, "Check for embedded fonts that can be emulated for viewing"},
        {1129, "Check for Type 1 fonts"},
        {1132, "Check for Type 3 fonts"},
        {3305, "Check for composite TrueType fonts"},
        {1187, "Check for fonts with an artificial italic style"},
        {1034, "Embed font"},
        {3196, "Subset completely embedded fonts"},
        {1040, "Substitute font"},
        {1121, "Check text point size"},
        {1147, "Check text point size"},
        {1234, "Select by font embedding"},
        {1233, "Select by text point size"},
    };
    for (const auto& c : cases) {
        // Find lends a const prototype, which is not deleted here, unlike the object that Create
        // returns.
        const GOVisitorBase* prototype = GOVRegistry::Find(c.identity);
        ASSERT_NE(prototype, nullptr) << c.identity;
        GString name;
        prototype->GetName(name);
        EXPECT_EQ(govdoctest::UTF8(name), c.name) << c.identity;
    }
    GOVCheckFontEmbedded check(0, 1);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    check.SaveParameters(stored);
    // As (1, 0) this object would be named for fonts that are not embedded, so the name expected
    // after loading shows that it follows the loaded arguments.
    GOVCheckFontEmbedded loaded(1, 0);
    loaded.LoadParameters(stored);
    GString name;
    loaded.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check for embedded fonts");
    loaded.ReplaceParameter(GBuffer("MustBeEmbedded"), GValue(true));
    loaded.ApplyParameters();
    // The same string receives the second name, so GetName has to replace its content; appended
    // text would fail the comparison.
    loaded.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Check for fonts that are not embedded");
}
