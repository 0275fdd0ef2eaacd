// The font type, subset, style, name and city-font checks and the text
// point-size selection and check, over a page that pikepdf makes with a
// font of each kind and text painted, slanted and placed through a scaled
// form; pdffonts and mutool read the same files, and the corpus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVCheckByFontName.h"
#include "GOVCheckCityFonts.h"
#include "GOVCheckFontArtificial.h"
#include "GOVCheckFontComplSubset.h"
#include "GOVCheckFontType.h"
#include "GOVCheckFontVendor.h"
#include "GOVCheckTextPointSize.h"
#include "GOVDocumentTestSupport.h"
#include "GOVActor.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVSelectTextPointSize.h"
#include "GOVTextPointSize.h"
#include "GOVTextSizeTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// Python source of the PDF that SetUp makes for every test: one 500 by 500 page with fonts F1 to
// F9 and one content line per case. F1, F2, F7 and F8 have no font program; F3, F4, F6 and F9
// embed the same DejaVuSans file under different names. F3 is painted filled and stroked (2 Tr),
// stroked only (1 Tr) and slanted (0.3 in Tm). The last two lines change the size by matrix: 9 pt
// at scale 2 and a 10 pt form at 0.5. Several tests expect exact sets from this page, so one
// changed line can alter many results.
const char* const kGOVFontStyleFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
ttf = open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb").read()
def descriptor(name, angle=0, **files):
    d = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=32,
        FontBBox=[-100, -200, 1000, 900], ItalicAngle=angle, Ascent=900, Descent=-200, CapHeight=700, StemV=80)
    for k, v in files.items(): d[N("/" + k)] = v
    return pdf.make_indirect(d)
def simple(subtype, name, **desc):
    d = pikepdf.Dictionary(Type=N.Font, Subtype=N("/" + subtype), BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=[500] * 95, Encoding=N.WinAnsiEncoding)
    if desc is not None: d.FontDescriptor = descriptor(name, **desc)
    return pdf.make_indirect(d)
cid = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N("/DejaVuCID"),
    CIDSystemInfo=pikepdf.Dictionary(Registry=pikepdf.String("Adobe"), Ordering=pikepdf.String("Identity"), Supplement=0),
    FontDescriptor=descriptor("DejaVuCID", FontFile2=pdf.make_stream(ttf)), DW=500, CIDToGIDMap=N.Identity))
type3 = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, FontBBox=[0, 0, 10, 10],
    FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/square")]),
    CharProcs=pikepdf.Dictionary(square=pdf.make_stream(b"1000 0 d0 0 0 1000 1000 re f")), Resources=pikepdf.Dictionary()))
fonts = pikepdf.Dictionary(
    F1=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica, Encoding=N.WinAnsiEncoding)),
    F2=simple("TrueType", "Arial,Bold"),
    F3=simple("TrueType", "ABCDEF+DejaVuSans", FontFile2=pdf.make_stream(ttf)),
    F4=simple("TrueType", "DejaVuSans,Bold", FontFile2=pdf.make_stream(ttf)),
    F5=type3,
    F6=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N("/DejaVuCID"),
        Encoding=N("/Identity-H"), DescendantFonts=[cid])),
    F7=simple("Type1", "Geneva-Bold"),
    F8=simple("Type1", "Courier,Italic"),
    F9=simple("TrueType", "DejaVuSlanted", angle=-12, FontFile2=pdf.make_stream(ttf)),
)
form = pdf.make_stream(b"BT /F1 10 Tf 0 0 Td (small) Tj ET")
form.Type = N.XObject; form.Subtype = N.Form; form.BBox = [0, 0, 400, 400]
form.Matrix = [0.5, 0, 0, 0.5, 0, 100]; form.Resources = pikepdf.Dictionary(Font=fonts)
content = b"""BT /F1 12 Tf 10 10 Td (Hello) Tj ET
BT /F2 12 Tf 10 30 Td (Hello) Tj ET
q BT 0.5 w 2 Tr /F3 12 Tf 10 50 Td (Hello) Tj ET Q
q BT 1 Tr /F3 14 Tf 10 70 Td (Hello) Tj ET Q
BT /F4 12 Tf 10 90 Td (Hello) Tj ET
BT /F5 6 Tf 10 110 Td (a) Tj ET
BT /F6 20 Tf 10 130 Td <0030> Tj ET
BT /F7 12 Tf 10 150 Td (Hello) Tj ET
BT /F8 12 Tf 10 170 Td (Hello) Tj ET
BT /F3 12 Tf 1 0 0.3 1 10 190 Tm (Hello) Tj ET
BT /F9 12 Tf 1 0 0.3 1 10 210 Tm (Hello) Tj ET
q BT 1 0 0 RG 0 0 1 rg 0.5 w 2 Tr /F1 12 Tf 10 230 Td (Hello) Tj ET Q
q 2 0 0 2 0 0 cm BT /F1 9 Tf 150 10 Td (big) Tj ET Q
q 1 0 0 1 200 0 cm /Fm1 Do Q"""
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 500, 500],
    Resources=pikepdf.Dictionary(Font=fonts, XObject=pikepdf.Dictionary(Fm1=form)),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

