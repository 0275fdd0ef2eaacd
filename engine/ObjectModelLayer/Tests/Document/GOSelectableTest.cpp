// Selection bit programs and user flags of objects, and what a copy keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOCloneStrategyShallow.h"
#include "GOPath.h"
#include "GOSelectable.h"
#include "ObjectModelTestSupport.h"

namespace {

// One step of a selection program: "1" and "0" push, "and", "or", "xor",
// "not", "pop", "copy", "clear".
void SelectableRun(GOSelectable& s, const std::string& step) {
    // FAIL returns from the enclosing function, which is why this helper is void. It ends only
    // this step, so a misspelled word is reported while the caller goes on with the rest of the
    // program.
    if (step == "1") s.PushSelection(true);
    else if (step == "0") s.PushSelection(false);
    else if (step == "and") s.PopAnd();
    else if (step == "or") s.PopOr();
    else if (step == "xor") s.PopXor();
    else if (step == "not") s.Invert();
    else if (step == "pop") s.Pop();
    else if (step == "copy") s.PushCopy();
    else if (step == "clear") s.Clear();
    else FAIL() << step;
}

}  // namespace

TEST(GOSelectableTest, ProgramsCombineTheTopTwoAnswers) {
    struct Row {
        std::vector<std::string> program;
        bool selected;
    };
    // In the row "1 0 1 or and", "or" joins the top 0 and 1 into 1, and "and" joins that with the
    // first 1, giving true. An empty program reads as not selected.
    const std::vector<Row> rows = {
        {{}, false},
        {{"1"}, true},
        {{"1", "0", "or"}, true},
        {{"0", "0", "or"}, false},
        {{"1", "1", "xor"}, false},
        {{"1", "0", "xor"}, true},
        {{"1", "0", "and"}, false},
        {{"1", "1", "and"}, true},
        {{"1", "copy", "pop"}, true},
        {{"1", "0", "pop"}, true},
        {{"0", "not"}, true},
        {{"1", "1", "1", "and", "and"}, true},
        {{"1", "0", "1", "or", "and"}, true},
        {{"1", "clear"}, false},
    };
    // Each program gets a new object, so bits left by one row cannot change the next.
    for (const Row& row : rows) {
        GOSelectable s;
        for (const std::string& step : row.program) SelectableRun(s, step);
        std::string text;
        for (const std::string& step : row.program) text += step + " ";
        EXPECT_EQ(s.IsSelected(), row.selected) << text;
    }
}

TEST(GOSelectableTest, PushCopyReturnsTheAnswerItCopies) {
    GOSelectable s;
    s.PushSelection(true);
    EXPECT_TRUE(s.PushCopy());
    // 3 is binary 11: the pushed answer and its copy.
    EXPECT_EQ(s.GetSelectionBits(), 3);
    GOSelectable other;
    other.CopyFrom(s);
    EXPECT_EQ(other.GetSelectionBits(), 3);
}

TEST(GOSelectableTest, ThirtyTwoLevelsFitAndShiftingDownKeepsTheSign) {
    GOSelectable s;
    s.PushSelection(true);
    // Each push moves older answers up one bit and puts the new one in bit 0, so after 31 more
    // pushes the first answer stands in bit 31.
    for (int32_t i = 0; i < 31; ++i) s.PushSelection(false);
    EXPECT_EQ(static_cast<uint32_t>(s.GetSelectionBits()), 0x80000000u);
    s.Pop();
    // The bits are signed, so the shift repeats the top bit: 0x80000000 becomes 0xc0000000, not
    // 0x40000000.
    EXPECT_EQ(static_cast<uint32_t>(s.GetSelectionBits()), 0xc0000000u);
}

TEST(GOSelectableTest, UserFlagsSetAndClearBits) {
    GOUserFlags flags;
    EXPECT_EQ(flags.GetFlags(), 0u);
    flags.SetFlags(0x11);
    flags.SetFlags(0x100);
    // 0x11 and 0x100 add up to 0x111, since setting keeps earlier flags; clearing 0x10 leaves
    // 0x101.
    flags.ClearFlags(0x10);
    EXPECT_EQ(flags.GetFlags(), 0x101u);
}

TEST(GOSelectableTest, ACopyCarriesSelectionAndUserFlags) {
    omtest::Concrete<GOPath> path;
    path.PushSelection(true);
    path.SetFlags(0x40);
    GOCloneStrategyShallow strategy;
    std::unique_ptr<GOObject> copy(path.Clone(strategy));
    EXPECT_TRUE(copy->IsSelected());
    EXPECT_EQ(copy->GetFlags(), 0x40u);
    // A new object starts with neither.
    omtest::Concrete<GOPath> fresh;
    EXPECT_FALSE(fresh.IsSelected());
    EXPECT_EQ(fresh.GetFlags(), 0u);
}

TEST(GOSelectableTest, TheShallowStrategySharesClipsAndResources) {
    GOCloneStrategyShallow strategy;
    omtest::Concrete<GOClipPath> clip;
    // The same pointer must come back, not an equal clip.
    EXPECT_EQ(strategy.CloneClip(&clip), &clip);
    EXPECT_EQ(strategy.CloneResource(nullptr), nullptr);
    EXPECT_FALSE(strategy.GetTargetDocument().IsValid());
}
