// The glyph list of an editable text: its classification, the gaps it
// fills, the end glyph's place, recorded moves and the searches over it.
#include <gtest/gtest.h>

#include "GtxEditTextGlyph.h"
#include "GtxTextTestSupport.h"

using gtxtest::Item;

// Each test builds a text with MakeText and checks the glyph list that comes out: a start glyph at
// index 0, one glyph per item, empty spaces put into wide gaps, and an end glyph. An inserted
// empty space shifts the indices of what follows, so expected indices refer to the finished list
// and not to the items. The later tests run the cursor, the selection, the recorded moves and the
// nearest glyph search over that same list.
class GtxEditTextTest : public gtxtest::TextFixture {};

TEST_F(GtxEditTextTest, ReportWithoutItemsGivesStartAndEnd) {
    std::unique_ptr<GtxEditText> text = MakeText({});
    EXPECT_EQ(Kinds(*text), (std::vector<int32_t>{kGtxStartGlyph, kGtxEndGlyph}));
    // The start glyph is not navigable, so in an empty text the first place for the caret is the
    // end glyph.
    EXPECT_EQ(text->Cursor().FirstNavigable(), 1);
    // With no character to take a size from, the size falls back to 12, and the end glyph's
    // metrics below follow it.
    EXPECT_EQ(text->DominantSize(0, 1), 12.0);
    // Nothing of the empty text answers an undefined number.
    EXPECT_EQ(text->GlyphAt(1)->MHeight(), 12.0);
    EXPECT_EQ(text->GlyphAt(1)->Ascent(), 12.0);
    EXPECT_EQ(text->GlyphAt(1)->Descent(), 0.0);
    std::vector<std::pair<int32_t, int32_t>> lines;
    // The range covers both glyphs, yet start and end alone make no line, and the frame has no
    // valid quad either.
    text->Cursor().LinesOfRange(0, 1, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(text->Layout().GetFrameQuad(0).valid);
}

TEST_F(GtxEditTextTest, ClassifiesByTheTextOfEachCharacter) {
    struct Case {
        std::string bytes;
        int32_t kind;
    } const cases[] = {
        {" ", kGtxSpaceGlyph},        // a space, although it is also a break character
        {"-", kGtxWordBreakGlyph},    {")", kGtxWordBreakGlyph}, {"/", kGtxWordBreakGlyph},
        {"|", kGtxWordBreakGlyph},    {"\\", kGtxWordBreakGlyph},
        {"(", kGtxCharacterGlyph},    {"A", kGtxCharacterGlyph}, {"7", kGtxCharacterGlyph},
        {"ab", kGtxCharacterGlyph},   // two ASCII bytes
        {"\x80", kGtxCharacterGlyph}, // the euro sign has no ASCII byte
        {"", kGtxCharacterGlyph},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bytes \"" + c.bytes + "\"");
        // Each text holds one item, so the kind can depend only on that item's own bytes. Whatever
        // is not recognised as a space or a break, the empty string included, falls back to a
        // character.
        std::unique_ptr<GtxEditText> text = MakeText({Item{c.bytes, 0, 0, 5, 0}});
        EXPECT_EQ(Kinds(*text), (std::vector<int32_t>{kGtxStartGlyph, c.kind, kGtxEndGlyph}));
    }
}

TEST_F(GtxEditTextTest, CharacterThatDoesNotConvertIsNotTakenForThePreviousSpace) {
    // 0x1F has no character in the font's encoding: its text does not
    // convert, and it must not inherit the " " asked before it.
    std::unique_ptr<GtxEditText> text = MakeText({Item{" ", 0, 0, 3, 0}, Item{"\x1f", 3, 0, 8, 0}});
    EXPECT_EQ(Kinds(*text), (std::vector<int32_t>{kGtxStartGlyph, kGtxSpaceGlyph, kGtxCharacterGlyph, kGtxEndGlyph}));
}

