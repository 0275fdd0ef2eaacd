// The selection family: one entry per object and select step, end visits
// merged into the container's entry, throwing predicates, the operators with
// their names, counts and stored form, the user-mark selections and the run
// scope.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOVLayer.h"
#include "GOVMessageTables.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectFromUser.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GPageSet.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

using govtest::GOVTestObjects;

namespace {

// Answers yes for painting elements only, or what it is told; may throw.
class GOVSTElements : public GOVDefaultSelect {
public:
    GOVisitorBase* Clone() const override { return new GOVSTElements(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // The throw is tested before the answer, so throwing = true wins whatever answer holds.
    bool SelectElement(GOElement*) override {
        if (throwing) throw std::runtime_error("no verdict");
        return answer;
    }
    bool answer = true;
    bool throwing = false;
};

// The stack of an object as text, top on the right, `depth` entries.
std::string GOVSTStack(const GOObject& object, int depth = 4) {
    std::string bits;
    // Bit 0 is the top of the stack, so counting i down to 0 puts the top at the right end: bits 5
    // at depth 4 read "0101". Entries deeper than depth are cut off, and places never pushed to
    // read as 0.
    for (int i = depth - 1; i >= 0; --i) bits += (object.GetSelectionBits() >> i) & 1 ? '1' : '0';
    return bits;
}

}  // namespace

TEST(GOVSelectTest, AnElementSelectionPushesOneEntryPerObjectAndMergesEnds) {
    GOVTestObjects o;
    GOVSTElements select;
    EXPECT_EQ(select.GetFamily(), GOVisitorBase::kFamilySelect);
    EXPECT_FALSE(select.ChangesDocument());
    EXPECT_EQ(select.GetLevel(), 1);
    EXPECT_EQ(select.GetFailureLevel(), 1);
    // Elements: paths, texts, images, inline images, shadings, XObjects, forms.
    select.VisitPath(&o.path);
    select.VisitText(&o.text);
    select.VisitImage(&o.image);
    select.VisitInlineImage(&o.inlineImage);
    select.VisitShading(&o.shading);
    select.VisitXObject(&o.xobject);
    select.BeginForm(&o.form);
    // The exact value 1 also proves a single push, because a second yes on the same object would
    // give binary 11, which is 3.
    for (GOObject* element : std::vector<GOObject*>{&o.path, &o.text, &o.image, &o.inlineImage, &o.shading,
                                                    &o.xobject, &o.form})
        EXPECT_EQ(element->GetSelectionBits(), 1);
    // Others get an unselected entry.
    select.VisitMark(&o.mark);
    select.VisitClipPath(&o.clipPath);
    select.VisitSubPath(&o.subPath);
    select.VisitExtGStateResource(&o.extGState);
    select.BeginPage(&o.page);
    select.VisitDocument(&o.document);
    for (GOObject* other : std::vector<GOObject*>{&o.mark, &o.clipPath, &o.subPath, &o.extGState, &o.page})
        EXPECT_EQ(GOVSTStack(*other), "0000");
    // The end of a container merges into its entry: the form stays selected,
    // the page unselected, each with one entry.
    select.EndForm(&o.form);
    select.EndPage(&o.page);
    // An EndForm that pushed its own entry instead of merging would turn 0001 into 0011 or 0010.
    EXPECT_EQ(GOVSTStack(o.form), "0001");
    EXPECT_EQ(GOVSTStack(o.page), "0000");
    // The part visits push nothing; the document gets a second entry at its end.
    select.VisitPathBase(&o.path);
    select.VisitTextBase(&o.text);
    EXPECT_EQ(GOVSTStack(o.path), "0001");
    // The yes is pushed and popped again before the end visit, so the document is back at 0. The
    // unselected entry from EndDocument then shifts another 0 in and the bits stay 0.
    o.document.PushSelection(true);
    o.document.Pop();
    select.EndDocument(&o.document);
    EXPECT_EQ(o.document.GetSelectionBits(), 0);
    select.answer = false;
    // Visiting the same path again is a new step, so it pushes a new entry: the old yes moves up
    // one place and the no becomes the top, 0001 to 0010.
    select.VisitPath(&o.path);
    EXPECT_EQ(GOVSTStack(o.path), "0010");
}

// A select step has to leave one entry even when its predicate fails, because later operators
// count on the depth of the stack.
TEST(GOVSelectTest, AThrowingPredicatePushesFalseAndRethrowsTheSameException) {
    GOVTestObjects o;
    GOVSTElements select;
    select.throwing = true;
    o.path.PushSelection(true);
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too. The
    // failure in the try block is not fatal, so the stack is checked in either case.
    try {
        select.VisitPath(&o.path);
        ADD_FAILURE() << "no exception";
    } catch (std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no verdict");
    }
    // The yes pushed beforehand sits in bit 1 and the false of the failed visit in bit 0.
    EXPECT_EQ(GOVSTStack(o.path), "0010");
}

TEST(GOVSelectTest, OperatorsCombineTheStackAndAreNamedByTheirText) {
    // The names expected below come from the string table, so it is set up before the first
    // operator is asked for its name, and taken down again at the end of the test.
    GStringTable::Terminate();
    GStringTable::DisableStringFiles();
    GOVMessageTables::Register();
    // Codes 2 and 9 share the identity 4198 but act differently: 2 pushes an unselected entry, 9
    // leaves only zeros. Code 10 is no operator; it has identity -1 and leaves the stack as it is.
    const struct {
        int32_t code;
        int32_t identity;
        const char* name;
        // The figures the operator reports about itself: OR reads two entries and pops two,
        // duplicate reads one and pops none. Codes 2 and 9 report a pop count of -1.
        int32_t grouping, input, pop;
        // For OR, the top two entries 1 and 0 are taken off and 1 is pushed on the remaining 01,
        // giving 0011; AND pushes 0 instead, giving 0010. A push such as select all moves the
        // oldest entry out of the four shown, giving 1011.
        const char* after;  // of the stack 0101 (top on the right)
    } rows[] = {
        {1, 1215, "Select all", 0, 0, 0, "1011"},
        {2, 4198, "CLEAR", 0, 0, -1, "1010"},
        {3, 1216, "OR", 0, 2, 2, "0011"},
        {4, 1217, "AND", 0, 2, 2, "0010"},
        {5, 1218, "NOT", 1, 1, 1, "0100"},
        {6, 4200, "XOR", 0, 2, 2, "0011"},
        {7, 1219, "Remove top of selection stack", 0, 0, 1, "0010"},
        {8, 4199, "Duplicate top of selection stack", 0, 1, 0, "1011"},
        {9, 4198, "Unknown action", 3, 0, -1, "0000"},
        {10, -1, "Unknown action", 0, 0, 0, "0101"},
    };
    for (const auto& r : rows) {
        GOVSelectOperator op(r.code);
        EXPECT_EQ(op.GetIdentityCode(), r.identity) << r.code;
        GString name, description;
        op.GetName(name);
        op.GetDescription(description);
        EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), r.name) << r.code;
        EXPECT_TRUE(name == description) << r.code;
        EXPECT_EQ(op.GetGroupingClass(), r.grouping) << r.code;
        EXPECT_EQ(op.GetSelectionInputCount(), r.input) << r.code;
        EXPECT_EQ(op.GetSelectionPopCount(), r.pop) << r.code;
        EXPECT_EQ(op.GetCertifyCategory(), 0u) << r.code;
        // Every object kind is combined once; end visits leave it alone.
        GOVTestObjects o;
        // One plain object and one container, both filled in the order 0, 1, 0, 1, so that the
        // last push is the top.
        for (GOObject* object : std::vector<GOObject*>{&o.mark, &o.form}) {
            object->PushSelection(false);
            object->PushSelection(true);
            object->PushSelection(false);
            object->PushSelection(true);
        }
        op.VisitMark(&o.mark);
        op.BeginForm(&o.form);
        // NOT shows why the end must not combine again: one inversion makes 0101 into 0100, a
        // second would restore 0101.
        op.EndForm(&o.form);
        EXPECT_EQ(GOVSTStack(o.mark), r.after) << r.code;
        EXPECT_EQ(GOVSTStack(o.form), r.after) << r.code;
        std::unique_ptr<GOVisitorBase> clone(op.Clone());
        EXPECT_EQ(static_cast<GOVSelectOperator*>(clone.get())->GetCode(), r.code);
    }
    GStringTable::Terminate();
}

