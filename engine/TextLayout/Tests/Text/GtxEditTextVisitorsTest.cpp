// The visitors between an editable text and its page: the reflow carries
// recorded moves into the text objects (each in turn, consumed once), the
// update measures moved objects back into their glyphs, and the join turns
// the characters of a line into as few text objects as their styles allow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOTypeSet.h"
#include "GOVSelectType.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GtxEditTextJoinGlyphs.h"
#include "GtxEditTextReflowVisitor.h"
#include "GtxEditTextUpdateGlyphs.h"
#include "GtxPageTestSupport.h"
#include "GtxReflowCommand.h"

namespace {

// The name comes back through a GString, so it is turned into UTF-8 to let the tests compare it
// with plain literals.
std::string GtxVTName(const GOVisitorBase& visitor) {
    GString name;
    visitor.GetName(name);
    return name.ToStdString(GUTF8Encoding::Instance());
}

// The length is passed along with the data, so a zero byte in the text would not cut the result
// short.
std::string GtxVTBytes(GOTextBase& text) {
    GBuffer bytes;
    text.GetBytes(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

}  // namespace

// The helpers below put characters on the fixture's page and run one visitor table over it. Start
// and End read the live text objects, so a position needed for comparison must be taken before the
// run that changes it.
class GtxEditTextVisitorsTest : public gtxtest::PageFixture {
protected:
    // The reflow visitor of the text over the page, behind a selection of text parts.
    void Reflow(GtxEditText& text, const GtxReflowCommandMapHolder& commands) {
        // The selecting visitor is appended before the reflow, so the text parts are already
        // selected when the reflow meets them. The command holder is shared, not copied, which is
        // how a test can see afterwards what was consumed.
        GOVTable table;
        table.Append(new GOVSelectType(GOTypeSet(GOTextBase::kKind)));
        table.Append(new GtxEditTextReflowVisitor(text, commands));
        Run(table);
    }

    // After the run, `placed` holds the text objects that remain, in line order. With `report`
    // false the same join is made, but no changed areas reach the loggers.
    void Join(GtxEditText& text, std::vector<GOTextBase*>& placed, bool report = true) {
        GOVTable table;
        text.AddJoinVisitorAndReset(placed, table, report);
        Run(table);
    }

    // Append adds to what is recorded for the glyph and replaces nothing, so two calls for one
    // glyph leave two commands to be carried out in turn. The map takes over the command through
    // the unique_ptr.
    static void Move(GtxReflowCommandMap& map, const GtxEditTextGlyphBase* glyph, double dx, double dy) {
        map.Append(glyph, std::unique_ptr<GtxEditTextReflowCommand>(new GtxTranslateCommand(dx, dy)));
    }

    // Characters one after the other from (50, 100), `gap` apart.
    std::vector<GOText*> Row(const std::string& characters, double gap = 0, double size = 12) {
        // The returned pointers refer to objects in the page content and are valid only as long as
        // those objects stay there.
        std::vector<GOText*> out;
        GtxPoint pen(50, 100);
        for (char c : characters) {
            out.push_back(Put(std::string(1, c), pen.x, pen.y, size));
            // The next start is measured from the object just placed and not worked out from
            // widths, so with a gap of 0 the characters touch whatever the font's widths are.
            pen = End(*out.back()) + GtxVector(gap, 0);
        }
        return out;
    }
};

// A has no command, B has two and C has one, while a fourth object has no glyph at all. The test
// checks the final positions, the order of B's moves in the change log, and that the map is empty
// afterwards.
TEST_F(GtxEditTextVisitorsTest, ReflowMovesEachObjectByItsCommandsInOrderAndConsumesThem) {
    const std::vector<GOText*> row = Row("ABC");
    std::unique_ptr<GtxEditText> text = TextOfPage();
    ASSERT_EQ(text->Cursor().CountOfKind(kGtxPlaceableMask), 3);
    // Put on the page after the text was made: no glyph stands for it.
    GOText* stranger = Put("Z", 10, 10);
    ASSERT_EQ(text->GlyphOfTextPart(stranger), nullptr);

    GtxReflowCommandMapHolder commands = std::make_shared<GtxReflowCommandMap>();
    // B's commands add up to (5, 3). They are kept apart on purpose, along x and then along y, so
    // that the log can tell two separate moves from one combined move.
    Move(*commands, text->GlyphOfTextPart(row[1]), 5, 0);
    Move(*commands, text->GlyphOfTextPart(row[1]), 0, 3);
    Move(*commands, text->GlyphOfTextPart(row[2]), -1, -1);
    const GtxPoint before[3] = {Start(*row[0]), Start(*row[1]), Start(*row[2])};
    const GtxPoint strangerBefore = Start(*stranger);

    std::vector<std::string> changes, boxes;
    // The recorder writes into these two local vectors, so the logger is taken off again before
    // they go out of scope.
    SetChangeLogger(new gtxtest::BoxRecorder(changes, boxes));
    // This visitor is only asked for its name and category. It is never run, so it consumes none
    // of the commands that Reflow carries out below.
    GtxEditTextReflowVisitor probe(*text, commands);
    EXPECT_EQ(GtxVTName(probe), "Change position");
    EXPECT_EQ(probe.GetCertifyCategory(), 0x4000u);
    Reflow(*text, commands);
    SetChangeLogger(nullptr);

    EXPECT_NEAR(Start(*row[0]).x, before[0].x, 1e-9);
    EXPECT_NEAR(Start(*row[0]).y, before[0].y, 1e-9);
    EXPECT_NEAR(Start(*row[1]).x, before[1].x + 5, 1e-9);
    EXPECT_NEAR(Start(*row[1]).y, before[1].y + 3, 1e-9);
    EXPECT_NEAR(Start(*row[2]).x, before[2].x - 1, 1e-9);
    EXPECT_NEAR(Start(*row[2]).y, before[2].y - 1, 1e-9);
    EXPECT_NEAR(Start(*stranger).x, strangerBefore.x, 1e-9);
    // Both entries must be gone, B's with its two commands and C's with its one.
    EXPECT_EQ(commands->Count(), 0);

    // B's two moves, one after the other: first along x, then up.
    const std::vector<std::string>& moves = changes;
    // B's two moves and C's one make at least three records. A has no command, so B's records come
    // first.
    ASSERT_GE(moves.size(), 3u);
    // `b` takes the four box numbers before a move and `a` the four after it. The ASSERT on 8
    // parsed values keeps the differences below from being read out of unset arrays.
    double b[4], a[4];
    ASSERT_EQ(std::sscanf(moves[0].c_str(), "%lf %lf %lf %lf > %lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3], &a[0],
                          &a[1], &a[2], &a[3]),
              8);
    EXPECT_NEAR(a[0] - b[0], 5, 0.01);
    EXPECT_NEAR(a[1] - b[1], 0, 0.01);
    ASSERT_EQ(std::sscanf(moves[1].c_str(), "%lf %lf %lf %lf > %lf %lf %lf %lf", &b[0], &b[1], &b[2], &b[3], &a[0],
                          &a[1], &a[2], &a[3]),
              8);
    // The second record starts from the box the first move left behind, so x no longer changes and
    // only the 3 along y shows. One merged move would have shown 5 and 3 together in the first
    // record.
    EXPECT_NEAR(a[0] - b[0], 0, 0.01);
    EXPECT_NEAR(a[1] - b[1], 3, 0.01);

    // A second run has nothing left to apply.
    const GtxPoint moved = Start(*row[1]);
    // The same map is passed again. Had B's commands survived the first run, B would now move
    // another 5 along x.
    Reflow(*text, commands);
    EXPECT_NEAR(Start(*row[1]).x, moved.x, 1e-9);
}

TEST_F(GtxEditTextVisitorsTest, ApplyCommandsAnswersZeroWithoutCommandsAndThreeAfterAMove) {
    const std::vector<GOText*> row = Row("AB");
    std::unique_ptr<GtxEditText> text = TextOfPage();
    GtxReflowCommandMapHolder commands = std::make_shared<GtxReflowCommandMap>();
    Move(*commands, text->GlyphOfTextPart(row[1]), 2, 0);
    GtxEditTextReflowVisitor reflow(*text, commands);
    // ApplyCommands is called directly here and not through a visitor table, so the test opens the
    // contexts itself, from the document inwards. As locals they close in the reverse order.
    GOContextScope documentScope(fDocument);
    GOContextScope pageScope(fPage.Get());
    GOContextScope contentScope(&Content());
    EXPECT_EQ(reflow.ApplyCommands(row[0]), 0);
    row[1]->PushSelection(true);
    const double x = Start(*row[1]).x;
    EXPECT_EQ(reflow.ApplyCommands(row[1]), 3);
    EXPECT_NEAR(Start(*row[1]).x, x + 2, 1e-9);
    // The whole entry is removed, not just the command in it, so the next call answers 0 just as
    // for a glyph that never had a command.
    EXPECT_EQ(commands->Find(text->GlyphOfTextPart(row[1])), nullptr);
    EXPECT_EQ(reflow.ApplyCommands(row[1]), 0);
}

// The glyphs start with invented metrics. After the update, start, end and size must match the
// page objects, while the M height, ascent and descent must still be the invented ones.
TEST_F(GtxEditTextVisitorsTest, UpdateMeasuresMovedObjectsAndSetsOnlyPositionAndSize) {
    const std::vector<GOText*> row = Row("AB");
    GOText* stranger = Put("Z", 10, 10);
    // Hand-made metrics, so that what the update leaves alone shows.
    GtxTextInfoReport report;
    for (GOText* part : row) {
        std::unique_ptr<GtxTextInfo> info(new GtxTextInfo);
        info->textPart = part;
        info->start = GtxPoint(1, 1);
        info->end = GtxPoint(2, 1);
        info->size = 99;
        info->mHeight = 7;
        info->ascent = 8;
        info->descent = -3;
        // The report takes over the record here, and `info` is empty afterwards. The record's
        // textPart remains a plain pointer to the object on the page.
        report.Add(std::move(info));
    }
    std::unique_ptr<GtxEditTextLayout> layoutTemplate(
        GtxLayoutFactory::Instance()->MakeTemplate(0, 0, 0, 0, 400, 300, 12, 0, 0, 13.2, 0));
    // The text is built straight from the hand-made report and not by TextOfPage, which would
    // bring in measured metrics. The template is declared first and so outlives the text.
    GtxEditText text(report, layoutTemplate.get());
    // The matrix scales by 2 and places B at (200, 150), so its size of 12 must be measured as 12
    // * 2 = 24.
    row[1]->SetTextMatrix(GOTextBase::Matrix(2, 0, 0, 2, 200, 150));
    const GtxPoint strangerStart = Start(*stranger);

    GOVTable table;
    text.AddUpdateVisitors(table);
    ASSERT_EQ(table.Count(), 2);
    // The second visitor is the measuring one. Its category is 0, unlike the 0x4000 of the reflow
    // and the join, which change the page.
    EXPECT_EQ(table.GetVisitors()[1]->GetCertifyCategory(), 0u);
    Run(table);

    const GtxEditTextGlyphBase& b = *text.GlyphOfTextPart(row[1]);
    EXPECT_NEAR(b.Start().x, 200, 1e-9);
    EXPECT_NEAR(b.Start().y, 150, 1e-9);
    EXPECT_NEAR(b.End().x, End(*row[1]).x, 1e-9);
    EXPECT_NEAR(b.Size(), 24, 1e-9);
    EXPECT_EQ(b.MHeight(), 7);
    EXPECT_EQ(b.Ascent(), 8);
    EXPECT_EQ(b.Descent(), -3);
    const GtxEditTextGlyphBase& a = *text.GlyphOfTextPart(row[0]);
    // A was not moved, yet its glyph is measured as well: the start goes from 1 to 50 and the size
    // from 99 to 12.
    EXPECT_NEAR(a.Start().x, 50, 1e-9);
    EXPECT_NEAR(a.Size(), 12, 1e-9);
    EXPECT_EQ(text.GlyphOfTextPart(stranger), nullptr);
    EXPECT_NEAR(Start(*stranger).x, strangerStart.x, 1e-9);
}

// No command map is passed in here: the text lays itself out, records the moves and supplies the
// visitors that carry them out.
TEST_F(GtxEditTextVisitorsTest, AddReflowVisitorsRecordsTheLayoutsMovesAndTheRunCarriesThem) {
    const std::vector<GOText*> row = Row("AB");
    // A template anchored elsewhere: the line moves to (0, 300 - 12).
    std::unique_ptr<GtxEditText> text = TextOfPage();
    GOVTable table;
    text->AddReflowVisitors(table);
    ASSERT_EQ(table.Count(), 2);
    Run(table);
    // The glyph already holds the position the layout gave it, so comparing the object with its
    // glyph shows that the recorded move was carried out in full.
    const GtxPoint glyph = text->GlyphOfTextPart(row[0])->Start();
    EXPECT_NEAR(Start(*row[0]).x, glyph.x, 1e-6);
    EXPECT_NEAR(Start(*row[0]).y, glyph.y, 1e-6);
    EXPECT_NEAR(Start(*row[1]).x, text->GlyphOfTextPart(row[1])->Start().x, 1e-6);
}

// `change` selects the branches in the test that make the second character differ, and `objects`
// is the number of text objects that must remain after the join.
struct GtxJoinCase {
    const char* name;
    // What the second character differs in.
    // 0 nothing, 1 colour object, 2 size, 3 baseline, 4 rotation, 5 only
    // translation, 6 a gap in horizontally scaled text
    int32_t change;
    size_t objects;
};

TEST_F(GtxEditTextVisitorsTest, JoinKeepsOneObjectPerStyleAndBaseline) {
    const GtxJoinCase cases[] = {
        {"same style", 0, 1}, {"another colour state", 1, 2}, {"another size", 2, 2},
        {"another baseline", 3, 2}, {"another rotation", 4, 2}, {"a gap only", 5, 1},
        {"a gap in scaled text", 6, 1},
    };
    // The content is emptied before each case, so the count of texts below covers only this case's
    // two characters.
    for (const GtxJoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (Content().GetCount() > 0) Content().Delete(Content().GetAt(0));
        GOText* a = Put("A", 50, 100);
        // The scaling is set before End is measured, because it changes the width of A and with it
        // the place where B has to start.
        if (c.change == 6) a->SetHorizontalScaling(0.5);
        GtxPoint at = End(*a);
        if (c.change == 3) at.y += 2;
        // A gap of 4 at size 12 needs an adjustment of -4 / 12 * 1000 = -333.3. In the scaled case
        // the adjustment is itself halved by the scaling of 0.5, so it takes twice as much,
        // -666.7.
        if (c.change == 5 || c.change == 6) at.x += 4;
        GOText* b = Put("B", at.x, at.y, c.change == 2 ? 14 : 12);
        if (c.change == 1) b->SetFillColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0)));
        // The matrix turns B by about 11.5 degrees and keeps its scale very close to 1 (0.98² +
        // 0.2² = 1.0004), so the rotation is what sets it apart from A.
        if (c.change == 4) b->SetTextMatrix(GOTextBase::Matrix(0.98, 0.2, -0.2, 0.98, at.x, at.y));
        if (c.change == 6) b->SetHorizontalScaling(0.5);
        // B's end is taken before the join, because B may be merged into A and must then no longer
        // be used.
        const GtxPoint bEnd = End(*b);
        std::unique_ptr<GtxEditText> text = TextOfPage();
        std::vector<GOTextBase*> placed;
        Join(*text, placed);
        // The join merges page objects, not glyphs: the text keeps two glyphs even when a single
        // object is left.
        EXPECT_EQ(text->GlyphCount(), 2);
        ASSERT_EQ(Texts().size(), c.objects);
        ASSERT_EQ(placed.size(), c.objects);
        EXPECT_EQ(placed[0], static_cast<GOTextBase*>(a));
        if (c.objects == 1) {
            ASSERT_EQ(a->GetStringCount(), 2);
            EXPECT_EQ(GtxVTBytes(*a), "AB");
            // The gap in thousandths of the size, backwards.
            const double expected = c.change == 5 ? -4.0 / 12 * 1000 : c.change == 6 ? -4.0 / 0.5 / 12 * 1000 : 0.0;
            // Adjustment k stands before string k.
            EXPECT_NEAR(a->GetAdjustment(1), expected, 1e-9);
            // The joined text still ends where B did.
            EXPECT_NEAR(End(*a).x, bEnd.x, 1e-9);
            EXPECT_NEAR(End(*a).y, bEnd.y, 1e-9);
        } else {
            EXPECT_EQ(placed[1], static_cast<GOTextBase*>(b));
            EXPECT_EQ(GtxVTBytes(*b), "B");
        }
    }
}