TEST_F(GtxEditTextTest, WideGapBetweenCharactersGetsOneAverageSpace) {
    // M height 7: gaps above 7/3 are filled. The spaces are 3, 5 and 4 wide.
    std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 0, 0, 5, 0}, Item{" ", 5, 0, 8, 0},
                                                  Item{"B", 8, 0, 13, 0}, Item{"C", 23, 0, 28, 0},
                                                  Item{" ", 28, 0, 33, 0}, Item{" ", 43, 0, 47, 0}});
    EXPECT_EQ(Kinds(*text), (std::vector<int32_t>{kGtxStartGlyph, kGtxCharacterGlyph, kGtxSpaceGlyph,
                                                  kGtxCharacterGlyph, kGtxEmptySpaceGlyph, kGtxCharacterGlyph,
                                                  kGtxSpaceGlyph, kGtxSpaceGlyph, kGtxEndGlyph}));
    const GtxEditTextGlyphBase& b = *text->GlyphAt(3);
    const GtxEditTextGlyphBase& empty = *text->GlyphAt(4);
    // The gap of 10 from B (13) to C (23) moves out of B's spacing into the empty glyph: 4 as its
    // width and the remaining 6 as its spacing. 13 + 4 + 6 = 23 keeps C where it was.
    EXPECT_EQ(b.Spacing().x, 0.0);
    EXPECT_DOUBLE_EQ(empty.Start().x, 13.0);
    EXPECT_DOUBLE_EQ(empty.End().x, 17.0);  // one average space (3 + 5 + 4) / 3 wide
    EXPECT_DOUBLE_EQ(empty.Spacing().x, 6.0);
    EXPECT_DOUBLE_EQ(empty.Size(), 10.0);   // the metrics of what follows
    // Between two spaces the gap goes into the first space's spacing.
    EXPECT_DOUBLE_EQ(text->GlyphAt(6)->Spacing().x, 10.0);
    // A second measuring does not fill the gap again.
    gtxtest::TextFixture::UseFresh(*text, 0);
    // The spacing of 6 behind the empty space is still wider than 7/3, so width alone would fill
    // it again. The empty glyph in front must prevent that.
    EXPECT_EQ(text->Cursor().CountOfKind(kGtxEmptySpaceGlyph), 1);
}

TEST_F(GtxEditTextTest, EndGlyphStandsAfterTheLastSpacing) {
    std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 90, 50, 100, 50}});
    // The spacing changes after the text was built, and the end glyph must follow without a new
    // layout: 100 + 2 = 102, with no width of its own. It has no text object either and answers
    // with that of the last character.
    text->GlyphAt(1)->SetSpacing(GtxVector(2, 0));
    GtxPoint s, e;
    text->GlyphAt(2)->GetPosition(s, e);
    EXPECT_EQ(s.x, 102.0);
    EXPECT_EQ(s.y, 50.0);
    EXPECT_EQ(e.x, 102.0);
    EXPECT_EQ(text->GlyphAt(2)->TextPart(), text->GlyphAt(1)->TextPart());
}

TEST_F(GtxEditTextTest, MoveGlyphRecordsOnlyMovesOfPageText) {
    std::unique_ptr<GtxEditText> text = MakeText({Item{"A", 0, 0, 5, 0}, Item{"B", 20, 0, 25, 0}});
    ASSERT_EQ(text->GlyphAt(2)->Kind(), kGtxEmptySpaceGlyph);
    GtxReflowCommandMap commands;
    GtxEditTextGlyphBase& a = *text->GlyphAt(1);
    // The displacement is the second point minus the first, not measured from where the glyph
    // stands. Equal points mean no move, so the answer is false although A is at (0, 0).
    EXPECT_FALSE(text->MoveGlyph(a, &commands, GtxPoint(1, 1), GtxPoint(1, 1)));
    EXPECT_EQ(commands.Count(), 0);
    GtxEditTextGlyphBase& empty = *text->GlyphAt(2);
    // An empty space has no text on the page. It is moved and the answer is true, but there is
    // nothing to record.
    EXPECT_TRUE(text->MoveGlyph(empty, &commands, empty.Start(), GtxPoint(7, 0)));
    EXPECT_EQ(empty.Start().x, 7.0);
    EXPECT_EQ(commands.Count(), 0);
    EXPECT_TRUE(text->MoveGlyph(a, &commands, a.Start(), GtxPoint(1, 2)));
    ASSERT_NE(commands.Find(&a), nullptr);
    ASSERT_EQ(commands.Find(&a)->size(), 1u);
    const auto& move = static_cast<const GtxTranslateCommand&>(*commands.Find(&a)->front());
    EXPECT_EQ(move.Type(), 0);
    EXPECT_EQ(move.dx, 1.0);
    EXPECT_EQ(move.dy, 2.0);
}

