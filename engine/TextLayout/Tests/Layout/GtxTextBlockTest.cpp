// The report text block over a page of a fresh document: lines at anchors in
// three alignments, turned lines, boxed text that fits, wraps or overflows,
// and fallback fonts for what the style's font cannot draw. The saved pages
// are checked by qpdf, their character origins read back with mutool, their
// fonts with pdffonts and their content streams with pikepdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GOTypeSet.h"
#include "GOVChangeSplitInCharacters.h"
#include "GOVSelectType.h"
#include "GEncoding.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GtxFontIterator.h"
#include "GtxPageTestSupport.h"
#include "GtxTextBlock.h"
#include "OvTestSupport.h"

namespace {

// Places texts on a page through GtxTextBlock and checks the objects it leaves, the height it
// reports and the saved file as other tools read it. Text goes in as UTF-8 through GtxTBText; the
// block makes text objects on its page, and Save writes the content and the file, which
// Characters, Operators and Render then read back. Width and Greedy give an expected wrapping that
// does not go through the block. Checks that need an outside tool are left out or skipped when it
// cannot be run, while those on the page objects do not depend on it.
GString GtxTBText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

// Fallback fonts from a list; `encoding`, when given, stands for every
// font's own.
class GtxTBFonts : public GtxFontIterator {
public:
    explicit GtxTBFonts(std::vector<GOFontResource*> fonts, const GEncoding* encoding = nullptr)
        : fFonts(std::move(fonts)), fEncoding(encoding) {}
    // The copy carries the current position along and points to the same fonts.
    GtxFontIterator* Clone() const override { return new GtxTBFonts(*this); }
    // The position starts at -1, so the first call lands on font 0. With a single font the first
    // call gives true and the second false.
    bool Next() override { return ++fAt < static_cast<int32_t>(fFonts.size()); }
    bool IsValid() const override { return !fFonts.empty() && fAt < static_cast<int32_t>(fFonts.size()); }
    // Needs a Next that returned true before it, since the position is used directly as the index.
    GOFontResource* Font() override { return fFonts[static_cast<size_t>(fAt)]; }
    // A fixed encoding lets a test decide which characters a font takes, independently of the font
    // itself.
    const GEncoding* Encoding() override { return fEncoding ? fEncoding : GtxFontIterator::Encoding(); }
    void Reset() override { fAt = -1; }

private:
    // Borrowed pointers: the iterator and its clones never delete the fonts.
    std::vector<GOFontResource*> fFonts;
    const GEncoding* fEncoding;
    int32_t fAt = -1;
};

// One character of mutool's structured text: origin (PDF y, upward), right
// end of its box, the character and its font.
struct GtxTBChar {
    double x, y, right;
    std::string c, font;
};

}  // namespace

class GtxTextBlockTest : public gtxtest::PageFixture {
protected:
    // Blocks made here write to page 0, the page that Save writes out; a test that uses other
    // pages builds its own block with the page's index.
    std::unique_ptr<GtxTextBlock> Block(double size = 12) {
        return std::unique_ptr<GtxTextBlock>(new GtxTextBlock(fDocument, 0, fHelvetica, size, fBlack));
    }

