// The separation order of a document: exact equality, definitions keyed
// ignoring case, the merge that keeps the current order, and the sort of
// colour lists into document order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ColorList.h"
#include "Separation.h"
#include "SeparationInfo.h"

using namespace KvelDoc;

namespace separation_info_test {

using KvelSys::Core::uni16string;
using List = KvelColor::ColorList<KvelColor::ColorPolicy>;

// Puts the ink in the process-wide registry and returns it. The registry outlives a test, so names
// stay known to later ones. The CMYK values are filler: the tests here compare names, addresses
// and list values.
const KvelColor::Separation& Registered(const char16_t* name) {
    KvelColor::Representation representation;
    representation.SetCmykPercent(10, 20, 30, 0);
    return *KvelColor::SeparationManager::Instance().GetOrAdd(name, name, -1, 0, representation);
}

// Builds an order in which all entries share one angle. It adds no definitions and does not
// register the names.
SeparationInfo Order(const std::vector<const char16_t*>& names, double angle = SeparationInfo::kDefaultAngle) {
    SeparationInfo info;
    for (const char16_t* name : names) info.Append(SeparationInfo::Entry(name, angle));
    return info;
}

std::vector<uni16string> Names(const SeparationInfo& info) {
    std::vector<uni16string> names;
    for (auto entry = info.Begin(); entry != info.End(); ++entry) names.push_back(entry->fName);
    return names;
}

// GetSeparation throws on an entry without a separation, so this must not be used on the list that
// holds a null one.
std::vector<uni16string> Names(const List& list) {
    std::vector<uni16string> names;
    for (const auto& entry : list) names.push_back(entry.GetSeparation().GetName());
    return names;
}

// Turns the literals into strings, because comparing the char16_t pointers themselves would
// compare addresses and not text.
std::vector<uni16string> U(const std::vector<const char16_t*>& names) { return {names.begin(), names.end()}; }

TEST(SeparationInfo, EqualityComparesNamesExactlyAndIgnoresAnglesAndDefinitions) {
    // The two orders differ in the case of one letter. The next pair has a common start and
    // differs in length.
    EXPECT_FALSE(Order({u"Cyan", u"Spot 1"}) == Order({u"Cyan", u"spot 1"}));
    EXPECT_FALSE(Order({u"Cyan"}) == Order({u"Cyan", u"Spot 1"}));
    SeparationInfo a = Order({u"Cyan", u"Spot 1"}, 0.1);
    SeparationInfo b = Order({u"Cyan", u"Spot 1"}, 0.2);
    // Only b gets a definition, and its angles differ from those of a as well. Equality must see
    // neither, and Merge relies on that when it decides whether there is anything to do.
    b.SetDefinition(u"Spot 1", KvelColor::Representation(), kInkOpaque);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(SeparationInfo() == SeparationInfo());
}

TEST(SeparationInfo, DefinitionsAreFoundIgnoringCaseUnderTheirFirstSpelling) {
    SeparationInfo info;
    KvelColor::Representation red;
    red.SetRgb255(255, 0, 0);
    info.SetDefinition(u"Spot 1", red, kInkOpaque);

    uni16string stored;
    KvelColor::Representation representation;
    // Starts as a type other than the one stored, so the check below shows that the lookup really
    // wrote it.
    InkType type = kInkStandard;
    ASSERT_TRUE(info.GetDefinition(u"SPOT 1", stored, representation, type));
    EXPECT_EQ(stored, u"Spot 1");
    // The definition comes back as it was given: an RGB colour does not gain a CMYK one on the
    // way.
    EXPECT_TRUE(representation.HasRgb() && !representation.HasCmyk());
    EXPECT_EQ(representation.GetRgb(), red.GetRgb());
    EXPECT_EQ(type, kInkOpaque);

    // A missing name leaves the outputs untouched.
    uni16string untouched = u"before";
    // A fresh value that no definition here uses, so any write on a failed lookup would show.
    InkType untouchedType = kInkVarnish;
    EXPECT_FALSE(info.GetDefinition(u"Spot 2", untouched, representation, untouchedType));
    EXPECT_EQ(untouched, u"before");
    EXPECT_EQ(untouchedType, kInkVarnish);
}

TEST(SeparationInfo, SettingThroughAnotherSpellingKeepsTheKey) {
    SeparationInfo info;
    KvelColor::Representation first, second;
    first.SetCmykPercent(100, 0, 0, 0);
    second.SetCmykPercent(0, 100, 0, 0);
    info.SetDefinition(u"Spot 1", first, kInkStandard);
    // Replaces the colour and the type of the existing definition. The key keeps its first
    // spelling, so there is still one definition, found under "Spot 1".
    info.SetDefinition(u"spot 1", second, kInkVarnish);
    uni16string stored;
    KvelColor::Representation representation;
    InkType type = kInkStandard;
    ASSERT_TRUE(info.GetDefinition(u"Spot 1", stored, representation, type));
    EXPECT_EQ(stored, u"Spot 1");
    EXPECT_EQ(representation.GetCmyk(), second.GetCmyk());
    EXPECT_EQ(type, kInkVarnish);
}

TEST(SeparationInfo, CopiesAreDeepAndSelfAssignmentChangesNothing) {
    SeparationInfo original = Order({u"Cyan", u"Magenta"});
    SeparationInfo copy(original);
    // Appending to the copy must not reach the original, which a shared entry list would allow.
    copy.Append(SeparationInfo::Entry(u"Yellow"));
    EXPECT_EQ(Names(original), U({u"Cyan", u"Magenta"}));
    SeparationInfo assigned;
    assigned = original;
    // Writes through the iterator, changing an entry in place. This catches an assignment that
    // shares entries even if appending would separate them.
    assigned.Begin()->fName = u"Black";
    EXPECT_EQ(Names(original), U({u"Cyan", u"Magenta"}));
    SeparationInfo& alias = original;
    // Source and target are one object here. An assignment that emptied its target before copying
    // would lose both names.
    original = alias;
    EXPECT_EQ(Names(original), U({u"Cyan", u"Magenta"}));
}

TEST(SeparationInfo, MergeOfTheSameNamesIsAnExactCopyOfCurrent) {
    SeparationInfo current = Order({u"Cyan", u"Spot 1"}, 0.25);
    KvelColor::Representation green;
    green.SetRgb255(0, 255, 0);
    current.SetDefinition(u"Spot 1", green, kInkTechnical);
    // Equal in names, different in angle and definitions. Since equality ignores those two, the
    // merge takes current whole and drops everything incoming has to offer.
    SeparationInfo incoming = Order({u"Cyan", u"Spot 1"}, 1.5);
    incoming.SetDefinition(u"Spot 2", green, kInkWhite);

    SeparationInfo merged = SeparationInfo::Merge(current, incoming);
    EXPECT_EQ(Names(merged), U({u"Cyan", u"Spot 1"}));
    // 0.25 comes from current; 1.5 would mean that the incoming entries were used.
    for (auto entry = merged.Begin(); entry != merged.End(); ++entry) EXPECT_EQ(entry->fAngle, 0.25);
    uni16string stored;
    KvelColor::Representation representation;
    InkType type = kInkStandard;
    EXPECT_TRUE(merged.GetDefinition(u"Spot 1", stored, representation, type));
    EXPECT_EQ(type, kInkTechnical);
    // The definition of "Spot 2" exists in incoming alone and is not carried over when the names
    // agree.
    EXPECT_FALSE(merged.GetDefinition(u"Spot 2", stored, representation, type));
    // The same object, and an empty incoming order, give copies too.
    EXPECT_EQ(Names(SeparationInfo::Merge(current, current)), U({u"Cyan", u"Spot 1"}));
    EXPECT_EQ(Names(SeparationInfo::Merge(current, SeparationInfo())), U({u"Cyan", u"Spot 1"}));
}

TEST(SeparationInfo, MergePlacesNewNamesBeforeTheNextKnownOneOrAtTheEnd) {
    struct Case {
        std::vector<const char16_t*> current, incoming, merged;
    };
    // A new name goes directly before the next incoming name that current knows, or at the end if
    // none follows. In the second row X precedes B and gives A, X, B, C; Y has no known name after
    // it and ends the list. In the fourth, X goes before B and Y before A, while A stays ahead of
    // B although incoming has them the other way round.
    const Case cases[] = {
        {{u"Cyan", u"Magenta"}, {u"Spot A", u"Spot B"}, {u"Cyan", u"Magenta", u"Spot A", u"Spot B"}},
        {{u"A", u"B", u"C"}, {u"X", u"B", u"Y"}, {u"A", u"X", u"B", u"C", u"Y"}},
        {{}, {u"X", u"Y"}, {u"X", u"Y"}},
        {{u"A", u"B"}, {u"X", u"B", u"Y", u"A"}, {u"Y", u"A", u"X", u"B"}},
        // Case matters: b is a new name.
        {{u"A", u"B"}, {u"b"}, {u"A", u"B", u"b"}},
    };
    for (const Case& c : cases) {
        SeparationInfo current = Order(c.current);
        SeparationInfo incoming = Order(c.incoming);
        SeparationInfo merged = SeparationInfo::Merge(current, incoming);
        EXPECT_EQ(Names(merged), U(c.merged));
        EXPECT_EQ(Names(current), U(c.current)) << "the arguments stay as they were";
        EXPECT_EQ(Names(incoming), U(c.incoming));
    }
    // New entries keep their incoming angle.
    SeparationInfo incoming;
    // X is new and brings its 0.5. B is known, so its incoming 0.75 is ignored and the merged
    // entry keeps 0.1 from current.
    incoming.Append(SeparationInfo::Entry(u"X", 0.5));
    incoming.Append(SeparationInfo::Entry(u"B", 0.75));
    SeparationInfo merged = SeparationInfo::Merge(Order({u"A", u"B"}, 0.1), incoming);
    // Fatal on purpose: the lines below index entries 1 and 2, which must exist.
    ASSERT_EQ(Names(merged), U({u"A", u"X", u"B"}));
    EXPECT_EQ(merged.Begin()[1].fAngle, 0.5);
    EXPECT_EQ(merged.Begin()[2].fAngle, 0.1);
}

TEST(SeparationInfo, FindComparesTheRegisteredNameExactly) {
    // Find goes through the registry, so the ink has to be registered before its entry can be
    // found.
    Registered(u"Spot 1");
    SeparationInfo info = Order({u"Magenta", u"black", u"Spot 1", u"Not Registered"});
    // The entry is spelled "black" but stands for the registered ink "Black", and it is that ink's
    // name which is compared. So "Black" finds position 1, while "black", the entry's own
    // spelling, finds nothing.
    EXPECT_EQ(info.Find(u"Black") - info.Begin(), 1);
    EXPECT_EQ(info.Find(u"black"), info.End());
    EXPECT_EQ(info.Find(u"Spot 1") - info.Begin(), 2);
    // The entry is there, but no registered ink stands behind it, so there is no name to compare
    // and the result is End.
    EXPECT_EQ(info.Find(u"Not Registered"), info.End());
    EXPECT_EQ(info.Find(u"Cyan"), info.End());
}

TEST(SeparationInfo, InsertPutsTheEntryBeforeThePosition) {
    SeparationInfo info = Order({u"A", u"C"});
    // Returns the position of the new entry. Positions are taken afresh for each insertion instead
    // of being reused, since an insertion may move the entries.
    auto made = info.Insert(info.Begin() + 1, SeparationInfo::Entry(u"B", 0.3));
    EXPECT_EQ(made->fName, u"B");
    EXPECT_EQ(made->fAngle, 0.3);
    // End is a valid position and makes the insertion an append.
    info.Insert(info.End(), SeparationInfo::Entry(u"D"));
    EXPECT_EQ(Names(info), U({u"A", u"B", u"C", u"D"}));
    EXPECT_EQ(info.GetCount(), 4u);
}

TEST(SeparationInfo, AColourListGivesItsNamesAtFortyFiveDegrees) {
    List list;
    // The amounts 0.5 and 0.25 have no place in an order; just the names and their sequence are
    // taken over.
    list.GetEntries().emplace_back(0.5f, &Registered(u"Spot 2"));
    list.GetEntries().emplace_back(0.25f, &Registered(u"Cyan"));
    SeparationInfo info(list);
    EXPECT_EQ(Names(info), U({u"Spot 2", u"Cyan"}));
    for (auto entry = info.Begin(); entry != info.End(); ++entry)
        EXPECT_EQ(entry->fAngle, 0.7853981633974483);
}

TEST(SeparationInfo, AListEntryWithoutASeparationIsRefused) {
    List list;
    list.GetEntries().emplace_back(0.5f, &Registered(u"Cyan"));
    // The null entry comes second, so a valid one is handled first and the refusal has to come
    // from reaching this one.
    list.GetEntries().emplace_back(0.5f, nullptr);
    const std::string message = "<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.";
    try {
        SeparationInfo info(list);
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
    // Sorting needs the separation of an entry to rank it, so it refuses the same list with the
    // same message.
    SeparationInfo order = Order({u"Cyan"});
    try {
        order.SortColorList(list);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

TEST(SeparationInfo, SortingPutsKnownInksInDocumentOrderAndKeepsTheRest) {
    const KvelColor::Separation& spot1 = Registered(u"Spot 1");
    const KvelColor::Separation& spot2 = Registered(u"Spot 2");
    const KvelColor::Separation& cyan = Registered(u"Cyan");
    List list;
    list.GetEntries().emplace_back(0.2f, &spot2);
    list.GetEntries().emplace_back(0.3f, &cyan);
    list.GetEntries().emplace_back(0.1f, &spot1);
    // Cyan and Spot 1 are in the order and take ranks 0 and 1. Spot 2 is not, and goes behind
    // them.
    Order({u"Cyan", u"Spot 1"}).SortColorList(list);
    EXPECT_EQ(Names(list), U({u"Cyan", u"Spot 1", u"Spot 2"}));
    EXPECT_EQ(list.GetEntries()[0].value, 0.3f) << "values travel with their entries";

    // Nothing known: the stable sort keeps the list as it is.
    List unsorted;
    // Spot 2 appears twice, which shows that equal entries are kept and not merged.
    for (const KvelColor::Separation* s : {&spot2, &cyan, &spot1, &spot2})
        unsorted.GetEntries().emplace_back(0.0f, s);
    SeparationInfo().SortColorList(unsorted);
    EXPECT_EQ(Names(unsorted), U({u"Spot 2", u"Cyan", u"Spot 1", u"Spot 2"}));
    // Spot 1 moves from third place to the front. The other three rank alike and keep their
    // sequence Spot 2, Cyan, Spot 2.
    Order({u"Spot 1"}).SortColorList(unsorted);
    EXPECT_EQ(Names(unsorted), U({u"Spot 1", u"Spot 2", u"Cyan", u"Spot 2"}));
}

// A seeded oracle: the sort agrees with a plain insertion of the entries by
// rank, for random lists and orders.
TEST(SeparationInfo, SortingAgreesWithARankOracle) {
    std::vector<const KvelColor::Separation*> inks;
    const char16_t* names[] = {u"Cyan", u"Magenta", u"Yellow", u"Black", u"Spot 1", u"Spot 2", u"Spot 3"};
    for (const char16_t* name : names) inks.push_back(&Registered(name));
    // A fixed seed repeats the same 200 rounds in each run, so a failure can be reproduced.
    uint32_t seed = 295;
    auto next = [&seed](uint32_t bound) {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits. The
        // low bits of such a generator repeat quickly, so the result is taken from the bits above
        // the lowest eight.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    for (int round = 0; round < 200; ++round) {
        SeparationInfo order;
        std::vector<const KvelColor::Separation*> ordered;
        for (const auto* ink : inks)
            if (next(2)) {
                // About half of the inks enter the order, in the sequence of the names array. The
                // rest are unknown to the sort.
                order.Append(SeparationInfo::Entry(ink->GetName()));
                ordered.push_back(ink);
            }
        List list;
        // Gives 0 to 11 entries, so empty lists are covered, and the longer ones must repeat some
        // of the seven inks.
        const uint32_t length = next(12);
        for (uint32_t i = 0; i < length; ++i)
            list.GetEntries().emplace_back(static_cast<float>(i), inks[next(static_cast<uint32_t>(inks.size()))]);
        // Builds the expected list without sorting: for each ink of the order, its entries as the
        // list has them, then the entries of unknown inks. The values are the original positions,
        // so they tell repeated inks apart and reveal a sort that is not stable.
        List expected;
        for (const auto* ink : ordered)
            for (const auto& entry : list)
                if (entry.separation == ink) expected.GetEntries().push_back(entry);
        for (const auto& entry : list)
            if (std::find(ordered.begin(), ordered.end(), entry.separation) == ordered.end())
                expected.GetEntries().push_back(entry);
        order.SortColorList(list);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(list.GetEntries().size(), expected.GetEntries().size());
        for (size_t i = 0; i < list.GetEntries().size(); ++i) {
            EXPECT_EQ(list.GetEntries()[i].separation, expected.GetEntries()[i].separation);
            EXPECT_EQ(list.GetEntries()[i].value, expected.GetEntries()[i].value);
        }
    }
}

}  // namespace separation_info_test