TEST_F(GtxEditTextTest, LineQuadsAndNearestGlyph) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("AB", 0, 0, 5, 0));
    std::vector<GtxLineQuad> quads;
    // With 0 as its third value the selection yields no quads, and with 1 it does. Positions 1 to
    // 3 enclose A and B, giving one quad from 0 to 10, with the descent 2 below the baseline and
    // the ascent 7 above.
    text->LineQuads(GtxSelectionValue{1, 3, 0}, quads);
    EXPECT_TRUE(quads.empty());
    text->LineQuads(GtxSelectionValue{1, 3, 1}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].corners[0].x, 0.0);
    EXPECT_EQ(quads[0].corners[0].y, -2.0);
    EXPECT_EQ(quads[0].corners[2].x, 10.0);
    EXPECT_EQ(quads[0].corners[2].y, 7.0);
    // Only the start glyph in the range: the next navigable glyph.
    EXPECT_EQ(text->NearestGlyph(0, 0, GtxPoint(9, 0)), 1);
    // Distance counts to where a glyph starts: A at 0, B at 5, the end glyph at 10. Point 6 is
    // nearest to B, while 9 goes to the end glyph although it lies within B.
    EXPECT_EQ(text->NearestGlyph(0, 3, GtxPoint(6, 0)), 2);
    EXPECT_EQ(text->NearestGlyph(0, 3, GtxPoint(9, 0)), 3);
}

TEST_F(GtxEditTextTest, DominantSizeIsTheSizeThatRunsLongest) {
    std::vector<Item> items = Row("ABC", 0, 0, 5, 0);
    items[0].size = 20;
    std::unique_ptr<GtxEditText> text = MakeText(items);
    // Size 10 runs over B and C for 10 units, size 20 over A for only 5. The second index is
    // excluded, so 1 to 2 covers A alone and gives 20.
    EXPECT_EQ(text->DominantSize(1, 4), 10.0);
    EXPECT_EQ(text->CachedDominantSize(), 10.0);
    EXPECT_EQ(text->DominantSize(1, 2), 20.0);
}

TEST_F(GtxEditTextTest, CursorWalksEndOnDegenerateTexts) {
    const std::vector<std::vector<Item>> texts = {{}, Row("   ", 0, 0, 3, 0), Row("-)-", 0, 0, 3, 0),
                                                  Row("ab-cd e", 0, 0, 3, 0)};
    for (size_t t = 0; t < texts.size(); ++t) {
        SCOPED_TRACE(t);
        std::unique_ptr<GtxEditText> text = MakeText(texts[t]);
        const int32_t last = text->Cursor().LastIndex();
        for (int32_t unit = 0; unit < 3; ++unit) {
            int32_t index = text->Cursor().FirstNavigable();
            int32_t steps = 0;
            // The step limit ends a walk that gets stuck, so a caret that stops moving fails the
            // check below instead of hanging the test. In the empty text first and last are the
            // same glyph and neither loop runs.
            while (index != last && steps++ <= text->GlyphCount())
                index = text->Layout().MoveCaret(*text, index, kGtxCaretForward, unit);
            EXPECT_EQ(index, last) << "forward, unit " << unit;
            steps = 0;
            const int32_t first = text->Cursor().FirstNavigable();
            while (index != first && steps++ <= text->GlyphCount())
                index = text->Layout().MoveCaret(*text, index, kGtxCaretBackward, unit);
            EXPECT_EQ(index, first) << "backward, unit " << unit;
        }
        // At the ends a plain search reports -1, whereas the word searches stay within the text:
        // forward at the last index, backward at the first navigable one.
        EXPECT_EQ(text->Cursor().Find(kGtxNavigableMask, last, true), -1);
        EXPECT_EQ(text->Cursor().NextWordStart(last, true), last);
        EXPECT_EQ(text->Cursor().NextWordEnd(0, false), text->Cursor().FirstNavigable());
    }
}

TEST_F(GtxEditTextTest, SelectionRangeAndLines) {
    std::unique_ptr<GtxEditText> text = MakeText(Row("ABC", 0, 0, 5, 0));
    int32_t first = 0, last = 0;
    // The positions may come in either order. Between 3 and 1 lie glyphs 1 and 2, so the last
    // index given back is included in the range. A default selection has no range.
    EXPECT_TRUE(text->Selection().Range(GtxSelectionValue{3, 1, 0}, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_FALSE(text->Selection().Range(GtxSelectionValue{}, first, last));
    std::vector<std::pair<int32_t, int32_t>> lines;
    text->Cursor().LinesOfRange(1, 3, lines);
    EXPECT_EQ(lines, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
    std::vector<GOObject*> objects;
    text->CollectTextObjects(objects);
    // The end glyph shares the text object of C, yet the object is collected once and the search
    // for it finds glyph 3, not the end glyph.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], fTexts[0].get());
    EXPECT_EQ(text->GlyphOfTextPart(fTexts[2].get()), text->GlyphAt(3));
}