    std::string Save() {
        // The counter gives every save its own name, so a test may save more than once without
        // overwriting a file.
        const std::string path = fScratch.File("block" + std::to_string(++fSaved) + ".pdf");
        // Writing the content is the caller's part, as after a visitor run.
        fPage->WriteContent(false);
        fDocument->Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        // Without qpdf the structure of the file goes unchecked, but the path is still returned
        // for the other tools.
        if (ovtest::HaveTool("qpdf")) {
            std::string out;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, out), 0) << out;
        }
        return path;
    }

    // The characters of page 1, in mutool's order.
    std::vector<GtxTBChar> Characters(const std::string& path, int page = 1) {
        std::vector<GtxTBChar> out;
        std::string xml;
        if (ovtest::RunToolCapture({"mutool", "draw", "-F", "stext", "-o", "-", path, std::to_string(page)}, xml) != 0)
            return out;
        std::string font;
        std::istringstream lines(xml);
        std::string line;
        auto attribute = [](const std::string& text, const std::string& name) {
            // The leading space keeps a short name from matching the end of a longer one: x must
            // not be found inside bbox. The value starts after the space, the name, the equals
            // sign and the quote, hence the size plus 3.
            const size_t at = text.find(" " + name + "=\"");
            if (at == std::string::npos) return std::string();
            const size_t from = at + name.size() + 3;
            return text.substr(from, text.find('"', from) - from);
        };
        while (std::getline(lines, line)) {
            // The font stands on an enclosing element ahead of its characters, so it is remembered
            // until the next one replaces it.
            if (line.find("<font ") != std::string::npos) font = attribute(line, "name");
            if (line.find("<char ") == std::string::npos) continue;
            std::istringstream quad(attribute(line, "quad"));
            double q[8] = {0};
            for (double& v : q) quad >> v;
            // The tool counts y downward from the top of a page 300 high, so a y of 32 there
            // becomes 268 here. The values at 2 and 6 are the x of the two right corners of the
            // quad; the larger one also holds for a slanted box.
            out.push_back(GtxTBChar{std::stod(attribute(line, "x")), 300 - std::stod(attribute(line, "y")),
                                    std::max(q[2], q[6]), attribute(line, "c"), font});
        }
        return out;
    }

    // The width of a piece of text in the block's font and size.
    double Width(const std::string& text, double size = 12) {
        // The probe is never added to a page, so measuring does not change the object counts the
        // tests check.
        GOText probe(GtxTBText(text), fHelvetica);
        probe.SetFontSize(size);
        return End(probe).x - Start(probe).x;
    }

    // The lines a greedy fit of the words into `width` makes.
    std::vector<std::string> Greedy(const std::vector<std::string>& words, double width) {
        std::vector<std::string> lines;
        for (const std::string& word : words) {
            // The joined line is measured as a whole, without a trailing space. A word that is
            // wider than the width still gets a line of its own, because it is pushed without a
            // check.
            if (!lines.empty() && Width(lines.back() + " " + word) <= width)
                lines.back() += " " + word;
            else
                lines.push_back(word);
        }
        return lines;
    }

    // Per page: the number of text objects and of text-showing operators.
    std::vector<std::string> Operators(const std::string& path) {
        // Prints one line per page, the BT count and then the sum over the four operators that
        // show text, so a page of three lines with one string each gives "3 3".
        static const char* kScript =
            "import sys, pikepdf\n"
            "pdf = pikepdf.open(sys.argv[1])\n"
            "for page in pdf.pages:\n"
            "    ops = [str(op) for _, op in pikepdf.parse_content_stream(page)]\n"
            "    print(ops.count('BT'), sum(ops.count(o) for o in ('Tj', 'TJ', \"'\", '\"')))\n";
        std::string out;
        // An empty result means that the script could not run; callers check for pikepdf first to
        // tell this from a wrong count.
        if (ovtest::RunToolCapture({"/usr/bin/python3", "-c", kScript, path}, out) != 0) return {};
        std::vector<std::string> lines;
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }

    // The gray pixels of a page rendered by pdftoppm at 150 dpi without
    // anti-aliasing; empty when it cannot be had.
    std::vector<unsigned char> Render(const std::string& path, int page, int& width, int& height) {
        const std::string stem = fScratch.File("render" + std::to_string(page));
        const std::string n = std::to_string(page);
        if (ovtest::RunTool({"pdftoppm", "-r", "150", "-aa", "no", "-aaVector", "no", "-gray", "-f", n, "-l", n,
                             "-singlefile", path, stem}) != 0)
            return {};
        // With -singlefile the tool adds no page number, only the extension, to the name it is
        // given.
        const std::string bytes = ovtest::ReadFileBytes(stem + ".pgm");
        std::istringstream in(bytes);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        // Exactly one whitespace byte separates the header from the pixels. Reading it as a
        // character, not with the stream operator, keeps a first pixel that happens to look like
        // whitespace, and the position after it is where the pixels begin.
        in.get();
        if (magic != "P5") return {};
        const size_t at = static_cast<size_t>(in.tellg());
        return std::vector<unsigned char>(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    }

    // Imports the module instead of looking for the interpreter, since Python can be present
    // without it.
    static bool HavePikepdf() { return ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf"}) == 0; }

    ovtest::ScratchDir fScratch;
    int fSaved = 0;
};

TEST_F(GtxTextBlockTest, EmptyTextsPlaceNothing) {
    std::unique_ptr<GtxTextBlock> block = Block();
    // An empty line uses up no height: the anchor's own 250 comes back, not 250 - 12.
    EXPECT_EQ(block->PlaceLine(GString(), 0, GtxPoint(10, 250)), 250);
    double reached = 0;
    const GtxTextBox box{10, 50, 200, 250};
    EXPECT_TRUE(block->PlaceInBox(GString(), GtxPlacementKind{1, 0}, box, reached));
    // The two calls differ for an empty text: this one reports the bottom of the box, the
    // collecting one below reports the top.
    EXPECT_EQ(reached, 50);
    // Starts with one null entry, so the later check for an empty list shows that the call clears
    // what it was handed.
    GtxTextBlock::Placed placed{nullptr};
    EXPECT_TRUE(block->PlaceInBoxCollect(GString(), GtxPlacementKind{1, 0}, box, placed, reached));
    EXPECT_EQ(reached, 250);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(Content().GetCount(), 0);
    // A tenth of the size of 12; size and gap together make the line advance of 13.2 that the
    // wrapped paragraphs below are measured with.
    EXPECT_NEAR(block->LineGap(), 1.2, 1e-9);
}

TEST_F(GtxTextBlockTest, LinesStandOneSizeBelowTheAnchorAtTheirAlignment) {
    std::unique_ptr<GtxTextBlock> block = Block();
    const double anchors[3][2] = {{50, 280}, {200, 230}, {350, 180}};
    // The returned height is the baseline, one size below the anchor: 280 gives 268, 230 gives 218
    // and 180 gives 168.
    for (int32_t alignment = 0; alignment < 3; ++alignment)
        EXPECT_NEAR(block->PlaceLine(GtxTBText("Wave " + std::to_string(alignment)), alignment,
                                     GtxPoint(anchors[alignment][0], anchors[alignment][1])),
                    anchors[alignment][1] - 12, 1e-9);
    const std::string path = Save();
    if (!ovtest::HaveTool("mutool")) GTEST_SKIP() << "no mutool";
    const std::vector<GtxTBChar> chars = Characters(path);
    // Three texts of six characters, "Wave 0" to "Wave 2". Their order in the output is that of
    // the anchors from top to bottom, so text n begins at index 6 * n.
    ASSERT_EQ(chars.size(), 18u);
    for (int32_t alignment = 0; alignment < 3; ++alignment) {
        SCOPED_TRACE(alignment);
        const GtxTBChar& first = chars[static_cast<size_t>(alignment) * 6];
        const GtxTBChar& last = chars[static_cast<size_t>(alignment) * 6 + 5];
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(chars[alignment * 6 + i].y, anchors[alignment][1] - 12, 0.5);
        const double x = anchors[alignment][0];
        if (alignment == 0) {
            EXPECT_NEAR(first.x, x, 0.5);
        }
        if (alignment == 1) {
            // The middle lies between the first origin and the right end of the last box; taking
            // the last origin instead would leave out the width of the digit.
            EXPECT_NEAR((first.x + last.right) / 2, x, 0.5);
        }
        if (alignment == 2) {
            EXPECT_NEAR(last.right, x, 0.5);
        }
    }
}

TEST_F(GtxTextBlockTest, ATurnedLineTouchesTheAnchorWithItsTop) {
    std::unique_ptr<GtxTextBlock> block = Block();
    for (double angle : {30.0, 90.0, -45.0}) {
        SCOPED_TRACE(angle);
        for (int32_t alignment = 0; alignment < 3; ++alignment) {
            GtxTextBlock::Placed placed;
            // Here the anchor fixes the bounding box of the turned text, not its baseline: the top
            // of the box stands at 200 for every angle, the alignment applies to its left edge,
            // middle or right edge, and the result is its bottom.
            const double bottom = block->PlaceRotatedLine(placed, GtxTBText("Turned text"), alignment,
                                                          GtxPoint(200, 200), angle);
            ASSERT_EQ(placed.size(), 1u);
            GRectBase<double> box;
            placed[0]->GetBoundingBox(box);
            EXPECT_NEAR(box.top, 200, 1e-6);
            EXPECT_NEAR(box.bottom, bottom, 1e-6);
            if (alignment == 0) {
                EXPECT_NEAR(box.left, 200, 1e-6);
            }
            if (alignment == 1) {
                EXPECT_NEAR((box.left + box.right) / 2, 200, 1e-6);
            }
            if (alignment == 2) {
                EXPECT_NEAR(box.right, 200, 1e-6);
            }
            // Takes the object off the page again as well as emptying the list, which the count
            // after the loops confirms for all nine placements.
            block->RemovePlaced(placed);
            EXPECT_TRUE(placed.empty());
        }
    }
    EXPECT_EQ(Content().GetCount(), 0);
}

TEST_F(GtxTextBlockTest, ALineBelowTheBoxIsTakenBackAndReportsItsBaseline) {
    std::unique_ptr<GtxTextBlock> block = Block();
    double reached = 0;
    GtxTextBlock::Placed placed;
    // The baseline would be 100 - 12 = 88, below the bottom of 95. The call fails but still
    // reports 88, so a caller can tell how much height was wanted.
    EXPECT_FALSE(block->PlaceInBoxCollect(GtxTBText("Short"), GtxPlacementKind{1, 0}, GtxTextBox{10, 95, 300, 100},
                                          placed, reached));
    EXPECT_NEAR(reached, 88, 1e-9);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(Content().GetCount(), 0);
    // With the bottom at exactly 88 the same line fits: a baseline on the edge of the box counts
    // as inside.
    EXPECT_TRUE(block->PlaceInBoxCollect(GtxTBText("Short"), GtxPlacementKind{1, 2}, GtxTextBox{10, 88, 300, 100},
                                         placed, reached));
    EXPECT_EQ(placed.size(), 1u);
    EXPECT_EQ(Content().GetCount(), 1);
}

TEST_F(GtxTextBlockTest, WithoutFallbackFontsATextIsOneRun) {
    std::unique_ptr<GtxTextBlock> block = Block();
    GtxTextBlock::Runs runs;
    block->SplitIntoRuns(GtxTBText("A\xCE\xB1" "B\xE4\xB8\x80"), runs);
    // Characters that the style's font may not have do not split the text as long as there is no
    // font to switch to.
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(GtxTextBlockTest, FallbackFontsDrawWhatTheStyleCannotOnOneBaseline) {
    std::unique_ptr<GtxTextBlock> block = Block();
    GOFontResource* symbol = StandardFont("Symbol", nullptr);
    block->SetFontIterator(new GtxTBFonts({symbol}), true);
    GtxTextBlock::Runs runs;
    // Alpha only Symbol draws; the CJK character no font does.
    block->SplitIntoRuns(GtxTBText("A\xCE\xB1" "B\xE4\xB8\x80" "C"), runs);
    // The runs are A, alpha, B and C. B and C use the same font but stay apart, because the
    // character left out between them ends the run.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0]->GetFont(), block->Style().GetFont());
    EXPECT_EQ(runs[1]->GetFont(), symbol);
    EXPECT_EQ(runs[1]->GetFontSize(), 12);
    EXPECT_EQ(runs[2]->GetFont(), block->Style().GetFont());
    EXPECT_EQ(runs[3]->GetFont(), block->Style().GetFont());
    for (size_t i = 1; i < runs.size(); ++i) {
        // Each run starts where the one before ends, so a change of font or a dropped character
        // leaves no gap and no step in the line.
        EXPECT_NEAR(Start(*runs[i]).x, End(*runs[i - 1]).x, 1e-9) << i;
        EXPECT_NEAR(Start(*runs[i]).y, 0, 1e-9) << i;
    }
    // Compares addresses: asking twice for the same font must give the same style object, not an
    // equal copy.
    EXPECT_EQ(&block->StyleForFont(symbol), &block->StyleForFont(symbol));
}

TEST_F(GtxTextBlockTest, ASurrogatePairIsDrawnWholeOrLeftOutWhole) {
    std::unique_ptr<GtxTextBlock> block = Block();
    GOFontResource* symbol = StandardFont("Symbol", nullptr);
    // A font whose encoding, like UTF-8, takes a pair but neither half alone.
    block->SetFontIterator(new GtxTBFonts({symbol}, GUTF8Encoding::Instance()), true);
    // Four bytes of UTF-8 for one character, which takes two units in UTF-16; splitting by units
    // would cut it in half.
    const std::string pair = "\xF0\x9F\x98\x80";
    GtxTextBlock::Runs runs;
    block->SplitIntoRuns(GtxTBText("A" + pair + "B"), runs);
    // A, the pair and B. Had the halves been tried one by one, neither would convert and only two
    // runs would be left.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1]->GetFont(), symbol);
    // A lone surrogate converts into nothing: it is left out.
    GString lone(GtxTBText("AB"));
    // Converted first so that the index and the inserted value count in UTF-16 units; the
    // surrogate then goes between A and B.
    lone.ConvertToUnicode();
    lone.Insert(1, static_cast<char16_t>(0xD83D));
    runs.clear();
    block->SplitIntoRuns(lone, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->GetFont(), block->Style().GetFont());
    EXPECT_EQ(runs[1]->GetFont(), block->Style().GetFont());
    // Without a font for it the pair goes as a whole.
    block->SetFontIterator(new GtxTBFonts({symbol}), true);
    runs.clear();
    block->SplitIntoRuns(GtxTBText("A" + pair + "B"), runs);
    // Without the UTF-8 encoding the fallback font cannot take the pair, so only A and B are left,
    // each as its own run.
    EXPECT_EQ(runs.size(), 2u);
}


TEST_F(GtxTextBlockTest, AParagraphWrapsLikeAGreedyFitOfItsWords) {
    const std::vector<std::string> words = {"The", "quick", "brown", "fox", "jumps", "over", "the", "lazy",
                                            "dog", "while", "seven", "wizards", "quietly", "watch", "it"};
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    const double widths[] = {90.0, 150.0, 233.0};
    std::vector<std::vector<std::string>> expected;
    for (int32_t page = 0; page < 3; ++page) {
        const double width = widths[page];
        SCOPED_TRACE(width);
        // The fixture already has page 0; only the two further pages are added, at the size the
        // character reader assumes.
        if (page > 0) fDocument->InsertNewPage(page, GRectBase<double>(0, 0, 400, 300));
        expected.push_back(Greedy(words, width));
        ASSERT_GT(expected.back().size(), 1u);
        const size_t count = expected.back().size();
        std::unique_ptr<GtxTextBlock> block(new GtxTextBlock(fDocument, page, fHelvetica, 12, fBlack));
        GtxTextBlock::Placed placed;
        double reached = 0;
        ASSERT_TRUE(block->PlaceInBoxCollect(GtxTBText(text), GtxPlacementKind{1, 0},
                                             GtxTextBox{50, 20, 50 + width, 280}, placed, reached));
        EXPECT_EQ(placed.size(), count);
        // The reported height is the last baseline. For three lines it is 280 - 12 - 2 * 13.2 =
        // 241.6.
        EXPECT_NEAR(reached, 280 - 12 - 13.2 * (count - 1), 1e-6);
        // Wrapping goes by way of a scratch page, which has to be empty again once the lines stand
        // on the target page.
        EXPECT_EQ(block->ScratchPage()->GetContent()->GetCount(), 0);
        GSharedObject<GOPage> target = fDocument->GetPage(page);
        EXPECT_EQ(target->GetContent()->GetCount(), static_cast<int32_t>(count));
        // Save writes the content of the first page only, so the others must be written here
        // before the file is saved.
        if (page > 0) target->WriteContent(false);
    }
    const std::string path = Save();
    for (int32_t page = 0; page < 3; ++page) {
        SCOPED_TRACE(widths[page]);
        if (ovtest::HaveTool("mutool")) {
            const std::vector<GtxTBChar> chars = Characters(path, page + 1);
            std::vector<std::string> lines;
            std::vector<double> baselines, lefts;
            for (const GtxTBChar& c : chars) {
                // A new line begins where the baseline moves by more than 0.5, far less than the
                // advance of 13.2 but enough to absorb rounding in the tool's output.
                if (baselines.empty() || std::fabs(c.y - baselines.back()) > 0.5) {
                    baselines.push_back(c.y);
                    lefts.push_back(c.x);
                    lines.emplace_back();
                }
                lines.back() += c.c;
            }
            ASSERT_EQ(lines.size(), expected[page].size());
            // Spaces at the end of a wrapped line may stay in its string, while the expected lines
            // have none, so they are trimmed before comparing.
            for (size_t i = 0; i < lines.size(); ++i) {
                while (!lines[i].empty() && lines[i].back() == ' ') lines[i].pop_back();
                EXPECT_EQ(lines[i], expected[page][i]);
                EXPECT_NEAR(baselines[i], 280 - 12 - 13.2 * i, 0.5);
                EXPECT_NEAR(lefts[i], 50, 0.5);
            }
        }
    }
    if (HavePikepdf()) {
        // One text object, and one showing operator, per line.
        const std::vector<std::string> ops = Operators(path);
        ASSERT_EQ(ops.size(), 3u);
        for (int32_t page = 0; page < 3; ++page)
            EXPECT_EQ(ops[page], std::to_string(expected[page].size()) + " " + std::to_string(expected[page].size()));
    }
}

TEST_F(GtxTextBlockTest, AParagraphThatDoesNotFitLeavesNothing) {
    std::unique_ptr<GtxTextBlock> block = Block();
    GtxTextBlock::Placed placed;
    double reached = 0;
    // Baselines would stand at 268, 254.8 and 241.6. The bottom of 250 leaves room for two lines,
    // and a width of 70 needs more, so the height reported is below the box.
    EXPECT_FALSE(block->PlaceInBoxCollect(GtxTBText("Far too many words for a box this short"),
                                          GtxPlacementKind{1, 0}, GtxTextBox{50, 250, 120, 280}, placed, reached));
    EXPECT_LT(reached, 250);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(Content().GetCount(), 0);
    // The failed attempt must clear the scratch page too, or its leftovers would mix into the next
    // paragraph the block lays out.
    EXPECT_EQ(block->ScratchPage()->GetContent()->GetCount(), 0);
    // The block is as good as new afterwards.
    EXPECT_TRUE(block->PlaceInBox(GtxTBText("Far too many words"), GtxPlacementKind{1, 0},
                                  GtxTextBox{50, 20, 120, 280}, reached));
    // More than one object shows that the second text really was wrapped and not placed as a
    // single line.
    EXPECT_GT(Content().GetCount(), 1);
}

TEST_F(GtxTextBlockTest, ALineExactlyAsWideAsTheBoxGoesTheParagraphWay) {
    const std::string word = "Exactly";
    const double width = Width(word);
    std::unique_ptr<GtxTextBlock> block = Block();
    // The short way for a single line asks for a text strictly narrower than the box. At an equal
    // width the paragraph code runs, and half a unit more is enough to take the line way; both
    // must put the text in the same place.
    for (double extra : {0.0, 0.5}) {
        SCOPED_TRACE(extra);
        GtxTextBlock::Placed placed;
        double reached = 0;
        ASSERT_TRUE(block->PlaceInBoxCollect(GtxTBText(word), GtxPlacementKind{1, 0},
                                             GtxTextBox{50, 20, 50 + width + extra, 280}, placed, reached));
        ASSERT_EQ(placed.size(), 1u);
        // A paragraph's line is its characters joined again; a line is one string.
        EXPECT_EQ(placed[0]->GetStringCount(), extra == 0 ? static_cast<int32_t>(word.size()) : 1);
        EXPECT_NEAR(Start(*placed[0]).x, 50, 1e-6);
        EXPECT_NEAR(Start(*placed[0]).y, 268, 1e-6);
        // Clears the page between the rounds, so both start from the same state.
        block->RemovePlaced(placed);
    }
}

TEST_F(GtxTextBlockTest, JustifiedPlacementIsRefusedBeforeAnythingIsPlaced) {
    std::unique_ptr<GtxTextBlock> block = Block();
    double reached = 0;
    // The text is wider than the box's 70 units, so it would have to be wrapped, and alignment 3
    // has no box template. The exception must come before the text reaches the page or the scratch
    // page.
    EXPECT_THROW(block->PlaceInBox(GtxTBText("Justified text has no layout here"), GtxPlacementKind{1, 3},
                                   GtxTextBox{50, 20, 120, 280}, reached),
                 GException);
    EXPECT_EQ(Content().GetCount(), 0);
    EXPECT_EQ(block->ScratchPage()->GetContent()->GetCount(), 0);
}

TEST_F(GtxTextBlockTest, ChangeLoggingIsPutBackAndBoxesGoOutOnlyWhenReported) {
    for (bool logging : {false, true}) {
        for (bool report : {false, true}) {
            SCOPED_TRACE(testing::Message() << "logging " << logging << " report " << report);
            std::vector<std::string> changes, boxes;
            // Both loggers record into the same two lists, so whatever reaches either of them
            // shows up in the checks.
            SetBBoxLogger(new gtxtest::BoxRecorder(changes, boxes));
            SetChangeLogger(new gtxtest::BoxRecorder(changes, boxes));
            SetChangeLoggingEnabled(logging);
            std::unique_ptr<GtxTextBlock> block = Block();
            block->SetReportChanges(report);
            double reached = 0;
            EXPECT_TRUE(block->PlaceInBox(GtxTBText("Some words that wrap into lines"), GtxPlacementKind{1, 0},
                                          GtxTextBox{50, 20, 120, 280}, reached));
            // The setter returns the previous state, which is the way to see that the block
            // restored what was set before. It also leaves logging switched on, and the next round
            // sets its own value.
            EXPECT_EQ(SetChangeLoggingEnabled(true), logging);
            // Nothing reaches the change logger; boxes only when reported.
            EXPECT_TRUE(changes.empty());
            // The added run announces its box whatever the block says: it is
            // no change. Splitting, moving and joining report only on request.
            if (report)
                EXPECT_GT(boxes.size(), 1u);
            else
                EXPECT_EQ(boxes.size(), 1u);
            // The recorders write into lists that live only for this round, so they are taken out
            // before the lists go away.
            SetBBoxLogger(nullptr);
            SetChangeLogger(nullptr);
        }
    }
}

TEST_F(GtxTextBlockTest, AFallbackFontDrawsItsCharacterOnTheParagraphsBaseline) {
    std::unique_ptr<GtxTextBlock> block = Block();
    GOFontResource* symbol = StandardFont("Symbol", nullptr);
    block->SetFontIterator(new GtxTBFonts({symbol}), true);
    double reached = 0;
    // Alpha and beta stand in the middle of the text, so the wrapping has to carry runs of two
    // fonts through the same paragraph.
    ASSERT_TRUE(block->PlaceInBox(GtxTBText("Angles \xCE\xB1 and \xCE\xB2 meet where lines of a paragraph wrap"),
                                  GtxPlacementKind{1, 0}, GtxTextBox{50, 20, 160, 280}, reached));
    const std::string path = Save();
    if (ovtest::HaveTool("pdffonts")) {
        std::string fonts;
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", path}, fonts), 0);
        EXPECT_NE(fonts.find("Symbol"), std::string::npos) << fonts;
        EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    }
    // A plain return and not a skip, because the font checks above may already have run and their
    // result should stand.
    if (!ovtest::HaveTool("mutool")) return;
    const std::vector<GtxTBChar> chars = Characters(path);
    int greek = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].font.find("Symbol") == std::string::npos) continue;
        ++greek;
        // The comparison looks one character back, so a Greek letter must not be the first one
        // read.
        ASSERT_GT(i, 0u);
        EXPECT_NEAR(chars[i].y, chars[i - 1].y, 0.01);
        // The letter has to begin where the space before it ends, which fails if the runs were
        // moved separately and a gap or an overlap remained.
        EXPECT_NEAR(chars[i].x, chars[i - 1].right, 0.5);
    }
    // Guards against a loop that passes because it found no Symbol characters at all.
    EXPECT_EQ(greek, 2);
}