TEST(GOVSelectTest, AStoredOperatorLoadsBackByItsIdentity) {
    // Only the identity is stored, not the code. Code 9 therefore comes back as 2, the code that
    // its shared identity 4198 stands for.
    const int32_t back[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 2}};
    govtest::GOVTStoredAction holder;
    for (const auto& row : back) {
        GOVSelectOperator stored(row[0]);
        GOValueDict& dict = holder.Renew();
        stored.SaveIdentity(dict);
        // Starts as code 1, so for the other rows the right code can only come from the
        // dictionary.
        GOVSelectOperator loaded(1);
        loaded.LoadIdentity(dict);
        EXPECT_EQ(loaded.GetCode(), row[1]) << row[0];
        // Compared with the code that was loaded, not the one stored: 9 reports grouping class 3,
        // but after loading as 2 it reports 0.
        EXPECT_EQ(loaded.GetGroupingClass(), GOVSelectOperator(row[1]).GetGroupingClass()) << row[0];
    }
}

TEST(GOVSelectTest, NotLeavesAnUnselectedSubPathOfASelectedPathAlone) {
    const struct {
        bool pathSelected, subPathSelected;
        bool after;
    } rows[] = {{true, false, false}, {false, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& r : rows) {
        GOVTestObjects o;
        // NOT needs the owner to see whether the path around the sub-path is selected. Only an
        // unselected sub-path in a selected path keeps its entry; the other three rows are
        // inverted.
        o.subPath.SetOwner(&o.path);
        o.path.PushSelection(r.pathSelected);
        o.subPath.PushSelection(r.subPathSelected);
        GOVSelectOperator(GOVSelectOperator::kNot).VisitSubPath(&o.subPath);
        EXPECT_EQ(o.subPath.IsSelected(), r.after) << r.pathSelected << r.subPathSelected;
        // Other operators apply to sub-paths as to everything else.
        GOVSelectOperator(GOVSelectOperator::kSelectAll).VisitSubPath(&o.subPath);
        EXPECT_TRUE(o.subPath.IsSelected());
        // The link is cut before the test objects go out of scope.
        o.subPath.SetOwner(nullptr);
    }
}

// The pushes and pops of the program cancel out: three visits add three entries, each OR takes two
// and gives one, and the final pop removes the result.
TEST(GOVSelectTest, AProgramEndingInRemoveTopLeavesTheStackAsItWas) {
    GOVTestObjects o;
    o.path.PushSelection(true);
    const int32_t before = o.path.GetSelectionBits();
    GOVSTElements yes, no;
    no.answer = false;
    // Starting from 0001, the answers yes, no, yes give 0011, 0110 and 1101. The first OR joins
    // the top 1 and 0 to 0111, the second joins 1 and 1 to 0011, and the pop brings back 0001.
    yes.VisitPath(&o.path);
    no.VisitPath(&o.path);
    yes.VisitPath(&o.path);
    EXPECT_EQ(GOVSTStack(o.path), "1101");
    GOVSelectOperator(GOVSelectOperator::kOr).VisitPath(&o.path);
    EXPECT_EQ(GOVSTStack(o.path), "0111");
    GOVSelectOperator(GOVSelectOperator::kOr).VisitPath(&o.path);
    EXPECT_EQ(GOVSTStack(o.path), "0011");
    GOVSelectOperator(GOVSelectOperator::kPop).VisitPath(&o.path);
    EXPECT_EQ(o.path.GetSelectionBits(), before);
}

TEST(GOVSelectTest, UserMarksSelectByTheirBit) {
    // Bit 0 marks the user's selection and bit 1 the last added objects. Value 3 sets both, and
    // value 4 sets neither, so a mere test for non-zero flags would fail.
    const struct {
        uint32_t flags;
        bool fromUser, lastAdded;
    } rows[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, false}};
    GOVSelectFromUser user;
    GOVSelectLastAdded last;
    EXPECT_EQ(user.GetIdentityCode(), -1);
    EXPECT_EQ(last.GetIdentityCode(), 2082);
    EXPECT_EQ(last.GetGroupingClass(), 0);
    EXPECT_EQ(last.GetCertifyCategory(), 0u);
    for (const auto& r : rows) {
        GOVTestObjects o;
        o.text.SetFlags(r.flags);
        o.mark.SetFlags(r.flags);
        // Each selection visits an object of its own, so neither result can come from the other's
        // entry.
        user.VisitText(&o.text);
        last.VisitMark(&o.mark);
        EXPECT_EQ(o.text.IsSelected(), r.fromUser) << r.flags;
        EXPECT_EQ(o.mark.IsSelected(), r.lastAdded) << r.flags;
    }
}