using GOVStyleNames = std::set<std::string>;

// Keeps only the values logged as "FontName=...", cut after those nine characters. A set drops
// repeats, so a font hit by several texts counts once. A font without a name gives an empty
// string, which differs from no hit at all.
GOVStyleNames GOVFontStyleNames(const std::vector<std::string>& logged) {
    GOVStyleNames names;
    for (const std::string& value : logged)
        if (value.rfind("FontName=", 0) == 0) names.insert(value.substr(9));
    return names;
}

// pdffonts' rows: name without tag -> (type, emb, sub).
struct GOVFontStyleRow {
    // The words of the type column with the padding removed, such as "CID TrueType";
    // GOVFontStyleCode turns them into a number.
    std::string type;
    bool embedded;
    bool subset;
};

// Reads the table by fixed columns, since type names contain blanks and cannot be split on them:
// the name takes columns 0 to 35, the type 37 to 53, and the emb and sub answers start at 72 and
// 76. The result is a multimap because a file may hold several fonts of one name.
std::multimap<std::string, GOVFontStyleRow> GOVFontStylePdffonts(const std::string& path) {
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", path}, output), 0);
    std::multimap<std::string, GOVFontStyleRow> rows;
    std::istringstream lines(output);
    std::string line;
    // The first two lines are the column titles and the rule of dashes, not fonts.
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (line.size() < 60) continue;
        std::string name = line.substr(0, 36);
        // For a blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // field is erased and the name is empty.
        name.erase(name.find_last_not_of(' ') + 1);
        // A subset tag is six characters and a plus sign: "ABCDEF+DejaVuSans" has the plus at
        // index 6 and becomes "DejaVuSans". The names the checks log carry no tag either, so the
        // two sides can be compared.
        if (name.size() > 7 && name[6] == '+') name = name.substr(7);
        std::string type = line.substr(37, 17);
        type.erase(type.find_last_not_of(' ') + 1);
        rows.insert({name, {type, line.substr(72, 3) == "yes", line.substr(76, 3) == "yes"}});
    }
    return rows;
}

// The type code pdffonts' type stands for, by the composite checks' codes
// for composite fonts.
int32_t GOVFontStyleCode(const std::string& type) {
    // Prefixes are compared so that variants count with their kind, as "Type 1C" does with "Type
    // 1". The CID types do not start with "Type" or "TrueType", so they cannot fall into the
    // simple kinds. Codes 3 and 4 are never returned, and an unknown type gives 0, which equals no
    // code the corpus test asks for.
    if (type.rfind("CID TrueType", 0) == 0) return 7;
    if (type.rfind("CID Type 0", 0) == 0) return 6;
    if (type.rfind("Type 1", 0) == 0) return 1;
    if (type == "Type 3") return 2;
    if (type.rfind("TrueType", 0) == 0) return 5;
    return 0;
}

}  // namespace

// Makes the fixture PDF anew for each test and runs a visitor over its pages. Run gives the set of
// reported font names, for tests that ask which fonts are hit; RunLogged gives every logged value,
// for tests that count hits or read sizes.
class GOVFontStyleChecksTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // A skip or a fatal failure in SetUp keeps gtest from running the test body, so the tests
        // can rely on fFixture naming a finished file.
        if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
        fFixture = fScratch.File("styles.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVFontStyleFixture, fFixture}), 0);
    }
    // An empty path means the fixture. The document is opened anew for each run and closed on
    // return, after the logged values have been copied into the set. The tests run each check
    // object only once, so the names come from that one document.
    GOVStyleNames Run(GOVisitorBase& check, const std::string& path = std::string()) {
        GODocument document{GPathName((path.empty() ? fFixture : path).c_str())};
        govdoctest::RunVisitorOverPages(check, document);
        return GOVFontStyleNames(Logged(check));
    }
    // Unlike Run, keeps repeats and values other than font names, which the point-size tests need
    // for their counts.
    std::vector<std::string> RunLogged(GOVisitorBase& check) {
        GODocument document{GPathName(fFixture.c_str())};
        govdoctest::RunVisitorOverPages(check, document);
        return Logged(check);
    }

    ovtest::ScratchDir fScratch;
    // Path of the generated PDF inside fScratch, set by SetUp.
    std::string fFixture;
};