TEST_F(GtxTextBlockTest, AJoinedParagraphRendersLikeItsCharacters) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "no pdftoppm";
    const std::string text = "Joined lines keep every character where the layout put it, spaces and all.";
    const GtxTextBox box{40, 60, 190, 280};
    std::unique_ptr<GtxTextBlock> block = Block();
    double reached = 0;
    ASSERT_TRUE(block->PlaceInBox(GtxTBText(text), GtxPlacementKind{1, 0}, box, reached));
    // The text has 74 characters, so fewer than 18 objects are allowed; one object per character
    // would mean that the lines were not joined.
    ASSERT_LT(Content().GetCount(), static_cast<int32_t>(text.size()) / 4);

    // The same text, split and laid out in the same box, left one object per character.
    fDocument->InsertNewPage(1, GRectBase<double>(0, 0, 400, 300));
    GSharedObject<GOPage> other = fDocument->GetPage(1);
    GOText* run = new GOText(GtxTBText(text), block->Style());
    other->GetContent()->Append(run);
    GOVTable split;
    // The visitors run in the order they are added: the text has to be selected before the split
    // can act on it.
    split.Append(new GOVSelectType(GOTypeSet(GOTextBase::kKind)));
    split.Append(new GOVChangeSplitInCharacters());
    Run(split, other.Get());
    GtxTextInfoReport report;
    GOVTable gather;
    gather.Append(new GtxGatherTextItemsVisitor(false, &report));
    Run(gather, other.Get());
    // One entry per character, spaces included; otherwise the split did not happen and the
    // comparison would be between two joined texts.
    ASSERT_EQ(report.Count(), static_cast<int32_t>(text.size()));
    // The same values the block uses for itself: size 12, advance 12 + 1.2 = 13.2, alignment 0 and
    // no extra spacing, so any difference in the pixels comes from the joining.
    std::unique_ptr<GtxEditTextLayout> layoutTemplate(GtxLayoutFactory::Instance()->MakeTemplate(
        1, 0, box.left, box.bottom, box.right, box.top, 12, 0, 0, 13.2, 0));
    GtxEditText characters(report, layoutTemplate.get());
    GOVTable reflow;
    // Computing the layout alone would leave the page unchanged; these visitors carry its moves
    // over to the text objects.
    characters.AddReflowVisitors(reflow);
    Run(reflow, other.Get());
    ASSERT_EQ(other->GetContent()->GetCount(), static_cast<int32_t>(text.size()));
    // Page 1 is not covered by Save, so its content is written here.
    other->WriteContent(false);

    const std::string path = Save();
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<unsigned char> joined = Render(path, 1, w1, h1);
    const std::vector<unsigned char> apart = Render(path, 2, w2, h2);
    ASSERT_FALSE(joined.empty());
    // Equal sizes and widths are needed for one index to mean the same pixel in both renderings.
    ASSERT_EQ(joined.size(), apart.size());
    ASSERT_EQ(w1, w2);
    // The box in pixels (150 dpi, rows from the top).
    const double k = 150.0 / 72.0;
    // At 150 / 72 pixels per unit the left edge 40 becomes 83 and the right edge 190 becomes 395.
    // The rows count from the top, so y is taken from the page height first: (300 - 280) * k gives
    // row 41.
    const int x0 = static_cast<int>(box.left * k), x1 = static_cast<int>(box.right * k);
    const int y0 = static_cast<int>((300 - box.top) * k), y1 = static_cast<int>((300 - box.bottom) * k);
    int differ = 0, inked = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(w1) + static_cast<size_t>(x);
            if (joined[at] != apart[at]) ++differ;
            if (apart[at] < 128) ++inked;
        }
    // Two blank renderings would agree perfectly, so a minimum of dark pixels is asked for.
    EXPECT_GT(inked, 500);
    // One pixel in a thousand of the box may differ, about 143 here, which leaves room for
    // rounding at glyph edges but not for a shifted word.
    EXPECT_LE(differ, (x1 - x0) * (y1 - y0) / 1000) << differ;
}