TEST(GOVSelectTest, TheOperatorsAndLastAddedAreRegistered) {
    RegisterFileLayer();
    ASSERT_TRUE(GOVLayerStart());
    // Pairs of registered identity and operator code. Identity 4198 creates code 2; code 9 has no
    // identity of its own to be created by.
    const int32_t codes[][2] = {{1215, 1}, {4198, 2}, {1218, 5}, {1216, 3}, {1217, 4}, {4200, 6}, {4199, 8}, {1219, 7}};
    for (const auto& c : codes) {
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(c[0]));
        // Fatal on a null or foreign visitor, because the next line casts without a check.
        ASSERT_NE(dynamic_cast<GOVSelectOperator*>(made.get()), nullptr) << c[0];
        EXPECT_EQ(static_cast<GOVSelectOperator*>(made.get())->GetCode(), c[1]);
    }
    std::unique_ptr<GOVisitorBase> last(GOVRegistry::Create(2082));
    EXPECT_NE(dynamic_cast<GOVSelectLastAdded*>(last.get()), nullptr);
    GString name;
    last->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Select last added objects");
    GOVLayerStop();
    EXPECT_EQ(GOVRegistry::Create(2082), nullptr);
    // Default hooks are put in place after the layer has stopped, so that those in use here do not
    // carry over to later tests.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