// Each row gives the exact set of fonts, so a font too many fails as well as one missing. The Type
// 3 font has no BaseFont and is therefore expected under an empty name. The second argument
// matters in the two rows for code 5: with 0 the composite DejaVuCID, whose descendant is a
// CIDFontType2, is reported beside the simple TrueType fonts, with 1 it is not. Code 7 reports it
// even with 1.
TEST_F(GOVFontStyleChecksTest, TypeChecksReportTheFontsOfTheirType) {
    const struct {
        int32_t code, ignoreDoubleByte;
        GOVStyleNames expected;
    } rows[] = {
        {1, 1, {"Helvetica", "Geneva-Bold", "Courier,Italic"}},
        {2, 1, {""}},
        {3, 1, {"DejaVuCID"}},
        {4, 1, {}},
        {5, 1, {"Arial,Bold", "DejaVuSans", "DejaVuSans,Bold", "DejaVuSlanted"}},
        {5, 0, {"Arial,Bold", "DejaVuSans", "DejaVuSans,Bold", "DejaVuSlanted", "DejaVuCID"}},
        {6, 1, {}},
        {7, 1, {"DejaVuCID"}},
    };
    for (const auto& row : rows) {
        GOVCheckFontType check(row.code, row.ignoreDoubleByte, 0);
        EXPECT_EQ(Run(check), row.expected) << row.code;
    }
    // Indexed by code - 1 and not in numeric order: code 1 has identity 1129, code 3 has 1128 and
    // code 6 has 3304.
    const int32_t identities[] = {1129, 1132, 1128, 1130, 1131, 3304, 3305};
    for (int32_t code = 1; code <= 7; ++code)
        EXPECT_EQ(GOVCheckFontType(code, 0, 0).GetIdentityCode(), identities[code - 1]) << code;
}

// F3 embeds the whole DejaVuSans file, yet it counts as a subset because its name carries the tag
// ABCDEF+. Fonts without a program, such as Helvetica, appear in neither result, nor does the Type
// 3 font. The second argument limits the check to composite fonts, which leaves DejaVuCID alone.
TEST_F(GOVFontStyleChecksTest, SubsetCheckJudgesEmbeddedFontsByTheirTag) {
    GOVCheckFontComplSubset notSubset(1, 0), subset(0, 0), compositeOnly(1, 1);
    EXPECT_EQ(Run(notSubset), GOVStyleNames({"DejaVuSans,Bold", "DejaVuCID", "DejaVuSlanted"}));
    EXPECT_EQ(Run(subset), GOVStyleNames({"DejaVuSans"}));
    EXPECT_EQ(Run(compositeOnly), GOVStyleNames({"DejaVuCID"}));
    EXPECT_EQ(notSubset.GetIdentityCode(), 1184);
    EXPECT_EQ(subset.GetIdentityCode(), 1185);
}

