// The content parser and its text parser on small hand-made streams: text
// objects and their texts, clip texts, operand handling, the fixed bounds
// against hostile streams, unknown operators and glyph contents.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GOClipText.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOPageContent.h"
#include "GOException.h"
#include "GOResourceManager.h"
#include "GOTextClippingGroup.h"
#include "GOTextIterator.h"
#include "GOTextTestSupport.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "ObjectModelTestSupport.h"

namespace {

using Matrix = GMatrixBase<double>;

class ContentParserPage : public GOPageContent {
public:
    ContentParserPage() : GOPageContent(nullptr) {}
    ContentParserPage(const ContentParserPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ContentParserPage(*this, strategy); }
};

class ContentParserTest : public gotexttest::TextTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, as the lines below build on the fixture's document
        // and font helper.
        gotexttest::TextTest::SetUp();
        // Widths are in thousandths of the font size. At size 10, a is 5 wide, b 6, c 7, d 8, x 4
        // and y 3, and the positions expected in the tests are sums of these.
        fFont = SimpleFont({{'a', 500}, {'b', 600}, {'c', 700}, {'d', 800}, {'x', 400}, {'y', 300}});
        GADict fonts(fDoc, kGADirect);
        fonts.Put(GName("F1"), fFont->GetObject());
        fResources = GADict(fDoc, kGADirect);
        fResources.Put(GName("Font"), fonts);
    }

    // The buffer takes an explicit length, so binary bytes in the data, as in inline images, do
    // not cut it short. No filter is applied.
    GAStream Stream(const std::string& data) {
        const GTable<GAFilter> none;
        return GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())), none,
                        kGAIndirect);
    }

    // Parses into `content`; the message id of the failure, 0 without one.
    int32_t Parse(const std::string& data, GOContent& content) {
        // The manager and the parser end with this call, while the content lives on in the caller
        // for the checks. Only GOException is turned into an id; any other exception leaves the
        // helper and fails the test.
        GTable<GAStream> streams;
        streams.Append(Stream(data));
        GOResourceManager manager(fResources);
        GOContentParser parser;
        try {
            parser.Parse(streams, &manager, content);
        } catch (const GOException& e) {
            return e.GetID();
        }
        return 0;
    }

    // Looks only at the direct elements of the content. The pointers refer to objects held by it,
    // so they must not be used after the content is gone.
    std::vector<GOText*> Texts(GOContent& content) {
        std::vector<GOText*> out;
        for (int32_t i = 0; i < content.GetCount(); ++i)
            if (auto* t = dynamic_cast<GOText*>(content.GetAt(i))) out.push_back(t);
        return out;
    }

    // The iterator begins before the first glyph, so one Next is needed to reach it. The text must
    // have at least one glyph.
    static Matrix Start(const GOText& text) {
        GOTextIterator it(text);
        it.Next();
        return it.GetTextMatrix();
    }

    // The tests compare this pointer with GetFont, so they check that the very same resource is
    // used, not an equal one.
    GOFontResource* fFont = nullptr;
    GADict fResources;
};

TEST_F(ContentParserTest, ConsecutiveTjJoinOneTextPlacedByTheGlyphWalk) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BT /F1 10 Tf 1 0 0 1 50 60 Tm (ab) Tj (cd) Tj ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(2, texts[0]->GetStringCount());
    EXPECT_EQ(4, texts[0]->GetGlyphCount());
    EXPECT_EQ(10, texts[0]->GetFontSize());
    EXPECT_EQ(fFont, texts[0]->GetFont());
    GOTextIterator it(*texts[0]);
    std::vector<double> x;
    while (it.Next()) x.push_back(it.GetTextMatrix().e);
    // The walk starts at the 50 of Tm and adds a 5, b 6 and c 7, giving 55, 61 and 68. The width
    // of d would only show in a fifth glyph.
    EXPECT_EQ((std::vector<double>{50, 55, 61, 68}), x);
    EXPECT_TRUE(content.IsLoaded());
}