// The three characters are placed exactly where character and word spacing would put them, so the
// joined object should need no adjustments at all.
TEST_F(GtxEditTextVisitorsTest, WordSpacingAfterASpaceTakesPartInThePenEnd) {
    // Space spacing 3 beyond the character spacing 1: word spacing 2.
    GOText* a = Put("A", 50, 100);
    GOText* space = Put(" ", End(*a).x + 1, 100);
    GOText* b = Put("B", End(*space).x + 1 + 2, 100);
    const GtxPoint bEnd = End(*b);
    std::unique_ptr<GtxEditText> text = TextOfPage(1, 3);
    // The text was made with spacings 1 and 3. The word spacing is what the space adds beyond the
    // character spacing, 3 - 1 = 2.
    ASSERT_NEAR(text->SignedCharacterSpacing(), 1, 1e-9);
    ASSERT_NEAR(text->SignedWordSpacing(), 2, 1e-9);
    std::vector<GOTextBase*> placed;
    Join(*text, placed);
    ASSERT_EQ(Texts().size(), 1u);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(GtxVTBytes(*a), "A B");
    // Tc and Tw of the size ratio: 1 and 2 per 12 points at 12 points.
    EXPECT_NEAR(a->GetCharSpacing(), 1, 1e-9);
    EXPECT_NEAR(a->GetWordSpacing(), 2, 1e-9);
    EXPECT_NEAR(a->GetAdjustment(1), 0, 1e-9);
    // If the word spacing were left out when the end of the space is worked out, the remaining 2
    // units would show up here as -2 / 12 * 1000 = -166.7.
    EXPECT_NEAR(a->GetAdjustment(2), 0, 1e-9);
    EXPECT_NEAR(End(*a).x, bEnd.x, 1e-9);
}