// A style has two sources here. The name counts for Arial,Bold and Courier,Italic, which have no
// program; DejaVuSans,Bold is embedded and is not reported, and neither is Geneva-Bold with its
// hyphen. The painting counts for DejaVuSans: filled and stroked in one colour is bold, slanted by
// the text matrix is italic.
TEST_F(GOVFontStyleChecksTest, ArtificialStylesComeFromPaintSlantAndNames) {
    GOVCheckFontArtificial bold(1), italic(2), outline(3);
    // Helvetica's fill and stroke differ in colour: no bold.
    EXPECT_EQ(Run(bold), GOVStyleNames({"Arial,Bold", "DejaVuSans"}));
    // DejaVuSlanted's own ItalicAngle explains its slant.
    EXPECT_EQ(Run(italic), GOVStyleNames({"Courier,Italic", "DejaVuSans"}));
    // Only the text stroked without a fill (1 Tr) is an outline. Helvetica is painted once with
    // fill and stroke together and must not appear.
    EXPECT_EQ(Run(outline), GOVStyleNames({"DejaVuSans"}));
    EXPECT_EQ(bold.GetIdentityCode(), 1186);
    EXPECT_EQ(outline.GetIdentityCode(), 1188);
    // The arguments are the first four matrix values: a shear of 0.3 at height 1 leans by
    // atan(0.3), about 16.70 degrees. A mirrored matrix has no slant, and one whose horizontal
    // axis is zero gives 0 and not an undefined angle.
    EXPECT_NEAR(GOVCheckFontArtificial::SlantDegrees(1, 0, 0.3, 1), 16.70, 0.01);
    EXPECT_EQ(GOVCheckFontArtificial::SlantDegrees(-1, 0, 0, 1), 0);
    EXPECT_EQ(GOVCheckFontArtificial::SlantDegrees(0, 0, 0, 1), 0);
}

TEST_F(GOVFontStyleChecksTest, NameAndCityChecks) {
    // The inner parentheses around the last GString() are needed: without them C++ reads the
    // declarator as a function named empty and not as an object.
    GOVCheckByFontName byName(GString("DejaVuSans")), caseDiffers(GString("helvetica")), empty((GString()));
    // The name is compared whole and without the subset tag: F3 matches, while "DejaVuSans,Bold"
    // does not. The comparison heeds case, and an empty name matches nothing, not even the
    // nameless Type 3 font.
    EXPECT_EQ(Run(byName), GOVStyleNames({"DejaVuSans"}));
    EXPECT_EQ(Run(caseDiffers), GOVStyleNames());
    EXPECT_EQ(Run(empty), GOVStyleNames());
    GOVCheckCityFonts city;
    EXPECT_EQ(Run(city), GOVStyleNames({"Geneva-Bold"}));
    // A city name is recognised behind a subset tag, with or without its blank, before a style
    // after a comma or hyphen, and in any of the letter cases shown.
    for (const char* name : {"Geneva", "ABCDEF+NewYork", "New York,Bold", "LosAngeles-Italic", "sanfrancisco"})
        EXPECT_TRUE(GOVCheckCityFonts::IsCityFontName(name)) << name;
    // Further letters after the city name, or only a part of it, do not match.
    for (const char* name : {"GenevaSans", "Monacos", "Helvetica", "York"})
        EXPECT_FALSE(GOVCheckCityFonts::IsCityFontName(name)) << name;
}

TEST_F(GOVFontStyleChecksTest, PointSizesAreThoseOnThePage) {
    if (!ovtest::HaveTool("mutool")) GTEST_SKIP() << "needs mutool";
    // OwnSizes gives one entry per page; the size check below must stop the test, since own[0] is
    // read next.
    const std::vector<govsizetest::OwnPage> own = govsizetest::OwnSizes(fFixture);
    ASSERT_EQ(own.size(), 1u);
    // 9 pt text at twice its size and 10 pt text in a form at half.
    std::set<long> rounded;
    // Sizes become whole hundredths of a point, so that rounding noise from the matrices cannot
    // split one size in two: 9 pt at scale 2 becomes 1800, 10 pt at 0.5 becomes 500. The slanted
    // lines stay at 1200, as their shear leaves the height alone.
    for (double size : own[0].sizes) rounded.insert(std::lround(size * 100));
    EXPECT_EQ(rounded, std::set<long>({500, 600, 1200, 1400, 1800, 2000}));
    govsizetest::PageSizes theirs;
    ASSERT_TRUE(govsizetest::MutoolSizes(fFixture, theirs));
    EXPECT_TRUE(govsizetest::SameSizes(own, theirs, 0.01));
}

