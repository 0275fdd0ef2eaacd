// Glyph placement against independent tools: a page made with reportlab
// (standard-14 fonts with character and word spacing, horizontal scaling,
// rise, TJ offsets and rotated text matrices) and a composite font with an
// embedded TrueType program added with pikepdf. The same texts are built
// here through the text objects' own interface over the page's font
// dictionaries; every glyph origin and advance must agree within 0.01 pt
// with mutool's structured text, and the word edges with pdftotext's.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GOTextIterator.h"
#include "GOTextTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Works in two passes over one table: reportlab draws the standard-14 rows, then pikepdf appends
// the T0 row as a content stream of its own. Glyph ids serve directly as the two-byte codes of
// Identity-H, and W holds the program's widths rounded to whole thousandths. Exit code 77 reports
// a missing Python module, which the test turns into a skip. Object numbers are read back from the
// saved file, since saving may renumber them. A single gid_line and /T0 resource are kept, so the
// table can hold only one T0 row.
const char* const kTextOracleScript = R"PY(
import sys
try:
    from reportlab.pdfgen import canvas
    import pikepdf
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit(77)
out, table, fonts_out, ttf = sys.argv[1:5]
c = canvas.Canvas(out, pagesize=(612, 792), pageCompression=0)
for line in open(table):
    p = line.rstrip('\n').split('\t')
    if p[0] == 'T0':
        continue
    t = c.beginText()
    t.setFont(p[0], float(p[1]))
    t.setCharSpace(float(p[2])); t.setWordSpace(float(p[3])); t.setHorizScale(float(p[4])); t.setRise(float(p[5]))
    t.setTextTransform(*map(float, p[6:12]))
    parts = []
    for it in p[12:]:
        if it.startswith('#'):
            parts.append(it[1:])
        else:
            parts.append('(' + it.replace('\\', '\\\\').replace('(', '\\(').replace(')', '\\)') + ')')
    t._code.append('[' + ' '.join(parts) + '] TJ')
    c.drawText(t)
c.showPage(); c.save()
pdf = pikepdf.open(out, allow_overwriting_input=True)
page = pdf.pages[0]
gid_line = ''
# The composite font: the TrueType program as CIDFontType2, codes = glyph ids.
tt = TTFont(ttf)
cmap = tt.getBestCmap(); order = tt.getGlyphOrder(); scale = 1000.0 / tt['head'].unitsPerEm
for line in open(table):
    p = line.rstrip('\n').split('\t')
    if p[0] != 'T0':
        continue
    gids = []
    parts = []
    for it in p[12:]:
        if it.startswith('#'):
            parts.append(it[1:])
        else:
            g = [order.index(cmap[ord(ch)]) for ch in it]
            gids += g
            parts.append('<' + ''.join('%04X' % x for x in g) + '>')
    w = pikepdf.Array()
    for g in sorted(set(gids)):
        w.append(g); w.append(pikepdf.Array([round(tt['hmtx'][order[g]][0] * scale)]))
    desc = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.FontDescriptor, FontName=pikepdf.Name('/DejaVuSans'),
        Flags=32, FontBBox=[-1021, -463, 1793, 1232], ItalicAngle=0, Ascent=928, Descent=-236, CapHeight=700,
        StemV=80, FontFile2=pdf.make_stream(open(ttf, 'rb').read())))
    cid = pikepdf.Dictionary(Type=pikepdf.Name.Font, Subtype=pikepdf.Name.CIDFontType2, BaseFont=pikepdf.Name('/DejaVuSans'),
        CIDSystemInfo=pikepdf.Dictionary(Registry=pikepdf.String('Adobe'), Ordering=pikepdf.String('Identity'), Supplement=0),
        FontDescriptor=desc, W=w, DW=1000, CIDToGIDMap=pikepdf.Name.Identity)
    t0 = pdf.make_indirect(pikepdf.Dictionary(Type=pikepdf.Name.Font, Subtype=pikepdf.Name.Type0,
        BaseFont=pikepdf.Name('/DejaVuSans'), Encoding=pikepdf.Name('/Identity-H'), DescendantFonts=[cid]))
    page.Resources.Font['/T0'] = t0
    content = 'BT /T0 %s Tf %s Tc %s Tw %s Tz %s Ts %s Tm [%s] TJ ET\n' % (p[1], p[2], p[3], p[4], p[5], ' '.join(p[6:12]), ' '.join(parts))
    page.contents_add(pdf.make_stream(content.encode()), prepend=False)
    gid_line = ' '.join(str(g) for g in gids)