TEST_F(GtxEditTextVisitorsTest, ChangedAreasAreLoggedOnlyWhenReported) {
    for (bool report : {true, false}) {
        SCOPED_TRACE(report);
        while (Content().GetCount() > 0) Content().Delete(Content().GetAt(0));
        Row("ABC", 1);
        std::unique_ptr<GtxEditText> text = TextOfPage();
        std::vector<std::string> changes, boxes;
        // Each logger gets a recorder of its own, but both write into the same two vectors. Both
        // are taken off before the vectors are counted and go out of scope.
        gtxtest::BoxRecorder* recorder = new gtxtest::BoxRecorder(changes, boxes);
        SetChangeLogger(recorder);
        gtxtest::BoxRecorder* boxRecorder = new gtxtest::BoxRecorder(changes, boxes);
        SetBBoxLogger(boxRecorder);
        std::vector<GOTextBase*> placed;
        Join(*text, placed, report);
        SetChangeLogger(nullptr);
        SetBBoxLogger(nullptr);
        EXPECT_EQ(Texts().size(), 1u);
        // Three characters end up in one object, and with reporting on each list holds two
        // entries, one fewer than the characters. The join itself must come out the same in both
        // rounds.
        EXPECT_EQ(changes.size(), report ? 2u : 0u);
        EXPECT_EQ(boxes.size(), report ? 2u : 0u);
    }
}