TEST_F(GOVFontStyleChecksTest, PointSizeCheckAndSelection) {
    // The second argument chooses the comparison: 1 reports text below the size, 2 text above it.
    // The third is a number of plates, with -1 for no condition on them.
    GOVCheckTextPointSize smaller(6.0, 1, -1), larger(14.0, 2, -1);
    std::vector<std::string> logged = RunLogged(smaller);
    // The form's 5 pt text.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ActualPointSize=5"), 1);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ReferencePointSize=6"), 1);
    logged = RunLogged(larger);
    // This is the 9 pt text under the scale of 2, so the check compares the size on the page and
    // not the operand of Tf.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ActualPointSize=18"), 1);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ActualPointSize=20"), 1);
    EXPECT_EQ(smaller.GetIdentityCode(), 1121);
    EXPECT_EQ(larger.GetIdentityCode(), 1122);
    EXPECT_EQ(GOVCheckTextPointSize(8.0, 3, 2).GetIdentityCode(), 1147);

    // Below 13 pt on two plates or more: only the 12 pt text filled and
    // stroked in RGB (four process plates); the black texts paint one.
    GOVCheckTextPointSize onPlates(13.0, 3, 2), everyText(13.0, 1, -1);
    logged = RunLogged(onPlates);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ActualPointSize=12"), 1);
    // Counts the sizes of every value: a hit of another size, which the count for 12 would not
    // show, must fail too.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& v) { return v.rfind("ActualPointSize=", 0) == 0; }),
              1);
    logged = RunLogged(everyText);
    // Without the plate condition the black 12 pt texts are reported as well, so the value is
    // logged more than once.
    EXPECT_GT(std::count(logged.begin(), logged.end(), "ActualPointSize=12"), 1);

    // Operator 2: the point size at least the text's.
    EXPECT_TRUE(GOVSelectTextPointSize::Compares(2, 12, 12));
    // The first size is the setting, the second the text's: 12 is not at least 12.5, while
    // operator 6 accepts the same pair.
    EXPECT_FALSE(GOVSelectTextPointSize::Compares(2, 12, 12.5));
    EXPECT_TRUE(GOVSelectTextPointSize::Compares(6, 12, 12.5));
    // A text size that is not a finite number must not be selected; NaN would also fail any
    // ordered comparison.
    EXPECT_FALSE(GOVSelectTextPointSize::Compares(2, 12, NAN));
    EXPECT_FALSE(GOVSelectTextPointSize::Compares(2, 12, INFINITY));
    // Operators 0 and 7 are unknown and select nothing, even for 12 against 1, where operator 2
    // would hold.
    EXPECT_FALSE(GOVSelectTextPointSize::Compares(0, 12, 1));
    EXPECT_FALSE(GOVSelectTextPointSize::Compares(7, 12, 1));
}

namespace {

// A Type 3 glyph whose procedure shows 100 pt text in glyph space (1.2 pt
// on the page, by the font matrix and the 12 pt of its use).
const char* const kGOVGlyphTextFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
helvetica = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica))
glyph = pdf.make_stream(b"1000 0 d0 BT /F1 100 Tf 0 0 Td (x) Tj ET")
type3 = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type3, FontBBox=[0, 0, 1000, 1000],
    FontMatrix=[0.001, 0, 0, 0.001, 0, 0], FirstChar=97, LastChar=97, Widths=[1000],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, Differences=[97, N("/g")]),
    CharProcs=pikepdf.Dictionary(g=glyph), Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=helvetica))))
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(T3=type3)),
    Contents=pdf.make_stream(b"BT /T3 12 Tf 10 10 Td (a) Tj ET"))))
pdf.save(sys.argv[1])
)PY";

}  // namespace