pdf.save(out)
# Object numbers as the saved file has them.
saved = pikepdf.open(out)
with open(fonts_out, 'w') as f:
    for name, font in saved.pages[0].Resources.Font.items():
        f.write('%s %d %s\n' % (name[1:], font.objgen[0], gid_line if name == '/T0' else ''))
)PY";

// One row of the tab-separated table, in column order, with the matrix from column 6 and the items
// from column 12. The script reads columns by number, so a new field has to be added on both sides
// at once.
struct TextOracleCase {
    const char* font;
    double size, tc, tw, tz, ts;
    double m[6];
    // The first character decides for both the script and the test, so a shown string can't begin
    // with #.
    std::vector<std::string> items;  // strings, and "#n" for TJ numbers
};

// Row order matters, since the test numbers the simple fonts as they first appear. The Helvetica
// row with numbers shows their sign: at size 12, -250 moves the next glyph right by 3 pt and 500
// moves it left by 6 pt. The Times-Italic row turns the baseline by 30 degrees and the Times-Bold
// row by 90; both get the glyph comparison but not the word one.
const std::vector<TextOracleCase>& TextOracleCases() {
    static const std::vector<TextOracleCase> cases = {
        {"Helvetica", 12, 0, 0, 100, 0, {1, 0, 0, 1, 72, 700}, {"Hello World"}},
        {"Times-Roman", 14, 1.5, 4, 100, 0, {1, 0, 0, 1, 72, 660}, {"a b c d"}},
        {"Courier", 10, 0.5, 2, 80, 0, {1, 0, 0, 1, 72, 630}, {"Wide text here"}},
        {"Helvetica-Bold", 11, 0, 0, 100, 3, {1, 0, 0, 1, 72, 600}, {"Risen line"}},
        {"Helvetica", 12, 0, 0, 100, 0, {1, 0, 0, 1, 72, 570}, {"A", "#-250", "V", "#120", "A", "#500", "W"}},
        {"Times-Italic", 16, 0, 0, 100, 0, {0.8660254, 0.5, -0.5, 0.8660254, 300, 400}, {"Rotated"}},
        {"Times-Bold", 9, 1, 3, 130, -2, {0, 1, -1, 0, 500, 100}, {"Up the ", "#300", "side"}},
        {"T0", 14, 2, 3, 90, 0, {1, 0, 0, 1, 72, 300}, {"Comp", "#-300", "osite text"}},
    };
    return cases;
}

struct TextOracleChar {
    double x, y;              // origin, device space (y down)
    double ax, ay;            // advance vector: upper-right minus upper-left corner
    std::string c;
};

// Keeps the order of the XML and leaves the text in c as written there, with no entity decoded, so
// table texts should keep to characters that XML doesn't escape. No match at all gives an empty
// vector, which the test refuses.
std::vector<TextOracleChar> TextOracleReadStext(const std::string& xml) {
    std::vector<TextOracleChar> out;
    static const std::regex charRe(
        "<char quad=\"([-0-9.e ]+)\" x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\"[^>]* c=\"([^\"]*)\"");
    for (std::sregex_iterator it(xml.begin(), xml.end(), charRe), end; it != end; ++it) {
        // Eight numbers, two per corner, upper left first and upper right second; the difference
        // of these two corners is the advance, and the lower corners go unused.
        std::istringstream quad((*it)[1].str());
        double q[8];
        for (double& v : q) quad >> v;
        out.push_back({std::stod((*it)[2].str()), std::stod((*it)[3].str()), q[2] - q[0], q[3] - q[1], (*it)[4].str()});
    }
    return out;
}

struct TextOracleWord {
    double xMin, yMin, xMax, yMax;
};

std::vector<TextOracleWord> TextOracleReadWords(const std::string& html) {
    std::vector<TextOracleWord> out;
    static const std::regex wordRe(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\"");
    for (std::sregex_iterator it(html.begin(), html.end(), wordRe), end; it != end; ++it)
        out.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str()), std::stod((*it)[3].str()),
                       std::stod((*it)[4].str())});
    return out;
}

class GOTextOracleTest : public gotexttest::TextTest {};