TEST(GOVSelectTest, RangesMergeAndParse) {
    GPageSet pages;
    EXPECT_EQ(pages.Count(), 0);
    pages.AddRange(9, 7);  // reversed
    pages.AddPage(3);
    pages.AddRange(4, 5);  // touches 3
    pages.AddPage(6);      // joins both
    GTable<int32_t> starts, ends;
    // By now 7-9, 3-5 and 6 have become the one range 3-9, which holds seven pages.
    pages.GetRanges(starts, ends);
    ASSERT_EQ(starts.Count(), 1);
    EXPECT_EQ(starts[0], 3);
    EXPECT_EQ(ends[0], 9);
    EXPECT_EQ(pages.Count(), 7);
    pages.AddPage(20);
    // Next gives the first page of the set after the argument, across gaps too. With no later page
    // it returns the argument itself, as for 20.
    EXPECT_EQ(pages.Next(9), 20);
    EXPECT_EQ(pages.Next(4), 5);
    EXPECT_EQ(pages.Next(20), 20);
    // A successful parse replaces the old set, and blanks and tabs around the numbers are skipped.
    // The ranges are now 1-2 and 5, and GetRanges refills the same tables instead of appending to
    // them.
    EXPECT_TRUE(pages.Parse(GString(" 1-2,\t5 ")));
    pages.GetRanges(starts, ends);
    ASSERT_EQ(starts.Count(), 2);
    EXPECT_EQ(ends[0], 2);
    EXPECT_EQ(starts[1], 5);
    EXPECT_FALSE(pages.Parse(GString("1;2")));
    // The failed parse left the set as it was, still pages 1, 2 and 5.
    EXPECT_EQ(pages.Count(), 3);
    pages.SetEveryPage();
    // Adding a page to the set of every page changes nothing; the count stays at the largest
    // int32_t.
    pages.AddPage(100);
    EXPECT_EQ(pages.Count(), 2147483647);
    EXPECT_TRUE(pages.Contains(100));
    // Every page follows every page, up to the largest index.
    EXPECT_EQ(pages.Next(-1), 0);
    EXPECT_EQ(pages.Next(99), 100);
    // The largest index has no successor, so it is returned unchanged instead of overflowing.
    EXPECT_EQ(pages.Next(2147483647), 2147483647);
}

TEST(GOVSelectTest, AScopeHoldsItsKindAndACopyOfThePages) {
    GPageSet pages;
    pages.AddPage(2);
    GOVScope every(GOVScope::kEveryPage);
    EXPECT_EQ(every.GetKind(), 0);
    EXPECT_EQ(every.GetPages().Count(), 0);
    GOVScope some(GOVScope::kPageSet, pages);
    // Added after the scope was built; a scope that only referred to the set would now count 2.
    pages.AddPage(3);
    EXPECT_EQ(some.GetKind(), 1);
    EXPECT_EQ(some.GetPages().Count(), 1);
}