// The text of a glyph procedure has no size of its own on the page: it is
// not judged in glyph space (where it would be 100 pt).
TEST_F(GOVFontStyleChecksTest, TextInsideAType3GlyphIsNotJudgedInGlyphSpace) {
    const std::string path = fScratch.File("glyphtext.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVGlyphTextFixture, path}), 0);
    // The last row excludes the other wrong answer: the inner text would come to 100 * 0.001 * 12
    // = 1.2 pt on the page, which is below 5 and must not be reported either. The whole list of
    // sizes is compared, so the middle row also demands exactly one hit.
    const struct {
        double size;
        int32_t flavour;
        std::vector<std::string> sizes;
    } rows[] = {
        {14.0, 2, {}},      // larger than 14: the glyph's 100 pt text was
        {13.0, 1, {"12"}},  // smaller than 13: the Type 3 text itself
        {5.0, 1, {}},
    };
    for (const auto& row : rows) {
        GOVCheckTextPointSize check(row.size, row.flavour, -1);
        GODocument document{GPathName(path.c_str())};
        govdoctest::RunVisitorOverPages(check, document);
        EXPECT_EQ(govdoctest::LoggedValues(check, "ActualPointSize"), row.sizes) << row.size << " " << row.flavour;
    }
}

// Each loaded object starts with settings other than the stored ones, so a value that
// LoadParameters failed to read would show. The identity code is compared too, because it has to
// follow the loaded type and not the one given to the constructor.
TEST_F(GOVFontStyleChecksTest, SettingsSurviveTheStoredFormAndTheEditors) {
    GOVCheckFontType type(6, 1, 0);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    type.SaveParameters(stored);
    GOVCheckFontType loaded(1, 0, 0);
    loaded.LoadParameters(stored);
    EXPECT_EQ(loaded.GetFontType(), 6);
    EXPECT_EQ(loaded.GetIgnoreDoubleByte(), 1);
    EXPECT_EQ(loaded.GetIdentityCode(), 3304);
    // The path of an editor: one parameter is set by its name and then applied. Type 4 must bring
    // identity 1130, as in the table of the type test.
    loaded.SetParameter(GBuffer("FontType"), GValue(int32_t(4)));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetIdentityCode(), 1130);

    GOVCheckTextPointSize size(7.5, 2, -1);
    GOValueDict sizeStored{GADict(Doc(), kGADirect)};
    size.SaveParameters(sizeStored);
    GOVCheckTextPointSize sizeLoaded(1, 1, 0);
    sizeLoaded.LoadParameters(sizeStored);
    // 7.5 has an exact binary form, so it can be compared without a tolerance.
    EXPECT_EQ(sizeLoaded.GetPointSize(), 7.5);
    EXPECT_EQ(sizeLoaded.GetIdentityCode(), 1122);
    EXPECT_EQ(sizeLoaded.GetCompareOperator(), GOVCheckTextPointSize::OperatorOf(2));

    GOVSelectTextPointSize select(2, 9.0);
    // The clone comes back as a plain base pointer that the caller owns; the cast is valid because
    // the copy has the type of its source.
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    EXPECT_EQ(static_cast<GOVSelectTextPointSize*>(copy.get())->GetPointSize(), 9.0);
    EXPECT_EQ(select.GetIdentityCode(), 1233);
}

// Corpus: the verdicts of runs over named files against pdffonts (every
// font of the corpus is judged against it in GOVFontCorpusChecksTest).
TEST_F(GOVFontStyleChecksTest, NamedCorpusFilesAgreeWithPdffonts) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("pdffonts"))
        GTEST_SKIP() << "needs the corpus and pdffonts";
    for (const char* file : {"simpletype3font.pdf", "cid_cff.pdf", "ArabicCIDTrueType.pdf", "issue20513.pdf",
                             "issue12295.pdf", "file_pdfjs_test.pdf"}) {
        const std::string path = ovtest::CorpusDir() + "/" + file;
        const std::multimap<std::string, GOVFontStyleRow> rows = GOVFontStylePdffonts(path);
        // Whether pdffonts lists a font of the name that the test accepts
        // (fonts of one name may differ in kind).
        auto listed = [&](const std::string& name, auto accepts) {
            // One row that fits is enough. With two fonts of one name, one embedded and one not, a
            // report about either is accepted.
            const auto range = rows.equal_range(name);
            for (auto it = range.first; it != range.second; ++it)
                if (accepts(it->second)) return true;
            return false;
        };
        // The comparison goes one way: each reported font must be listed by pdffonts with that
        // type, but a font the check misses is not noticed here. Codes 3 and 4 are left out
        // because GOVFontStyleCode never returns them.
        for (int32_t code : {1, 5, 6, 7}) {
            GOVCheckFontType check(code, 1, 0);
            for (const std::string& name : Run(check, path))
                EXPECT_TRUE(listed(name, [&](const GOVFontStyleRow& row) { return GOVFontStyleCode(row.type) == code; }))
                    << file << " " << name << " " << code;
        }
        GOVCheckFontType type3(2, 1, 0);
        // Type 3 fonts may have no name to look up, so only their presence is compared, but in
        // both directions: a report without a listed font fails, and so does the reverse.
        const bool listsType3 =
            std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.second.type == "Type 3"; });
        EXPECT_EQ(!Run(type3, path).empty(), listsType3) << file;
        GOVCheckFontComplSubset notSubset(1, 0), subset(0, 0);
        for (const std::string& name : Run(notSubset, path))
            EXPECT_TRUE(listed(name, [](const GOVFontStyleRow& row) { return row.embedded && !row.subset; }))
                << file << " " << name;
        for (const std::string& name : Run(subset, path))
            EXPECT_TRUE(listed(name, [](const GOVFontStyleRow& row) { return row.embedded && row.subset; }))
                << file << " " << name;
    }
    // Stroked and slanted text of a font whose program is already oblique.
    GOVCheckFontArtificial italic(2);
    EXPECT_EQ(Run(italic, ovtest::CorpusDir() + "/issue20513.pdf"), GOVStyleNames());
    GOVCheckFontArtificial bold(1);
    EXPECT_EQ(Run(bold, ovtest::CorpusDir() + "/issue12295.pdf"), GOVStyleNames({"Arial,Bold", "Tahoma,Bold"}));
    GOVCheckFontArtificial embeddedBold(1);
    EXPECT_EQ(Run(embeddedBold, ovtest::CorpusDir() + "/file_pdfjs_test.pdf"), GOVStyleNames());
}

