/*
 * Checks how groups of report values collect what is added to them, show it as text, go into the
 * report document and come back through GrFactory. Groups filled through Add refer to the caller's
 * values, so the fixture keeps those in fHeld until the test ends; a clone or a group that was
 * read owns its values instead. The tests compare the text before and after a round trip, so a
 * change to writing, reading or formatting shows up in the same place. The last test gives the
 * reader malformed objects and separates those that yield an empty group from those that throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GrFactory.h"
#include "GrGroupAll.h"
#include "GrGroupEmpty.h"
#include "GrGroupInstances.h"
#include "GrGroupOne.h"
#include "GrGroupRange.h"
#include "GrReportTestSupport.h"
#include "GrValueBool.h"
#include "GrValueEmpty.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueString.h"
#include "GrValueTable.h"

namespace {

using grtest::U8;

class GrValueGroupTest : public grtest::ReportTest {
protected:
    // The preset "stale" shows whether ToText replaces its output: a group that only appended, or
    // left the string alone, would fail the tests that expect "".
    static std::string Text(const GrValueGroup& group) {
        GString out("stale");
        group.ToText(out);
        return U8(out);
    }
    // Numbers that live as long as the test, as the holders of real values do.
    const GrValue& Number(double x) {
        fHeld.emplace_back(new GrValueNumber(x));
        return *fHeld.back();
    }
    // The returned reference stays good until fHeld is cleared. The vector may grow meanwhile,
    // because it moves only the pointers and not the values.
    const GrValue& String(const char* text) {
        fHeld.emplace_back(new GrValueString(GString(text)));
        return *fHeld.back();
    }
    const GrValue& Numbers(std::initializer_list<double> numbers) {
        GrValueTable* table = new GrValueTable();
        for (double n : numbers) table->Append(GAutoPtr<GrValue>(new GrValueNumber(n)));
        fHeld.emplace_back(table);
        return *fHeld.back();
    }
    // The written object goes straight to the reader without being saved, so this covers the
    // dictionary form and not the file.
    GAutoPtr<GrValueGroup> RoundTrip(const GrValueGroup& group) const {
        return GrFactory::GetInstance().ReadGroup(group.Write(fDoc));
    }

    std::vector<std::unique_ptr<GrValue>> fHeld;
};

TEST_F(GrValueGroupTest, AllGroups) {
    GrGroupAll all;
    EXPECT_EQ(Text(all), "<MISSING VALUE!!>");
    // Each call of Number makes a new object, so the second 1 is recognised by its value and not
    // by its address; hence a count of 2 after three additions.
    for (double x : {1.0, 2.0, 1.0}) all.Add(Number(x), 0);
    EXPECT_EQ(Text(all), "1, 2");
    EXPECT_EQ(all.GetCount(), 2);

    GrGroupAll blankFirst;
    // Add takes a reference and leaves ownership with the caller. The test fetches the same object
    // back with GetAt(0) and gives it to fHeld, which later deletes it.
    blankFirst.Add(*new GrValueEmpty(), -1);
    fHeld.emplace_back(const_cast<GrValue*>(blankFirst.GetAt(0)));
    blankFirst.Add(String("b"), -1);
    // The empty value leaves no separator behind: the text is "b" and not ", b".
    EXPECT_EQ(Text(blankFirst), "b");

    GrGroupAll tables;
    // The group takes a table apart: {1, 2} followed by 3 gives three values, not two.
    tables.Add(Numbers({1, 2}), 3);
    tables.Add(Number(3), 3);
    EXPECT_EQ(tables.GetCount(), 3);
    EXPECT_EQ(Text(tables), "1, 2, 3");

    GAutoPtr<GrValueGroup> back = RoundTrip(tables);
    ASSERT_NE(dynamic_cast<GrGroupAll*>(back.Get()), nullptr);
    EXPECT_EQ(Text(*back), "1, 2, 3");
    GAutoPtr<GrValueGroup> copy = tables.Clone();
    // From here on the values that tables refers to are gone, so only the copy and the group that
    // was read may still be used.
    fHeld.clear();  // the clone owns its values
    EXPECT_EQ(Text(*copy), "1, 2, 3");
    // A read group given further values keeps its own and refers to the new.
    back->Add(Number(4), 0);
    EXPECT_EQ(Text(*back), "1, 2, 3, 4");
    EXPECT_EQ(Text(*back->NewEmpty()), "<MISSING VALUE!!>");
}

TEST_F(GrValueGroupTest, RangeGroups) {
    struct Case {
        std::vector<double> numbers;
        const char* text;
    };
    // {3, 1, 2} has 1 as its lowest and 3 as its highest value. Equal ends are shown once, so {2,
    // 2} gives "2". A group without values gives "" here, not the missing-value text of
    // GrGroupAll, and 0.5 added last still moves the lower end.
    const std::vector<Case> cases = {{{3, 1, 2}, "1...3"}, {{2, 2}, "2"}, {{5}, "5"}, {{}, ""}, {{1, 2, 3, 0.5}, "0.5...3"}};
    for (const Case& c : cases) {
        GrGroupRange range;
        for (double x : c.numbers) range.Add(Number(x), 0);
        EXPECT_EQ(Text(range), c.text);
        EXPECT_EQ(Text(*RoundTrip(range)), c.text);
        EXPECT_EQ(Text(*range.Clone()), c.text);
    }
    // Kinds without order: the last value added, "...", the first.
    GrGroupRange rects;
    // With unordered kinds the newest rectangle becomes the lowest value, so GetLowest returns
    // just the object allocated on the line before and fHeld can take it over. Fetching it later
    // would miss the middle rectangle, which the third Add replaces.
    rects.Add(*new GrValueRect(GRectBase<double>(0, 0, 1, 1)), 0);
    fHeld.emplace_back(const_cast<GrValue*>(rects.GetLowest()));
    rects.Add(*new GrValueRect(GRectBase<double>(0, 0, 2, 2)), 0);
    fHeld.emplace_back(const_cast<GrValue*>(rects.GetLowest()));
    rects.Add(*new GrValueRect(GRectBase<double>(0, 0, 3, 3)), 0);
    fHeld.emplace_back(const_cast<GrValue*>(rects.GetLowest()));
    EXPECT_EQ(Text(rects), "(0, 0, 3, 3)...(0, 0, 1, 1)");
    // A read group whose owned lowest value is replaced lets it go.
    GAutoPtr<GrValueGroup> read = RoundTrip(rects);
    // The group owned the (0, 0, 3, 3) it had read. The new rectangle belongs to the caller, so
    // fHeld must take it; the highest value, (0, 0, 1, 1), stays with the group.
    read->Add(*new GrValueRect(GRectBase<double>(0, 0, 4, 4)), 0);
    fHeld.emplace_back(const_cast<GrValue*>(static_cast<GrGroupRange&>(*read).GetLowest()));
    EXPECT_EQ(Text(*read), "(0, 0, 4, 4)...(0, 0, 1, 1)");
}

TEST_F(GrValueGroupTest, OneGroups) {
    GrGroupOne one;
    EXPECT_EQ(Text(one), "<MISSING VALUE!!>");
    EXPECT_TRUE(one.CanAdd(String("A"), 0));
    one.Add(String("A"), 0);
    // Another "A" object on another page is accepted because the values are equal; "B" is refused
    // whatever the page.
    EXPECT_TRUE(one.CanAdd(String("A"), 1));
    EXPECT_FALSE(one.CanAdd(String("B"), 1));
    EXPECT_EQ(Text(one), "A");
    // Tables are kept whole.
    GrGroupOne table;
    table.Add(Numbers({1, 2}), 0);
    EXPECT_EQ(Text(table), "1, 2");
    EXPECT_EQ(Text(*RoundTrip(table)), "1, 2");
    // A group that never got a value can be written too, and reads back with a null value instead
    // of throwing.
    GAutoPtr<GrValueGroup> empty = RoundTrip(GrGroupOne());
    EXPECT_EQ(static_cast<GrGroupOne&>(*empty).GetValue(), nullptr);
}

TEST_F(GrValueGroupTest, InstanceGroups) {
    // The pages are zero-based with -1 for off the page, while both texts count from 1. In the
    // written range 0 stands for off the page, so {-1, 6} is stored as "0,7" but shown as "page
    // 7".
    struct Case {
        const char* name;
        std::vector<int32_t> pages;
        const char* text;
        const char* range;
        int32_t pageClass;
    };
    std::vector<int32_t> twelve;
    // The indexes 0, 2, ... 22 become the pages 1, 3, ... 23, twelve ranges that cannot be joined.
    // The shown text shortens them to "1...23", whereas the written range keeps the full list.
    for (int32_t i = 0; i <= 22; i += 2) twelve.push_back(i);
    const std::vector<Case> cases = {
        {"four on pages", {0, 1, 2, 4}, "(4x on pages 1-3,5)", "1-3,5", GrGroupInstances::kSeveralPages},
        {"twelve ranges", twelve, "(12x on pages 1...23)", "1,3,5,7,9,11,13,15,17,19,21,23", GrGroupInstances::kSeveralPages},
        {"one off page", {-1}, "", "0", GrGroupInstances::kOffPageOnly},
        {"two off page", {-1, -1}, "(2x)", "0", GrGroupInstances::kOffPageOnly},
        {"off page and page 7", {-1, 6}, "(2x on page 7)", "0,7", GrGroupInstances::kOffPageAndOnePage},
        {"one page twice", {3, 3}, "(2x on page 4)", "4", GrGroupInstances::kOnePage},
        {"off page and pages", {-1, 0, 1}, "(3x on pages 1-2)", "0-2", GrGroupInstances::kOffPageAndSeveralPages},
        {"none", {}, "", "", GrGroupInstances::kNoPages},
    };
    for (const Case& c : cases) {
        GrGroupInstances group;
        // The same value is added each time, since this group counts occurrences and does not drop
        // duplicates.
        for (int32_t page : c.pages) group.Add(Number(1), page);
        EXPECT_EQ(Text(group), c.text) << c.name;
        const GADict written(group.Write(fDoc));
        GANumber occurrences;
        written.GetNumber(occurrences, GName("Occurrences"));
        EXPECT_EQ(occurrences.GetLong(), static_cast<int32_t>(c.pages.size())) << c.name;
        GAString range;
        written.GetString(range, GName("Range"));
        GString rangeText;
        range.GetText(rangeText);
        EXPECT_EQ(U8(rangeText), c.range) << c.name;
        GAutoPtr<GrValueGroup> back = GrFactory::GetInstance().ReadGroup(written);
        EXPECT_EQ(Text(*back), c.text) << c.name;
        GRangeSet pages;
        int32_t count = 0;
        // The count has to be stored beside the range, because the range alone loses it: {3, 3}
        // gives the single page "4" but two occurrences.
        static_cast<GrGroupInstances&>(*back).GetOccurrences(pages, count);
        EXPECT_EQ(count, static_cast<int32_t>(c.pages.size())) << c.name;
        EXPECT_EQ(GrGroupInstances::ClassifyPages(pages), c.pageClass) << c.name;
    }
    // A table counts once per element.
    GrGroupInstances tables;
    tables.Add(Numbers({1, 2, 3}), 1);
    EXPECT_EQ(Text(tables), "(3x on page 2)");
    GRangeSet without;
    // A range that begins at 0 is shortened and not dropped, so "0-3,7" becomes "1-3,7". The
    // second call reuses the same output set and expects none of the first result in it.
    GrGroupInstances::PagesWithoutZero(GRangeSet("0-3,7"), without);
    GString text;
    without.Format(text, 0, GString(","), GString("-"));
    EXPECT_EQ(U8(text), "1-3,7");
    GrGroupInstances::PagesWithoutZero(GRangeSet("2,4"), without);
    without.Format(text, 0, GString(","), GString("-"));
    EXPECT_EQ(U8(text), "2,4");
}

TEST_F(GrValueGroupTest, TheGroupReader) {
    GADict emptyType(fDoc, kGADirect);
    emptyType.Put(GName("Type"), GAName(fDoc, GBuffer("GroupEmpty"), kGADirect));
    GADict unknown(fDoc, kGADirect);
    unknown.Put(GName("Type"), GAName(fDoc, GBuffer("GroupSome"), kGADirect));
    // A null object, a number, the type GroupEmpty, an unknown type and a dictionary without a
    // type each give an empty group and no exception. The casts give the list one element type,
    // which the loop needs to deduce it.
    for (const GAObject& object : {GAObject(), static_cast<GAObject>(GANumber(fDoc, 2, kGADirect)),
                                   static_cast<GAObject>(emptyType), static_cast<GAObject>(unknown),
                                   static_cast<GAObject>(GADict(fDoc, kGADirect))}) {
        GAutoPtr<GrValueGroup> group = GrFactory::GetInstance().ReadGroup(object);
        EXPECT_NE(dynamic_cast<GrGroupEmpty*>(group.Get()), nullptr);
        EXPECT_EQ(Text(*group), "");
        EXPECT_FALSE(group->CanAdd(Number(1), 0));
    }
    // Once the type is known, a missing entry is an error: GroupInstances without its Range and
    // GroupAll without its Values both throw.
    GADict noRange(fDoc, kGADirect);
    noRange.Put(GName("Type"), GAName(fDoc, GBuffer("GroupInstances"), kGADirect));
    noRange.Put(GName("Occurrences"), GANumber(fDoc, 2, kGADirect));
    GADict noValues(fDoc, kGADirect);
    noValues.Put(GName("Type"), GAName(fDoc, GBuffer("GroupAll"), kGADirect));
    for (const GADict& dict : {noRange, noValues})
        EXPECT_THROW(GrFactory::GetInstance().ReadGroup(dict), GAExWrongObjectType);

    // A group whose value is the group's own dictionary ends in the
    // wrong-type exception.
    GADict cyclic(fDoc, kGAIndirect);
    cyclic.Put(GName("Type"), GAName(fDoc, GBuffer("GroupOne"), kGADirect));
    // The loop runs through this table, whose Values array holds the table itself; the group only
    // points to it as its Value. A reader that followed it without a limit would never finish.
    GADict table(fDoc, kGAIndirect);
    table.Put(GName("Type"), GAName(fDoc, GBuffer("Table"), kGADirect));
    GAArray values(fDoc, kGADirect);
    values.Append(table);
    table.Put(GName("Values"), values);
    cyclic.Put(GName("Value"), table);
    EXPECT_THROW(GrFactory::GetInstance().ReadGroup(cyclic), GAExWrongObjectType);
}

}  // namespace