TEST_F(GtxEditTextVisitorsTest, AJoinWithoutAFiniteAdjustmentIsNotMade) {
    // Size 0: no gap can be expressed in thousandths of it.
    GOText* a = Put("A", 50, 100, 0);
    // The gap would have to be divided by the size of 0, which gives no finite adjustment, so the
    // two objects must stay apart.
    GOText* b = Put("B", 60, 100, 0);
    std::unique_ptr<GtxEditText> text = TextOfPage();
    std::vector<GOTextBase*> placed;
    Join(*text, placed);
    EXPECT_EQ(Texts().size(), 2u);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(GtxVTBytes(*a), "A");
    EXPECT_EQ(GtxVTBytes(*b), "B");
    // Refusing the join is not enough: no infinite or undefined spacing may have been written into
    // the objects that stay.
    for (GOTextBase* part : placed) {
        EXPECT_TRUE(std::isfinite(part->GetCharSpacing()));
        EXPECT_TRUE(std::isfinite(part->GetWordSpacing()));
        EXPECT_TRUE(std::isfinite(part->GetAdjustment(0)));
    }
}

TEST_F(GtxEditTextVisitorsTest, TheJoinNamesOneLineOrSeveral) {
    Row("AB");
    std::unique_ptr<GtxEditText> text = TextOfPage();
    std::vector<GOTextBase*> placed;
    // The visitor is built directly and never run, so line count and name must already be settled
    // by its constructor.
    GtxEditTextJoinGlyphs join(*text, placed);
    EXPECT_EQ(join.LineCount(), 1);
    EXPECT_EQ(GtxVTName(join), "Join the characters of one line : Stop");
    EXPECT_EQ(join.GetCertifyCategory(), 0x4000u);
    // Clone hands over a new object that the caller must delete. The copy has to give the same
    // name, line count included.
    std::unique_ptr<GOVisitorBase> copy(join.Clone());
    EXPECT_EQ(GtxVTName(*copy), "Join the characters of one line : Stop");
}