namespace {

// An embedded TrueType program, a CFF program with a notice and an
// unembedded font; fontTools prints the TrueType program's OS/2 vendor.
const char* const kGOVFontVendorFixture = R"PY(
import sys, io, pikepdf
from fontTools import ttLib
N = pikepdf.Name
pdf = pikepdf.new()
ttf_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ttf = open(ttf_path, "rb").read()
otf = ttLib.TTFont("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf")
cff = pdf.make_stream(otf.getTableData("CFF ")); cff.Subtype = N.Type1C
def font(subtype, name, **files):
    d = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=32, FontBBox=[0, 0, 1000, 1000],
                           ItalicAngle=0, Ascent=900, Descent=-200, CapHeight=700, StemV=80)
    for k, v in files.items(): d[N("/" + k)] = v
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N("/" + subtype), BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=[500] * 95, Encoding=N.WinAnsiEncoding, FontDescriptor=pdf.make_indirect(d)))
fonts = pikepdf.Dictionary(F1=font("TrueType", "DejaVuSans", FontFile2=pdf.make_stream(ttf)),
    F2=font("Type1", "NimbusCFF", FontFile3=cff),
    F3=pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica)))
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=fonts),
    Contents=pdf.make_stream(b"BT /F1 12 Tf 10 10 Td (Hi) Tj /F2 12 Tf (Hi) Tj /F3 12 Tf (Hi) Tj ET"))))
pdf.save(sys.argv[1])
sys.stdout.write(ttLib.TTFont(ttf_path)["OS/2"].achVendID)
)PY";

}  // namespace

// Three fonts, three sources: DejaVuSans has an OS/2 table, NimbusCFF is a bare CFF program with
// only its notice, and Helvetica has no program at all.
TEST_F(GOVFontStyleChecksTest, VendorsComeFromTheProgramsOS2TableOrNotice) {
    if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs fontTools";
    const std::string path = fScratch.File("vendors.pdf");
    std::string vendor;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVFontVendorFixture, path}, vendor), 0);
    // The script's only output is the vendor id of the installed DejaVuSans. The test stops if it
    // is another one, since the rows below rest on it.
    ASSERT_EQ(vendor, "PfEd");
    std::string padded = " " + vendor + " ";
    // tolower is undefined for negative values other than EOF, and char may be signed, hence the
    // cast to unsigned char.
    for (char& c : padded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first row asks for " pfed ", so blanks around the name and its letter case must not
    // matter. With isNot set, the fonts of other vendors are reported, and Helvetica among them
    // although it has no program to read. A vendor that is empty or blank reports nothing,
    // whichever way the question is put.
    const struct {
        std::string vendor;
        int32_t isNot;
        GOVStyleNames expected;
    } rows[] = {
        {padded, 0, {"DejaVuSans"}},
        {vendor, 1, {"NimbusCFF", "Helvetica"}},
        {"URW", 0, {"NimbusCFF"}},
        {"URW", 1, {"DejaVuSans", "Helvetica"}},
        {"", 0, {}},
        {"  ", 1, {}},
    };
    for (const auto& row : rows) {
        GOVCheckFontVendor check(GString(row.vendor.c_str()), row.isNot);
        EXPECT_EQ(Run(check, path), row.expected) << "'" << row.vendor << "' " << row.isNot;
    }
    // An sfnt vendor id decides even when a notice would name the vendor.
    EXPECT_EQ(GOVCheckFontVendor::MatchVendor("URW", true, "PfEd", "(URW)++"), GOVCheckFontVendor::kOther);
    // With neither an sfnt id nor a notice the answer is a third value, kept apart from a font
    // that names another vendor.
    EXPECT_EQ(GOVCheckFontVendor::MatchVendor("URW", false, "", ""), GOVCheckFontVendor::kUnreadable);

    GOVCheckFontVendor stored(GString("Acme"), 1);
    GOValueDict values{GADict(Doc(), kGADirect)};
    stored.SaveParameters(values);
    GOVCheckFontVendor loaded(GString(), 0);
    loaded.LoadParameters(values);
    EXPECT_EQ(loaded.GetVendor(), GString("Acme"));
    EXPECT_EQ(loaded.GetIsNot(), 1);
    EXPECT_EQ(loaded.GetIdentityCode(), 3188);
}

