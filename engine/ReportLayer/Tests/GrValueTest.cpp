/*
 * Checks the report values of the GrValue family: how they compare, order, hash and clone, and how
 * they survive being written to document objects and read back. The usual path runs from a value
 * or a hand-made dictionary through GrFactory, by way of the fixture's helpers, to the kind and
 * content that return. Dictionaries of a wrong shape show where the reader falls back to an empty
 * or default value and where it throws GAExWrongObjectType. Two pieces of engine state reach
 * beyond a single value: the tolerance, widened for one block, and the string table language,
 * which stays as last set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOObjectFactory.h"
#include "GStringTable.h"
#include "GrFactory.h"
#include "GrReportTestSupport.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueComparator.h"
#include "GrValueEmpty.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueRect.h"
#include "GrValueReportItemString.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "GrValueViewingMode.h"
#include "GrValueWithUnit.h"
#include "OvTestSupport.h"

namespace {

using grtest::ExpectedHash;
using grtest::U8;

// The helpers make direct objects in fDoc unless told otherwise. Read and RoundTrip hand back an
// owning pointer, so a reference taken from the result holds only as long as that pointer lives.
class GrValueTest : public grtest::ReportTest {
protected:
    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double value) const { return GANumber(fDoc, value, kGADirect); }
    // Pass kGAIndirect where a dictionary has to refer to itself or be held in several places; the
    // cycle and sharing test depends on that.
    GADict TypedDict(const char* type, int32_t mode = kGADirect) const {
        GADict dict(fDoc, mode);
        dict.Put(GName("Type"), Name(type));
        return dict;
    }
    // Callers dereference the result at once. That rests on ReadValue answering with a kEmpty
    // value, not null, for objects it cannot interpret, which the first test checks.
    static GAutoPtr<GrValue> Read(const GAObject& object) { return GrFactory::GetInstance().ReadValue(object); }
    GAutoPtr<GrValue> RoundTrip(const GrValue& value) const { return Read(value.Write(fDoc)); }
    // The table takes its numbers through owning pointers and is itself handed to the caller as a
    // plain GrValue, so a test can treat it like other values.
    static GAutoPtr<GrValue> Table(std::initializer_list<double> numbers) {
        GrValueTable* table = new GrValueTable();
        for (double n : numbers) table->Append(GAutoPtr<GrValue>(new GrValueNumber(n)));
        return GAutoPtr<GrValue>(table);
    }
};

// An object that describes no value must still give a value, of kind kEmpty. That holds for a
// wrong or absent Type, for a bare array and for the null object.
TEST_F(GrValueTest, TheReaderGivesEmptyForWhatIsNoValue) {
    GADict noName(fDoc, kGADirect);
    noName.Put(GName("Type"), Num(3));
    const std::vector<std::pair<const char*, GAObject>> cases = {
        {"unknown type", TypedDict("Foo")},
        {"type of a plain kind", TypedDict("Number")},
        {"type that is no name", noName},
        {"no type", GADict(fDoc, kGADirect)},
        {"array", GAArray(fDoc, kGADirect)},
        {"null", GAObject()},
    };
    // The null check is an ASSERT because the next line dereferences the pointer.
    for (const auto& c : cases) {
        GAutoPtr<GrValue> value = Read(c.second);
        ASSERT_NE(value.Get(), nullptr) << c.first;
        EXPECT_EQ(value->GetKind(), GrValue::kEmpty) << c.first;
    }
    // ReadValueFromDict, unlike ReadValue, answers null when the type names no dictionary value.
    // "String" counts as such a type here, because strings are stored as plain objects and not as
    // typed dictionaries.
    EXPECT_EQ(GrFactory::GetInstance().ReadValueFromDict(TypedDict("Foo")).Get(), nullptr);
    EXPECT_EQ(GrFactory::GetInstance().ReadValueFromDict(TypedDict("String")).Get(), nullptr);
}

// Plain document objects need no Type entry, since their own object type picks the kind. A name
// becomes a byte buffer while a string becomes a text value.
TEST_F(GrValueTest, PlainObjectsReadAsTheirKinds) {
    EXPECT_EQ(Read(Num(2.5))->GetKind(), GrValue::kNumber);
    EXPECT_EQ(Read(GABool(fDoc, true, kGADirect))->GetKind(), GrValue::kBool);
    GAutoPtr<GrValue> buffer = Read(Name("Ink"));
    // The kind is asserted before the static_cast, which does no check of its own.
    ASSERT_EQ(buffer->GetKind(), GrValue::kBuffer);
    EXPECT_TRUE(static_cast<GrValueBuffer&>(*buffer).GetBytes() == GBuffer("Ink"));
    GAutoPtr<GrValue> text = Read(GAString(fDoc, GString("abc"), kGADirect));
    ASSERT_EQ(text->GetKind(), GrValue::kString);
    EXPECT_EQ(U8(static_cast<GrValueString&>(*text).GetText()), "abc");
}

TEST_F(GrValueTest, NumbersCompareExactlyAndBoolsThroughTheTolerance) {
    // In doubles 0.1 + 0.2 gives 0.30000000000000004, so an exact comparison keeps it apart from
    // 0.3.
    EXPECT_FALSE(GrValueNumber(0.1 + 0.2).IsEqual(GrValueNumber(0.3)));
    EXPECT_TRUE(GrValueNumber(0.3).IsEqual(GrValueNumber(0.3)));
    // Values of different kinds are unequal even where their contents would convert to each other,
    // as 1 and true do.
    EXPECT_FALSE(GrValueNumber(1).IsEqual(GrValueBool(true)));
    EXPECT_TRUE(GrValueBool(true).IsEqual(GrValueBool(true)));
    EXPECT_FALSE(GrValueBool(true).IsEqual(GrValueBool(false)));
    {
        // With a tolerance of 1 the two truth values are within it.
        GEngineToleranceScope wide(GEngineTolerance{1.0, false});
        EXPECT_TRUE(GrValueBool(true).IsEqual(GrValueBool(false)));
    }
    EXPECT_TRUE(GrValueBool(false).IsLess(GrValueBool(true)));
    EXPECT_TRUE(GrValueNumber(1).IsLess(GrValueNumber(2)));
    // Between kinds the lower kind code orders first.
    EXPECT_TRUE(GrValueNumber(5).IsLess(GrValueString(GString("a"))));
    // The reverse of the pair above must be false, or the order between kinds would contradict
    // itself.
    EXPECT_FALSE(GrValueString(GString("a")).IsLess(GrValueNumber(5)));
}

// Fixes the exact hash codes, not just their consistency. Values made of several doubles combine
// the hashes of their parts with exclusive or.
TEST_F(GrValueTest, HashesFollowTheDoubleHash) {
    const GRectBase<double> box(1.5, -2, 612, 792);
    const int32_t boxHash = ExpectedHash(1.5) ^ ExpectedHash(-2) ^ ExpectedHash(612) ^ ExpectedHash(792);
    // The makers return raw pointers that the loop below takes over. std::function is needed
    // because some of the lambdas capture the box.
    struct Case {
        const char* name;
        std::function<GrValue*()> make;
        int32_t expected;
    };
    // A with-unit value complements the hash of its inner value, and with no inner value it
    // complements 0, giving -1. The buffer case spells out a rolling hash that starts at 2 and
    // takes one byte per step: 2 becomes (2 << 4) ^ 97 = 65, then 65 becomes (65 << 4) ^ 98 =
    // 1138. The shifts by 28 bring the top bits round again and add 0 for numbers this small.
    const std::vector<Case> cases = {
        {"number 0", [] { return new GrValueNumber(0); }, 0},
        {"number 0.3", [] { return new GrValueNumber(0.3); }, ExpectedHash(0.3)},
        {"number -7", [] { return new GrValueNumber(-7); }, ExpectedHash(-7)},
        {"rect zero", [] { return new GrValueRect(); }, 0},
        {"rect", [box] { return new GrValueRect(box); }, boxHash},
        {"objinfo", [box] { return new GrValueObjectInfo(box); }, boxHash},
        {"size", [] { return new GrValueSize(210.0, 297.0); }, ExpectedHash(210) ^ ExpectedHash(297)},
        {"bool", [] { return new GrValueBool(true); }, 1},
        {"comparator", [] { return new GrValueComparator(5); }, 5},
        {"stringid", [] { return new GrValueStringID(5201014); }, 5201014},
        {"empty", [] { return new GrValueEmpty(); }, 0},
        {"report item", [] { return new GrValueReportItemString(); }, 0},
        {"with unit", [] { return new GrValueWithUnit(true, new GrValueNumber(72)); }, ~ExpectedHash(72)},
        {"with unit, none", [] { return new GrValueWithUnit(); }, ~0},
        {"buffer", [] { return new GrValueBuffer(GBuffer("ab")); },
         static_cast<int32_t>((((2u >> 28) ^ (2u << 4) ^ 'a') >> 28) ^ (((2u >> 28) ^ (2u << 4) ^ 'a') << 4) ^ 'b')},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GrValue> value(c.make());
        EXPECT_EQ(value->Hash(), c.expected) << c.name;
        // A clone must be equal to its source and share its hash; a field forgotten in Clone would
        // tend to show here.
        GAutoPtr<GrValue> copy = value->Clone();
        EXPECT_EQ(copy->Hash(), c.expected) << c.name;
        EXPECT_TRUE(copy->IsEqual(*value)) << c.name;
    }
}

// Equality looks at the order of the entries, but exclusive or does not, so {1, 2} and {2, 1} are
// unequal and still share a hash. Equal hashes therefore do not prove equal tables.
TEST_F(GrValueTest, TablesCompareInOrderAndHashInAnyOrder) {
    GAutoPtr<GrValue> a = Table({1, 2});
    GAutoPtr<GrValue> b = Table({1, 2});
    GAutoPtr<GrValue> reversed = Table({2, 1});
    EXPECT_TRUE(a->IsEqual(*b));
    EXPECT_FALSE(a->IsEqual(*reversed));
    EXPECT_EQ(a->Hash(), reversed->Hash());
    EXPECT_EQ(a->Hash(), ExpectedHash(1) ^ ExpectedHash(2));
    EXPECT_EQ(GrValueTable().Hash(), 0);
    // A table that is a mere prefix of another is not equal to it.
    EXPECT_FALSE(a->IsEqual(*Table({1, 2, 3})));

    GAutoPtr<GrValue> back = RoundTrip(*a);
    EXPECT_TRUE(back->IsEqual(*a));
}

// This kind has no content to compare, so two instances are equal, while another kind, even the
// empty one, is not.
TEST_F(GrValueTest, ReportItemStringsAreAllEqual) {
    EXPECT_TRUE(GrValueReportItemString().IsEqual(GrValueReportItemString()));
    EXPECT_FALSE(GrValueReportItemString().IsEqual(GrValueEmpty()));
    // The value is written as an indirect object, so the read below also checks that the reader
    // recognises the type behind a reference.
    const GAObject written = GrValueReportItemString().Write(fDoc);
    EXPECT_TRUE(written.IsIndirect());
    EXPECT_EQ(Read(written)->GetKind(), GrValue::kReportItemString);
}

TEST_F(GrValueTest, AnObjectInfoWithTheZeroBoxWritesOnlyItsType) {
    // A count of 1 means that Type stands alone: the zero box is left out, and a missing BBox
    // reads as the zero box again.
    const GADict written(GrValueObjectInfo().Write(fDoc));
    EXPECT_EQ(written.GetCount(), 1);
    GAutoPtr<GrValue> back = Read(written);
    ASSERT_EQ(back->GetKind(), GrValue::kObjectInfo);
    EXPECT_TRUE(static_cast<GrValueObjectInfo&>(*back).GetBox().IsEmpty());

    // A box that is no array reads as the zero box.
    GADict odd = TypedDict("ObjInfo");
    // This is milder than the Coordinates entry of a Rect, whose absence makes the reader throw.
    odd.Put(GName("BBox"), Num(4));
    EXPECT_TRUE(static_cast<GrValueObjectInfo&>(*Read(odd)).GetBox().IsEmpty());

    // Infinite sides go through the +-1000000000 numbers.
    const GRectBase<double> infinite(-INFINITY, -INFINITY, INFINITY, INFINITY);
    const GADict box(GrValueObjectInfo(infinite).Write(fDoc));
    GAArray numbers;
    box.GetArray(numbers, GName("BBox"));
    GANumber first;
    numbers.GetNumber(first, 0);
    EXPECT_EQ(first.GetValue(), -1000000000);
    EXPECT_TRUE(Read(box)->IsEqual(GrValueObjectInfo(infinite)));
}

// An absent inner value is a legal state that has to survive writing, reading, cloning, comparing
// and hashing without a null pointer being followed.
TEST_F(GrValueTest, AWithUnitValueWithoutInnerValue) {
    GrValueWithUnit none;
    const GADict written(none.Write(fDoc));
    EXPECT_EQ(written.GetCount(), 1);
    GAutoPtr<GrValue> back = Read(written);
    ASSERT_EQ(back->GetKind(), GrValue::kWithUnit);
    EXPECT_EQ(static_cast<GrValueWithUnit&>(*back).GetInner(), nullptr);
    EXPECT_TRUE(back->IsEqual(none));

    // The flag true hands the new number over to the with-unit value, which then has to delete it.
    GrValueWithUnit some(true, new GrValueNumber(3));
    // Both directions are tested because either side may be the one whose inner pointer is null.
    EXPECT_FALSE(none.IsEqual(some));
    EXPECT_FALSE(some.IsEqual(none));
    GAutoPtr<GrValue> copy = none.Clone();
    EXPECT_EQ(static_cast<GrValueWithUnit&>(*copy).GetInner(), nullptr);
    EXPECT_EQ(none.Hash(), ~0);
    // A missing inner value orders before a present one, and two values without one are not less
    // than each other, as a strict ordering needs.
    EXPECT_TRUE(none.IsLess(some));
    EXPECT_FALSE(some.IsLess(none));
    EXPECT_FALSE(none.IsLess(*copy));

    // An inner value not owned stays with its owner.
    GrValueNumber inner(9);
    {
        // The inner number lives on the stack, so deleting it with the borrower would be an error.
        // The comparison also shows that ownership plays no part in equality.
        GrValueWithUnit borrowed(false, &inner);
        EXPECT_TRUE(borrowed.IsEqual(GrValueWithUnit(true, new GrValueNumber(9))));
    }
    EXPECT_EQ(inner.GetValue(), 9);
}

TEST_F(GrValueTest, ComparatorNamesAndCodesOutsideTheList) {
    struct Case {
        int32_t code;
        const char* written;
        int32_t readBack;
    };
    // Codes outside the list are written as "None" and so come back as 0: 11 and -3 lose their
    // number on the way, while 1, 5 and 10 return unchanged.
    const std::vector<Case> cases = {{1, "<", 1},       {5, ">=", 5}, {10, "almost equal or equal to", 10},
                                     {0, "None", 0},    {11, "None", 0}, {-3, "None", 0}};
    for (const Case& c : cases) {
        const GADict written(GrValueComparator(c.code).Write(fDoc));
        GAName name;
        written.GetName(name, GName("Comparator"));
        EXPECT_TRUE(name.Equals(c.written)) << c.code;
        GAutoPtr<GrValue> back = Read(written);
        ASSERT_EQ(back->GetKind(), GrValue::kComparator);
        EXPECT_EQ(static_cast<GrValueComparator&>(*back).GetCode(), c.readBack) << c.code;
    }
    // An unknown comparator name is also read as code 0; it does not throw, in contrast to an
    // entry that is no name at all.
    GADict tilde = TypedDict("Comparator");
    tilde.Put(GName("Comparator"), Name("~"));
    EXPECT_EQ(static_cast<GrValueComparator&>(*Read(tilde)).GetCode(), 0);
}

// The cases cover a required entry that is missing (rect, table), an array with too few numbers
// (rectShort) and an entry of the wrong object type (the other three).
TEST_F(GrValueTest, RequiredEntriesOfAnotherTypeRaiseTheWrongTypeException) {
    GADict rect = TypedDict("Rect");
    GADict rectShort = TypedDict("Rect");
    rectShort.Put(GName("Coordinates"), GAArray(fDoc, kGADirect));
    GADict comparator = TypedDict("Comparator");
    comparator.Put(GName("Comparator"), Num(1));
    GADict table = TypedDict("Table");
    GADict stringID = TypedDict("StringID");
    stringID.Put(GName("StringID"), Num(1));
    GADict viewing = TypedDict("ViewingMode");
    viewing.Put(GName("ViewingMode"), Num(1));
    for (const GADict& dict : {rect, rectShort, comparator, table, stringID, viewing})
        EXPECT_THROW(Read(dict), GAExWrongObjectType);
}

// The current language is shared state, so what a read returns depends on the last SetLanguage
// call. The order of the steps below matters.
TEST_F(GrValueTest, AStringIDKeepsTheTextOfTheLanguageItWasWrittenIn) {
    const int32_t id = 5201099;  // known to no table but the ones made here
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(id, GString("Ink"), nullptr);
    GStringTable::GetOrCreateTable(GString("deDE"))->Set(id, GString("Farbe"), nullptr);
    // Asserted because the German expectations that follow mean nothing if the switch fails.
    ASSERT_TRUE(GStringTable::SetLanguage(GString("deDE")));
    GrValueStringID german(id);
    EXPECT_EQ(U8(german.GetLocalText()), "Farbe");
    EXPECT_TRUE(german.GetLanguage() == GBuffer("deDE"));
    EXPECT_EQ(U8(german.GetEnglishText()), "Ink");
    // The local text is stored under a key named after its language, which lets a later reader
    // tell whether it suits the current one.
    const GADict written(german.Write(fDoc));
    EXPECT_TRUE(written.Has(GName("deDE")));

    // Read back in German: the German text is kept.
    GAutoPtr<GrValue> inGerman = Read(written);
    EXPECT_EQ(U8(static_cast<GrValueStringID&>(*inGerman).GetLocalText()), "Farbe");

    // Read back in English: only the English text.
    GStringTable::SetLanguage(GString("enUS"));
    // The same dictionary now gives a different value: the German entry is passed over, local text
    // and language stay empty, and GetText falls back to the English text.
    GAutoPtr<GrValue> back = Read(written);
    const GrValueStringID& english = static_cast<GrValueStringID&>(*back);
    EXPECT_EQ(english.GetID(), id);
    EXPECT_TRUE(english.GetLocalText().IsEmpty());
    EXPECT_TRUE(english.GetLanguage().IsEmpty());
    EXPECT_EQ(U8(english.GetText()), "Ink");

    // A text the tables lack: the stored text shows.
    GADict unknown = TypedDict("StringID");
    // The stored entries have to serve alone here, and the entry chosen follows the current
    // language: enUS first, then deDE after the switch.
    unknown.Put(GName("StringID"), Num(77000001));
    unknown.Put(GName("enUS"), GAString(fDoc, GString("stored"), kGADirect));
    unknown.Put(GName("deDE"), GAString(fDoc, GString("gespeichert"), kGADirect));
    EXPECT_EQ(U8(static_cast<GrValueStringID&>(*Read(unknown)).GetText()), "stored");
    GStringTable::SetLanguage(GString("deDE"));
    EXPECT_EQ(U8(static_cast<GrValueStringID&>(*Read(unknown)).GetText()), "gespeichert");
}

// A report can hold reference cycles or share objects so heavily that a plain recursive read would
// not end. The reader must stop with an exception in each such case and stay usable afterwards.
TEST_F(GrValueTest, CyclicAndExponentiallySharedReportsEndInTheWrongTypeException) {
    // A table that holds itself.
    GADict self = TypedDict("Table", kGAIndirect);
    GAArray values(fDoc, kGADirect);
    values.Append(self);
    self.Put(GName("Values"), values);
    EXPECT_THROW(Read(self), GAExWrongObjectType);

    // A with-unit value inside a unique chain of two.
    GADict a = TypedDict("WithUnit", kGAIndirect);
    GADict b = TypedDict("WithUnit", kGAIndirect);
    a.Put(GName("Value"), b);
    b.Put(GName("Value"), a);
    EXPECT_THROW(Read(a), GAExWrongObjectType);

    // 60 levels, each holding the next twice: 2^60 reads unless shared
    // objects are bounded.
    GADict next = TypedDict("Table", kGAIndirect);
    next.Put(GName("Values"), GAArray(fDoc, kGADirect));
    for (int i = 0; i < 60; ++i) {
        GADict level = TypedDict("Table", kGAIndirect);
        GAArray pair(fDoc, kGADirect);
        pair.Append(next);
        pair.Append(next);
        level.Put(GName("Values"), pair);
        next = level;
    }
    EXPECT_THROW(Read(next), GAExWrongObjectType);

    // Direct nesting deeper than the limit.
    GADict deep = TypedDict("WithUnit");
    for (int i = 0; i < GrFactory::kMaxDepth + 5; ++i) {
        GADict outer = TypedDict("WithUnit");
        outer.Put(GName("Value"), deep);
        deep = outer;
    }
    EXPECT_THROW(Read(deep), GAExWrongObjectType);

    // The guard is left clean: an ordinary read afterwards works, also one
    // that reads a shared object several times.
    GADict shared = TypedDict("WithUnit", kGAIndirect);
    GADict twice = TypedDict("Table");
    GAArray both(fDoc, kGADirect);
    both.Append(shared);
    both.Append(shared);
    twice.Put(GName("Values"), both);
    // Repeating the read shows that the guard's counts do not add up from one read to the next;
    // two uses of one object in a table are ordinary sharing.
    for (int i = 0; i < 3; ++i) {
        GAutoPtr<GrValue> value = Read(twice);
        ASSERT_EQ(value->GetKind(), GrValue::kTable);
        EXPECT_EQ(static_cast<GrValueTable&>(*value).GetCount(), 2);
    }
}

// The name comes from a string ID chosen by the family of the colour space; a value without a
// colour space has an ID of its own.
TEST_F(GrValueTest, AColorSpaceIsNamedByItsFamily) {
    GOColorSpaceResource* rgb = GOObjectFactory::GetInstance()->GetDeviceRGBSpace();
    GrValueColorSpace value;
    EXPECT_EQ(value.GetNameValue().GetID(), 5201030);
    value.SetColorSpace(rgb);
    EXPECT_EQ(value.GetNameValue().GetID(), 5201032);
    GString name;
    value.GetName(name);
    EXPECT_EQ(U8(name), "Device RGB color space");
    GAutoPtr<GrValue> copy = value.Clone();
    EXPECT_TRUE(copy->IsEqual(value));
    EXPECT_EQ(copy->Hash(), value.Hash());
    EXPECT_EQ(value.Hash() == 0, false);
    EXPECT_FALSE(GrValueColorSpace().IsEqual(value));
    EXPECT_TRUE(GrValueColorSpace().IsEqual(GrValueColorSpace()));
    // The flag changes the name for family 64. An unknown family, such as 12345, gets the same ID
    // as a value without a colour space.
    EXPECT_EQ(GrValueColorSpace::NameIDOfFamily(64, true), 5201045);
    EXPECT_EQ(GrValueColorSpace::NameIDOfFamily(64, false), 5201039);
    EXPECT_EQ(GrValueColorSpace::NameIDOfFamily(12345, false), 5201030);
}

}  // namespace