TEST_F(ContentParserTest, EveryTJStartsATextThatContinuesWhereTheLastEnded) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BT /F1 10 Tf (a) Tj [(b) -250 (c)] TJ [(x) 120] TJ (y) Tj ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(3u, texts.size());
    // The first text is a single "a", 5 wide at size 10, so the TJ text starts at 5.
    EXPECT_NEAR(5, Start(*texts[1]).e, 1e-9);
    // An adjustment has the index of the string it stands before: -250 comes before the second
    // string, index 1.
    EXPECT_EQ(-250, texts[1]->GetAdjustment(1));
    // b 6, then +2.5 for -250, then c 7: the third text starts at 5 + 15.5.
    EXPECT_NEAR(20.5, Start(*texts[2]).e, 1e-9);
    // The (y) of the following Tj joins the text begun by [(x) 120] TJ, so that text has two
    // strings.
    ASSERT_EQ(2, texts[2]->GetStringCount());
    EXPECT_EQ(120, texts[2]->GetAdjustment(1)) << "a number after the last string waits for the next one";
}

TEST_F(ContentParserTest, ALineMoveEndsTheTextAndStartsFromTheLineStart) {
    ContentParserPage content;
    ASSERT_EQ(0, Parse("BT /F1 10 Tf 12 TL (x) Tj 0 -14 Td (y) Tj T* (a) Tj 3 -4 TD (b) ' ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(4u, texts.size());
    // Td counts from the start of the line, so x is 0 and not 4, the end of the shown "x".
    EXPECT_NEAR(0, Start(*texts[1]).e, 1e-9);
    EXPECT_NEAR(-14, Start(*texts[1]).f, 1e-9);
    EXPECT_NEAR(-26, Start(*texts[2]).f, 1e-9) << "T* moves down by the leading";
    // TD sets the leading to 4, then ' moves down by it once more.
    EXPECT_NEAR(3, Start(*texts[3]).e, 1e-9);
    // From -26, TD goes to -30 and the quote operator by the new leading of 4 to -34. With the old
    // leading of 12 it would be -42.
    EXPECT_NEAR(-34, Start(*texts[3]).f, 1e-9);
}

TEST_F(ContentParserTest, ClippingModesGiveClipTextsInsteadOfTexts) {
    {
        ContentParserPage content;
        // Mode 7 neither fills nor strokes and only adds to the clip, so no GOText may appear.
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 7 Tr (ab) Tj ET", content));
        EXPECT_TRUE(Texts(content).empty());
    }
    {
        ContentParserPage content;
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 4 Tr (ab) Tj ET", content));
        ASSERT_EQ(1u, Texts(content).size()) << "mode 4 fills and clips";
        EXPECT_EQ(1, Texts(content)[0]->GetFill());
    }
    {
        // Several clip texts go to the clip together, as their group; the
        // text after "ET" is painted under it.
        ContentParserPage content;
        // The mode outlives ET, so the second text object needs its own "0 Tr" to paint. Only (c)
        // becomes a GOText; (a) and (b) are found through its clip.
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 7 Tr (a) Tj 0 -12 Td (b) Tj ET BT 0 Tr (c) Tj ET", content));
        auto texts = Texts(content);
        ASSERT_EQ(1u, texts.size());
        GOClippingObject* clip = texts[0]->GetClip();
        ASSERT_NE(nullptr, clip);
        EXPECT_TRUE(clip->GetTypeSet().Intersects(GOTypeSet(GOTextClippingGroup::kKind)));
    }
    {
        ContentParserPage content;
        ASSERT_EQ(0, Parse("BT /F1 10 Tf 7 Tr (a) Tj ET BT 0 Tr (c) Tj ET", content));
        GOClippingObject* clip = Texts(content)[0]->GetClip();
        ASSERT_NE(nullptr, clip);
        EXPECT_NE(nullptr, dynamic_cast<GOClipText*>(clip)) << "a single clip text goes in unwrapped";
    }
}

TEST_F(ContentParserTest, StringsStandForNamesOutsideTextObjectsAndLeftOverOperandsStay) {
    {
        ContentParserPage inText;
        // The name looked up is "/F1" with the slash, which matches no font, so this fails with
        // the same id as a missing font.
        EXPECT_EQ(1111003, Parse("BT (/F1) 10 Tf ET", inText)) << "inside a text object the string keeps its slash";
    }
    ContentParserPage content;
    // The font is named by a string; the 99 stays on the stack, unused.
    ASSERT_EQ(0, Parse("99 (/F1) 10 Tf BT (a) Tj ET", content));
    ASSERT_EQ(1u, Texts(content).size());
    EXPECT_EQ(fFont, Texts(content)[0]->GetFont());
}

// The flag unknownCode tells whether the content must also carry the unknown operator problem
// after the failure.
struct ContentParserFailCase {
    const char* name;
    std::string data;
    int32_t id;
    bool unknownCode;
};

TEST_F(ContentParserTest, MalformedStreamsFailWithTheirMessagesAndStayNotLoaded) {
    // 1110005 covers more than unknown words: a known operator in the wrong place and a stray "]"
    // end the same way. The RG row shows that a valid operator before the bad one does not make
    // the content loaded.
    const ContentParserFailCase cases[] = {
        {"too few operands", "1 2 cm", 1110000, false},
        {"dash without array", "0 d", 1110000, false},
        {"unterminated array", "[1 2 /N] d", 1110004, false},
        {"unknown keyword", "1 0 0 RG foo", 1110005, true},
        {"text operator outside a text object", "(a) Tj", 1110005, true},
        {"stray array end", "]", 1110005, true},
        {"font missing", "BT /F9 10 Tf ET", 1111003, false},
        {"stream ends in an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID \x01\x02", 1110003, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentParserPage content;
        EXPECT_EQ(c.id, Parse(c.data, content));
        EXPECT_FALSE(content.IsLoaded());
        // The problem is recorded on the content before the exception leaves the parser, so it can
        // still be read here. Comparing with the flag also checks that the other failures do not
        // set it.
        EXPECT_EQ(c.unknownCode, content.HasProblemCode(GOContentParser::kProblemUnknownOperator));
    }
}

TEST_F(ContentParserTest, UnknownOperatorsInsideCompatibilitySectionsAreKept) {
    ContentParserPage content;
    // The same kind of word fails with 1110005 outside BX and EX. Inside, it becomes one element
    // and the problem is still recorded. The second EX has no BX to close and is tolerated.
    ASSERT_EQ(0, Parse("BX 1 2 frobnicate EX EX 0 g", content));
    ASSERT_EQ(1, content.GetCount());
    EXPECT_NE(nullptr, dynamic_cast<GOUnknownObject*>(content.GetAt(0)));
    EXPECT_TRUE(content.HasProblemCode(GOContentParser::kProblemUnknownOperator));
    EXPECT_TRUE(content.IsLoaded());
}

TEST_F(ContentParserTest, InlineImageDataEndAtEIFollowedByWhiteSpace) {
    ContentParserPage content;
    // "EIx" inside the data is no end; "EI " is.
    ASSERT_EQ(0, Parse("BI /W 2 /H 1 /BPC 8 /CS /G ID EIxEI Q 0 g", content));
    EXPECT_TRUE(content.IsLoaded());
}

TEST_F(ContentParserTest, DeepStateNestingIsRecordedThenRefused) {
    {
        std::string data;
        // 29 open levels are the first to be recorded; the 28 of the second block are not. Both
        // streams leave their q unclosed, which does not fail the parse.
        for (int i = 0; i < 29; ++i) data += "q ";
        ContentParserPage content;
        ASSERT_EQ(0, Parse(data, content));
        EXPECT_TRUE(content.HasProblemCode(GOContentParser::kProblemDeepNesting));
    }
    {
        std::string data;
        for (int i = 0; i < 28; ++i) data += "q ";
        ContentParserPage content;
        ASSERT_EQ(0, Parse(data, content));
        EXPECT_FALSE(content.HasProblemCode(GOContentParser::kProblemDeepNesting));
    }
}

// The hostile fixtures, Flate-compressed as they come in files.
GAStream ContentParserDeflated(const GADoc& doc, const std::string& data) {
    // The parser has to decode these streams as it reads, so a small stored stream can unfold into
    // a very long run of operators.
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    return GAStream(doc, GADict(doc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())), filters, 0);
}

std::string ContentParserRepeat(const std::string& unit, size_t n) {
    std::string out;
    // Reserving the full size avoids repeated regrowth; the largest case is 10000000 times two
    // bytes.
    out.reserve(unit.size() * n);
    for (size_t i = 0; i < n; ++i) out += unit;
    return out;
}

// An id of 0 means the parse must complete, and a problem of 0 means that no problem code is
// checked.
struct ContentParserHostileCase {
    const char* name;
    std::string data;
    int32_t id;
    int32_t problem;
};

TEST_F(ContentParserTest, HostileStreamsEndCleanlyWithinFixedBounds) {
    // Nesting without end is refused, while surplus operands are dropped and the parse goes on.
    // The image declares 32768 x 32768 pixels of three bytes, 3221225472 bytes and more than an
    // int32_t holds, but brings only three bytes of data; it is skipped and "0 g" is still
    // reached.
    const ContentParserHostileCase cases[] = {
        {"a million nested q", ContentParserRepeat("q ", 1000000), 1110006, GOContentParser::kProblemDeepNesting},
        {"a million nested BMC", ContentParserRepeat("/T BMC ", 1000000), 1110006, 0},
        {"ten million numbers", ContentParserRepeat("1 ", 10000000), 0, GOContentParser::kProblemOperandsDropped},
        {"an inline image of a declared gigabyte",
         "BI /W 32768 /H 32768 /BPC 8 /CS /RGB ID \x01\x02\x03 EI 0 g", 0, GOContentParser::kProblemElementSkipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GTable<GAStream> streams;
        // The Parse helper stores its data unfiltered, so the same steps are written out here for
        // the compressed stream.
        streams.Append(ContentParserDeflated(fDoc, c.data));
        GOResourceManager manager(fResources);
        ContentParserPage content;
        GOContentParser parser;
        int32_t id = 0;
        try {
            parser.Parse(streams, &manager, content);
        } catch (const GOException& e) {
            id = e.GetID();
        }
        EXPECT_EQ(c.id, id);
        if (c.problem) {
            EXPECT_TRUE(content.HasProblemCode(c.problem));
        }
        // Loaded and completed must agree: a content is loaded exactly when no exception ended the
        // parse, even if something was dropped on the way.
        EXPECT_EQ(c.id == 0, content.IsLoaded());
    }
}

TEST_F(ContentParserTest, GlyphContentsTakeWidthAndNormalisedBox) {
    omtest::Concrete<GOType3GlyphContent> glyph;
    // The operands are the width pair 500 0 and then the corners 100 200 and 0 0. They come in
    // reversed order, and the box is sorted to 0 0 100 200.
    ASSERT_EQ(0, Parse("500 0 100 200 0 0 d1", glyph));
    EXPECT_EQ(500, glyph.GetGlyphWidth());
    ASSERT_TRUE(glyph.HasGlyphBox());
    const double* box = glyph.GetGlyphBox();
    EXPECT_EQ(0, box[0]);
    EXPECT_EQ(0, box[1]);
    EXPECT_EQ(100, box[2]);
    EXPECT_EQ(200, box[3]);
    omtest::Concrete<GOType3GlyphContent> other;
    // d0 carries only the width pair and no box.
    ASSERT_EQ(0, Parse("300 0 d0", other));
    EXPECT_EQ(300, other.GetGlyphWidth());
    ContentParserPage page;
    ASSERT_EQ(0, Parse("300 0 d0 1 0 0 1 0 0 cm", page)) << "a page pops the operands and changes nothing";
}

TEST_F(ContentParserTest, TextStateOperatorsReachTheTexts) {
    ContentParserPage content;
    // Tz is a percentage, so 50 is read back as 0.5. Text modes run from 0 to 7 and line caps from
    // 0 to 2, so 9 and 5 are out of range and the earlier values stay.
    ASSERT_EQ(0, Parse("BT /F1 10 Tf 2 Tc 3 Tw 50 Tz 4 Ts 1 Tr 9 Tr 5 J (a) Tj ET", content));
    auto texts = Texts(content);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ(2, texts[0]->GetCharSpacing());
    EXPECT_EQ(3, texts[0]->GetWordSpacing());
    EXPECT_EQ(0.5, texts[0]->GetHorizontalScaling());
    EXPECT_EQ(4, texts[0]->GetRise());
    EXPECT_TRUE(texts[0]->IsStroked()) << "9 Tr leaves mode 1";
    // Mode 1 strokes without filling.
    EXPECT_EQ(0, texts[0]->GetFill());
    EXPECT_EQ(0, texts[0]->GetLineCap()) << "5 J is ignored";
}

}  // namespace