// Each table row is rebuilt as a GOText over the PDF's own font dictionary. Its glyphs are looked
// up in mutool's list by origin, and their starts and ends then serve to check the word boxes.
TEST_F(GOTextOracleTest, GlyphOriginsAndAdvancesAgreeWithMutoolAndPdftotext) {
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!ovtest::HaveTool("/usr/bin/python3") || !ovtest::HaveTool("mutool") || !ovtest::HaveTool("pdftotext"))
        GTEST_SKIP() << "python3, mutool or pdftotext missing";
    if (!std::ifstream(ttf)) GTEST_SKIP() << "DejaVuSans missing";
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("gen.py")) << kTextOracleScript;
    {
        // Scoped so that the table is flushed and closed before the script reads it.
        std::ofstream table(dir.File("cases.tsv"));
        for (const auto& c : TextOracleCases()) {
            table << c.font << '\t' << c.size << '\t' << c.tc << '\t' << c.tw << '\t' << c.tz << '\t' << c.ts;
            // Default stream precision keeps six digits: 0.8660254 goes out as 0.866025. Over a
            // line of some 50 pt that shifts a glyph by about 0.00002 pt, far inside the
            // tolerance.
            for (double v : c.m) table << '\t' << v;
            for (const auto& item : c.items) table << '\t' << item;
            table << '\n';
        }
    }
    const std::string pdf = dir.File("text.pdf");
    const int rc = ovtest::RunTool({"/usr/bin/python3", dir.File("gen.py"), pdf, dir.File("cases.tsv"),
                                    dir.File("fonts.txt"), ttf},
                                   ovtest::ToolStreams{"", dir.File("gen.log"), true});
    if (rc == 77) GTEST_SKIP() << "reportlab, pikepdf or fontTools missing";
    ASSERT_EQ(0, rc) << ovtest::ReadFileBytes(dir.File("gen.log"));
    std::string stext, words;
    ASSERT_EQ(0, ovtest::RunToolCapture({"mutool", "draw", "-q", "-F", "stext", "-o", "-", pdf}, stext));
    ASSERT_EQ(0, ovtest::RunToolCapture({"pdftotext", "-q", "-bbox-layout", pdf, "-"}, words));
    const std::vector<TextOracleChar> chars = TextOracleReadStext(stext);
    const std::vector<TextOracleWord> wordBoxes = TextOracleReadWords(words);
    ASSERT_FALSE(chars.empty());

    std::map<std::string, int32_t> objects;
    std::vector<int> gids;
    {
        std::ifstream in(dir.File("fonts.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            int32_t number = 0;
            fields >> name >> number;
            objects[name] = number;
            if (name == "T0")
                for (int g; fields >> g;) gids.push_back(g);
        }
    }
    GADoc doc(GPathName(GString(pdf.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
    std::map<std::string, std::string> resourceOf = {{"Helvetica", "F1"}};
    size_t compared = 0, wordEdges = 0;
    // Runs on through the T0 strings without a reset, because the script lists the whole row's
    // glyph ids in one sequence: "Comp" uses 0 to 3 and the next string goes on at 4.
    size_t gidIndex = 0;
    int nextSimple = 1;
    std::map<std::string, std::string> simpleNames;
    for (const auto& c : TextOracleCases()) {
        SCOPED_TRACE(c.font);
        std::string resource = "T0";
        if (std::string(c.font) != "T0") {
            // reportlab names its fonts F1, F2, ... in the order of first use.
            auto known = simpleNames.find(c.font);
            // The second Helvetica row finds F1 again, so Times-Italic after it gets F5 and not
            // F6.
            if (known == simpleNames.end())
                known = simpleNames.emplace(c.font, "F" + std::to_string(nextSimple++)).first;
            resource = known->second;
        }
        // Checked first because operator[] would add a missing name with object number 0.
        ASSERT_TRUE(objects.count(resource)) << resource;
        GAObject object;
        doc.GetObject(object, objects[resource]);
        GOFontResource* font = fFactory->CreateFontResource(GADict(object));
        ASSERT_NE(nullptr, font);
        GOText text(GBuffer(""), font);
        text.SetString(0, GBuffer());
        // Sum of the numbers waiting for the next string: neighbouring numbers add up, and one
        // left after the last string is dropped, which moves no glyph.
        double pending = 0;
        bool first = true;
        for (const auto& item : c.items) {
            if (item[0] == '#') {
                pending += std::stod(item.substr(1));
                continue;
            }
            GBuffer bytes;
            if (resource == "T0") {
                // Takes one glyph id per byte where the script makes one per character, so a T0
                // text has to stay ASCII. The id goes out high byte first, as Identity-H reads it:
                // id 300 would become 01 2C.
                for (size_t i = 0; i < item.size(); ++i, ++gidIndex) {
                    bytes.AppendByte(static_cast<uint8_t>(gids[gidIndex] >> 8));
                    bytes.AppendByte(static_cast<uint8_t>(gids[gidIndex] & 0xFF));
                }
            } else {
                bytes = GBuffer(item.c_str());
            }
            // The text starts with one empty string, so the first item fills slot 0 with its
            // number in front; later items are appended behind it.
            if (first) {
                text.SetAdjustment(0, pending);
                text.SetString(0, bytes);
                first = false;
            } else {
                text.AppendWithAdjustment(bytes, pending);
            }
            pending = 0;
        }
        text.SetFontSize(c.size);
        text.SetCharSpacing(c.tc);
        text.SetWordSpacing(c.tw);
        text.SetHorizontalScaling(c.tz / 100);
        text.SetRise(c.ts);
        text.SetTextMatrix(GMatrixBase<double>(c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5]));

        GOTextIterator it(text);
        const bool upright = c.m[1] == 0 && c.m[2] == 0;
        std::vector<double> starts, ends;
        double baseline = 0;
        while (it.Next()) {
            const GMatrixBase<double>& g = it.GetGlyphMatrix();
            // PDF space has y up and the tools have it down, on a page 792 high: a baseline at 700
            // becomes 92. The glyph matrix includes the rise, so the line at 600 raised by 3 comes
            // out at 189.
            const double ox = g.e, oy = 792 - g.f;
            // The advance along the baseline: the glyph's own width, scaled.
            const double w = it.GetGlyphWidth();
            // The width is a fraction of the em and g carries size and scaling, so 0.5 at size 12
            // gives 6 pt. Character and word spacing stay out of it. The sign of ay changes with
            // the flipped axis.
            const double ax = w * g.a, ay = -(w * g.b);
            const TextOracleChar* match = nullptr;
            for (const auto& ch : chars) {
                // The origin alone identifies a glyph, as the rows lie apart on the page. Spaces
                // are left out so that one on the same point can't take the match.
                if (std::fabs(ch.x - ox) < 0.01 && std::fabs(ch.y - oy) < 0.01 && ch.c != " ") {
                    match = &ch;
                    break;
                }
            }
            GBuffer code;
            it.GetCodeBytes(code);
            // Only one-byte codes of simple fonts count as spaces. The space of the T0 text is a
            // two-byte glyph id, so it goes on to the match like the other glyphs.
            const bool space = resource != "T0" && code.Length() == 1 && code[0] == ' ';
            if (space) continue;  // tools may merge or drop spaces
            ASSERT_NE(nullptr, match) << "no glyph at " << ox << " " << oy;
            EXPECT_NEAR(match->ax, ax, 0.01) << match->c;
            EXPECT_NEAR(match->ay, ay, 0.01) << match->c;
            // The script writes the T0 font without a ToUnicode map, so text is compared for
            // simple fonts only.
            if (resource != "T0") {
                GString glyphText;
                if (it.GetText(glyphText)) {
                    EXPECT_EQ(match->c, glyphText.ToStdString(GUTF8Encoding::Instance()));
                }
            }
            baseline = oy;
            starts.push_back(ox);
            ends.push_back(ox + ax);
            ++compared;
        }
        if (upright) {
            // Every word pdftotext finds on this line starts at one of our
            // glyph origins and ends at one of our glyph ends.
            for (const auto& word : wordBoxes) {
                bool inLine = false;
                // A word belongs to this row when the baseline lies in its box and its left edge
                // is one of our origins. Other words are passed over without a failure, so the
                // count after the loop is what shows that enough words were compared.
                if (baseline < word.yMin || baseline > word.yMax) continue;
                for (double s : starts) inLine = inLine || std::fabs(s - word.xMin) < 0.01;
                if (!inLine) continue;
                bool ends0 = false;
                for (double e : ends) ends0 = ends0 || std::fabs(e - word.xMax) < 0.01;
                EXPECT_TRUE(ends0) << "word " << word.xMin << "-" << word.xMax;
                ++wordEdges;
            }
        }
    }
    // Guards against a run that passes by comparing next to nothing. The table gives 69 glyphs: 55
    // of the simple fonts without their spaces and 14 of the T0 row with its space.
    EXPECT_GT(compared, 60u);
    EXPECT_GT(wordEdges, 8u);
    std::printf("%zu glyphs against mutool, %zu word edges against pdftotext\n", compared, wordEdges);
    doc.Close();
}

}  // namespace