// The standard font Helvetica shown in DejaVuSans, which the project
// installs: embedded in the saved file, with the same text; a font whose
// substitute is empty or not installed keeps its text.
TEST_F(GOVFontStyleChecksTest, SubstitutionEmbedsTheInstalledFontAndKeepsTheText) {
    if (!ovtest::HaveTool("pdffonts") || !ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "needs poppler-utils";
    // One entry per outcome: a substitute that is installed, one that is empty and one that cannot
    // be found.
    const GOVChangeSubstituteFont::RemapTable table{
        {"Helvetica", "DejaVuSans"}, {"Courier,Italic", ""}, {"Geneva-Bold", "NoSuchFontAnywhere"}};
    {
        // The first run uses the fix alone to read its records; this document is never saved.
        GOVChangeSubstituteFont fix(table);
        GODocument document{GPathName(fFixture.c_str())};
        govdoctest::RunVisitorOverPages(fix, document);
        auto names = [&](GrRecordConfiguration* configuration) {
            const GOVStyleNames found = GOVFontStyleNames(Logged(fix, configuration));
            return std::vector<std::string>(found.begin(), found.end());
        };
        // Both the page and the form show Helvetica, but the names pass through a set, so it is
        // expected once. Fonts without a table entry, such as Arial,Bold, must appear in none of
        // these four lists.
        EXPECT_EQ(names(fix.GetFixedConfiguration()), std::vector<std::string>({"Helvetica"}));
        // Each reason for leaving a font has its own configuration: the first code holds the empty
        // substitute, the second the font that is not installed, and the third has no case here.
        EXPECT_EQ(names(fix.GetLeftConfiguration(4301168)), std::vector<std::string>({"Courier,Italic"}));
        EXPECT_EQ(names(fix.GetLeftConfiguration(4301169)), std::vector<std::string>({"Geneva-Bold"}));
        EXPECT_EQ(names(fix.GetLeftConfiguration(4301170)), std::vector<std::string>());
    }
    const std::string saved = fScratch.File("substituted.pdf");
    {
        // A freshly opened document, so the run above has no part in the saved file. The block
        // ends after Save, which closes the document before the outside tools read the result.
        GODocument document{GPathName(fFixture.c_str())};
        // As a profile runs it: everything selected, then the fix, over
        // every page; the actor writes the changed content back.
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(new GOVChangeSubstituteFont(table));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }

    std::string before, after, listing;
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", fFixture, "-"}, before), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", saved, "-"}, after), 0);
    EXPECT_EQ(after, before);
    ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", saved}, listing), 0);
    // Beside the fixture's subset of DejaVuSans the substitute is a second
    // font of the name, embedded; no text (the form's included) uses
    // Helvetica any more.
    const std::multimap<std::string, GOVFontStyleRow> rows = GOVFontStylePdffonts(saved);
    // The row parser strips the tag, so the fixture's ABCDEF+DejaVuSans and the substitute share
    // one key. DejaVuSans,Bold is another name and is not counted.
    EXPECT_EQ(rows.count("DejaVuSans"), 2u) << listing;
    const auto range = rows.equal_range("DejaVuSans");
    for (auto it = range.first; it != range.second; ++it) EXPECT_TRUE(it->second.embedded) << listing;
    EXPECT_EQ(rows.count("Helvetica"), 0u) << listing;
    // The font with the empty substitute must still be in the saved file under its old name.
    EXPECT_EQ(rows.count("Courier,Italic"), 1u) << listing;
    // qpdf is optional and its absence does not skip the test, as the checks above stand without
    // it. Exit code 0 means it found neither errors nor warnings in the file's structure.
    if (ovtest::HaveTool("qpdf")) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }
}
