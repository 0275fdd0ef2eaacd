/*
 * Tests a handle that carries one value of any coded type. Making a handle from a value copies the
 * value into a counted holder; copying or assigning handles only shares that holder, and the last
 * handle to go destroys it with its value. Reading compares the type code first: GetValue copies
 * the value out on a match and otherwise leaves the output alone, while PeekValue gives a pointer
 * or null. Two local types, one counted and one whose copy can fail, make lifetimes visible
 * through static counters, which tests reset before relying on them.
 */
#include "GValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "GException.h"
#include "GSharedObject.h"
#include "GUTF8Encoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::Str;
using strtest::U8;

// A counted object that knows how many of its kind are alive.
struct Probe : GRefCount {
    static int32_t live;
    Probe() { ++live; }
    ~Probe() override { --live; }
};
int32_t Probe::live = 0;

// A value whose copy can be made to fail; counts its live instances.
struct Fragile {
    static int32_t live;
    // The switch is static because a copy constructor gets no argument that could ask it to fail.
    static bool failCopy;
    explicit Fragile(int32_t v) : n(v) { ++live; }
    Fragile(const Fragile& other) : n(other.n) {
        // Throwing before the count goes up keeps it balanced: an object whose constructor throws
        // is never destroyed, so nothing would count it down again.
        if (failCopy) throw GSimpleException(2450);
        ++live;
    }
    // Assignment neither creates nor ends an object, so the count stays as it is.
    Fragile& operator=(const Fragile&) = default;
    ~Fragile() { --live; }
    int32_t n;
};
int32_t Fragile::live = 0;
bool Fragile::failCopy = false;

// Codes for the two test types, outside every code of the engine.
constexpr uint32_t kTestProbeType = 0x7E570001u;
constexpr uint32_t kTestFragileType = 0x7E570002u;

}  // namespace

// A specialisation has to belong to the namespace of its template, so the unnamed namespace is
// closed around these two. They must also come before the first handle made from either type.
template <>
struct GValueTypeOf<GSharedObject<Probe>> {
    static constexpr uint32_t kType = kTestProbeType;
};
template <>
struct GValueTypeOf<Fragile> {
    static constexpr uint32_t kType = kTestFragileType;
};

namespace {

using BufferDict = GDict<GBuffer, GBuffer>;

// A handle is one pointer, always made from a value or another handle, and
// only from a type that has a code: no widening, no guessing between types.
static_assert(sizeof(GValue) == sizeof(void*), "a handle is one pointer");
static_assert(!std::is_default_constructible<GValue>::value, "there is no empty handle");
static_assert(std::is_constructible<GValue, int32_t>::value, "");
static_assert(std::is_constructible<GValue, bool>::value, "");
// A plain int32_t parameter would accept this type by silently narrowing it, so the rejection has
// to be explicit in the type lookup.
static_assert(!std::is_constructible<GValue, int64_t>::value, "a 64-bit integer has no code");
static_assert(!std::is_constructible<GValue, uint32_t>::value, "");
static_assert(!std::is_constructible<GValue, float>::value, "");
// A pointer converts to bool implicitly in C++, so a plain bool parameter would turn a text
// literal into the value true.
static_assert(!std::is_constructible<GValue, const char*>::value, "text is either a GBuffer or a GString");
static_assert(!std::is_constructible<GValue, GTable<int64_t>>::value, "");
static_assert(!std::is_convertible<double, GValue>::value, "a value becomes a handle only on request");
static_assert(!std::is_copy_constructible<GConcreteValueImp<int32_t>>::value, "holders are not copied");
// Handles know their holder only by this base, so destroying it through the base must reach the
// destructor of the held value.
static_assert(std::has_virtual_destructor<GValueImp>::value, "");
static_assert(std::is_base_of<GRefCount, GValueImp>::value, "");

// Gives the number of handles on the holder. A held shared object has a count of its own, which
// this does not show.
int32_t Count(const GValue& v) { return v.GetImp()->GetRefCount(); }

// The code table is a stored format: every number, and that none repeats.
TEST(GValueTest, TypeCodesAreTheStoredNumbers) {
    // The numbers are written out a second time so that renumbering a constant fails here. Data
    // stored with the old number would otherwise be read as another type.
    const struct {
        uint32_t code;
        uint32_t stored;
    } cases[] = {
        {GValueImp::kTypeBool, 0},
        {GValueImp::kTypeAFilter, 1},
        {GValueImp::kTypeBuffer, 2},
        {GValueImp::kTypeComparatorOperator, 3},
        {GValueImp::kTypeMatrix, 4},
        {GValueImp::kTypeStringBoolPair, 5},
        {GValueImp::kTypeRange, 6},
        {GValueImp::kTypeString, 7},
        {GValueImp::kTypeBufferTable, 8},
        {GValueImp::kTypeLongTable, 9},
        {GValueImp::kTypeStringTable, 10},
        {GValueImp::kTypeTriState, 11},
        {GValueImp::kTypeLong, 12},
        {GValueImp::kTypeDouble, 14},
        {GValueImp::kTypePoint, 16},
        {GValueImp::kTypeRect, 17},
        {GValueImp::kTypeSize, 18},
        {GValueImp::kTypeDoubleTable, 20},
        {GValueImp::kTypePosition, 24},
        {GValueImp::kTypePathName, 26},
        {GValueImp::kTypeAObject, 1001},
        {GValueImp::kTypeBufferDict, 1002},
        {GValueImp::kTypeColorSpaceType, 1004},
        {GValueImp::kTypeColorSpec, 1005},
        {GValueImp::kTypeDocumentBinding, 1007},
        {GValueImp::kTypeSharedFunction, 1009},
        {GValueImp::kTypePageBoxType, 1014},
        {GValueImp::kTypeSharedICCSpace, 1016},
        {GValueImp::kTypeSharedFontResource, 1017},
        {GValueImp::kTypeSharedUniformColorSpace, 1018},
        {GValueImp::kTypeObjectTablePtr, 1020},
        {GValueImp::kTypeSharedFunctionTable, 1021},
        {GValueImp::kTypePageBoxTypeTable, 1023},
        {GValueImp::kTypeColorRemapDataTable, 1024},
        {GValueImp::kTypeSnapColorTable, 1025},
        {GValueImp::kTypeProfilePtr, 1026},
        {GValueImp::kTypeProfileFilePtr, 1027},
        {GValueImp::kTypeGrabbedTextInfoPtr, 1028},
        {GValueImp::kTypeNamedColorSpace, 1029},
        {GValueImp::kTypePositionInfo, 1030},
        {GValueImp::kTypeCMYKColorLibraryTable, 1031},
        {GValueImp::kTypeICCProfileInfo, 1032},
        {GValueImp::kTypeDeviceLinkMapping, 1033},
        {GValueImp::kTypeCheckPageOrientationAction, 3371454798u},
        {GValueImp::kTypeSelectTransparencyCombineAction, 3371541468u},
        {GValueImp::kTypeSelectHitElementHitType, 3968548381u},
    };
    std::set<uint32_t> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, c.stored);
        // The second part of the result of insert is false when the code was already in the set.
        EXPECT_TRUE(seen.insert(c.code).second) << "code " << c.code << " repeats";
    }
    // The size must match the number of rows above, so a new code needs its own row and a higher
    // number here.
    EXPECT_EQ(seen.size(), 46u);
    EXPECT_EQ(seen.count(kTestProbeType), 0u);
    EXPECT_EQ(seen.count(kTestFragileType), 0u);

    // The last three are 32-bit patterns that read as negative signed numbers.
    EXPECT_LT(static_cast<int32_t>(GValueImp::kTypeCheckPageOrientationAction), 0);
    EXPECT_LT(static_cast<int32_t>(GValueImp::kTypeSelectTransparencyCombineAction), 0);
    EXPECT_LT(static_cast<int32_t>(GValueImp::kTypeSelectHitElementHitType), 0);
}

// Every type of this framework reports its code, through the handle and
// through the holder's own query.
TEST(GValueTest, EachHeldTypeReportsItsCode) {
    GTable<GBuffer> buffers;
    buffers.Append(GBuffer("a"));
    GTable<int32_t> longs;
    longs.Append(3);
    GTable<GString> strings;
    strings.Append(U8("s"));
    GTable<double> doubles;
    doubles.Append(0.5);
    BufferDict dict;
    dict.Set(GBuffer("k"), GBuffer("v"));
    // The expected codes are plain numbers, so a type tied to the wrong constant is noticed even
    // if that constant is itself correct.
    const struct {
        const char* name;
        GValue value;
        uint32_t code;
    } cases[] = {
        {"bool", GValue(true), 0},
        {"GBuffer", GValue(GBuffer("bytes")), 2},
        {"Operator", GValue(GComparatorBase::kLess), 3},
        {"matrix", GValue(GMatrixBase<double>()), 4},
        {"pair", GValue(GPair<GString, bool>(U8("x"), true)), 5},
        {"GString", GValue(U8("text")), 7},
        {"table of GBuffer", GValue(buffers), 8},
        {"table of long", GValue(longs), 9},
        {"table of GString", GValue(strings), 10},
        {"long", GValue(int32_t(-7)), 12},
        {"double", GValue(2.5), 14},
        {"point", GValue(GPointBase<double>(1, 2)), 16},
        {"rect", GValue(GRectBase<double>()), 17},
        {"size", GValue(GSizeBase<double>()), 18},
        {"table of double", GValue(doubles), 20},
        {"path name", GValue(GPathName("/tmp/x")), 26},
        {"dict", GValue(dict), 1002},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.GetType(), c.code) << c.name;
        EXPECT_EQ(c.value.GetImp()->GetType(), c.code) << c.name;
    }
}

TEST(GValueTest, CopiedHandleKeepsTheHolderAfterTheFirstGoes) {
    // The first handle is on the heap so that the test can end its life before that of the copy.
    GValue* first = new GValue(U8("kept"));
    const GValueImp* holder = first->GetImp();
    EXPECT_EQ(Count(*first), 1);
    GValue second(*first);
    EXPECT_EQ(second.GetImp(), holder);
    EXPECT_EQ(Count(second), 2);
    delete first;
    EXPECT_EQ(second.GetImp(), holder);
    EXPECT_EQ(Count(second), 1);
    GString out;
    second.GetValue(out);
    EXPECT_EQ(out, U8("kept"));
}

TEST(GValueTest, SelfAssignmentKeepsTheCount) {
    Probe::live = 0;
    GValue only(GSharedObject<Probe>(new Probe));
    GValue& alias = only;
    // Source and target are the same handle. Releasing the old holder before taking the new
    // reference would bring the count from 1 to 0 and destroy the value being assigned.
    only = alias;
    EXPECT_EQ(Count(only), 1);
    EXPECT_EQ(Probe::live, 1);
    EXPECT_NE(only.PeekValue<GSharedObject<Probe>>(), nullptr);

    GValue copy(only);
    // Here two handles differ but their holder is the same: one reference is taken and one
    // dropped, so the count stays at 2.
    copy = only;  // another handle on the same holder
    EXPECT_EQ(Count(only), 2);
    EXPECT_EQ(Probe::live, 1);
}

TEST(GValueTest, AssignmentReleasesTheOldHolder) {
    Probe::live = 0;
    GValue b(int32_t(42));
    {
        GValue a(GSharedObject<Probe>(new Probe));
        EXPECT_EQ(Probe::live, 1);
        // The holder of the Probe loses its only handle and is destroyed within the assignment,
        // while the holder of 42 goes from one handle to two.
        a = b;
        EXPECT_EQ(Probe::live, 0);  // A's holder went with its value
        EXPECT_EQ(a.GetImp(), b.GetImp());
        EXPECT_EQ(Count(b), 2);
        EXPECT_EQ(a.GetType(), GValueImp::kTypeLong);
    }
    EXPECT_EQ(Count(b), 1);
}

TEST(GValueTest, EqualValuesAreNotSharedByContent) {
    GValue a(int32_t(5));
    GValue b(int32_t(5));
    // Handles share a holder only by being copied from each other, so comparing holders does not
    // compare values.
    EXPECT_NE(a.GetImp(), b.GetImp());
    EXPECT_EQ(Count(a), 1);
    EXPECT_EQ(Count(b), 1);
}

// A new value is a new holder; handles on the old holder keep the old value.
TEST(GValueTest, ReplacingAValueLeavesOtherHandlesAlone) {
    GValue stored(0.25);
    GValue reader(stored);
    // The assignment redirects this one handle to the new holder. The old holder with 0.25 is not
    // written to, and "reader" becomes its only owner.
    stored = GValue(0.75);
    double a = 0, b = 0;
    stored.GetValue(a);
    reader.GetValue(b);
    EXPECT_EQ(a, 0.75);
    EXPECT_EQ(b, 0.25);
    EXPECT_EQ(Count(reader), 1);
}

// A reader takes a value only when the code is exactly the one it expects.
TEST(GValueTest, ReadingAsAnotherTypeKeepsTheDefault) {
    const GValue number(int32_t(12));
    // The caller puts its default into the output first, because a read with the wrong type
    // changes nothing. Here 12 is not widened to 12.0.
    double asDouble = -1.5;
    number.GetValue(asDouble);
    EXPECT_EQ(asDouble, -1.5);
    bool asBool = true;
    number.GetValue(asBool);
    EXPECT_TRUE(asBool);
    GComparatorBase::Operator asOperator = GComparatorBase::kEqual;
    number.GetValue(asOperator);
    EXPECT_EQ(asOperator, GComparatorBase::kEqual);
    // A peek has no output to leave alone, so a mismatch shows as null and the pointer must be
    // tested before use.
    EXPECT_EQ(number.PeekValue<double>(), nullptr);
    int32_t asLong = 0;
    number.GetValue(asLong);
    EXPECT_EQ(asLong, 12);

    const GValue bytes(GBuffer("abc"));
    GString asString = U8("default");
    bytes.GetValue(asString);
    EXPECT_EQ(asString, U8("default"));
    EXPECT_EQ(bytes.PeekValue<GString>(), nullptr);

    const GValue text(U8("abc"));
    GBuffer asBuffer("default");
    text.GetValue(asBuffer);
    EXPECT_EQ(Str(asBuffer), "default");

    // An enumeration is not its integer.
    const GValue op(GComparatorBase::kLess);
    int32_t opAsLong = 99;
    op.GetValue(opAsLong);
    EXPECT_EQ(opAsLong, 99);
    // The variable still holds kEqual from the failed read above, so kLess can only come from this
    // one.
    op.GetValue(asOperator);
    EXPECT_EQ(asOperator, GComparatorBase::kLess);
}

// Code 0 is a real value, not an empty one.
TEST(GValueTest, FalseIsAValue) {
    const GValue no(false);
    EXPECT_EQ(no.GetType(), 0u);
    // Starting from true makes a read that did nothing visible.
    bool out = true;
    no.GetValue(out);
    EXPECT_FALSE(out);
    // The pointer tells whether there is a bool, and what it points to tells which one. Testing
    // only the pointed-to value would confuse false with a missing value.
    ASSERT_NE(no.PeekValue<bool>(), nullptr);
    EXPECT_FALSE(*no.PeekValue<bool>());
}

TEST(GValueTest, BufferValueFollowsTheBufferCopyRule) {
    static const char kText[] = "referenced";
    GBuffer referencing;
    // Attaching makes the buffer refer to the array without copying it. The copy in the holder
    // refers to the same array, so that text must outlive the handle; here it is static.
    referencing.AttachCString(kText);
    const GValue ref(referencing);
    const GBuffer* heldRef = ref.PeekValue<GBuffer>();
    ASSERT_NE(heldRef, nullptr);
    EXPECT_FALSE(heldRef->IsOwned());
    EXPECT_EQ(static_cast<const void*>(heldRef->Data()), static_cast<const void*>(kText));

    GBuffer owned("owned");
    const GValue own(owned);
    const GBuffer* heldOwn = own.PeekValue<GBuffer>();
    ASSERT_NE(heldOwn, nullptr);
    EXPECT_TRUE(heldOwn->IsOwned());
    EXPECT_NE(heldOwn->Data(), owned.Data());
    // Changing the source after the handle was made shows that an owned buffer was copied, bytes
    // included.
    owned.Data()[0] = 'X';
    EXPECT_EQ(Str(*heldOwn), "owned");
}

TEST(GValueTest, SharedObjectLivesUntilTheLastHandleGoes) {
    Probe::live = 0;
    GValue* first;
    {
        GSharedObject<Probe> object(new Probe);
        first = new GValue(object);
        // The two references are the local one and the one inside the holder.
        EXPECT_EQ(object->GetRefCount(), 2);
    }
    EXPECT_EQ(Probe::live, 1);
    GValue second(*first);
    delete first;
    EXPECT_EQ(Probe::live, 1);
    GSharedObject<Probe> readBack;
    second.GetValue(readBack);
    // Still 2, now for the holder and readBack. Copying handles raises the count of the holder,
    // not that of the object in it.
    EXPECT_EQ(readBack->GetRefCount(), 2);
    // Without this, readBack would keep the Probe alive and the final check for 0 would fail.
    readBack = nullptr;
    {
        GValue last(second);
        // "second" moves on to a new holder, which leaves "last" as the only owner of the Probe
        // until its block ends.
        second = GValue(int32_t(0));
        EXPECT_EQ(Probe::live, 1);
    }
    EXPECT_EQ(Probe::live, 0);
}

TEST(GValueTest, HolderDestroysItsValue) {
    Fragile::live = 0;
    Fragile::failCopy = false;
    {
        Fragile source(3);
        GValue v(source);
        // One is the source and one the copy in the holder, so no temporary copy is left over.
        EXPECT_EQ(Fragile::live, 2);
        EXPECT_EQ(v.GetType(), kTestFragileType);
    }
    EXPECT_EQ(Fragile::live, 0);
}

// A failing copy releases the holder's memory (the leak checker of the
// sanitizer build watches this) and makes no handle.
TEST(GValueTest, FailingCopyPropagatesAndKeepsNothing) {
    Fragile::live = 0;
    Fragile source(3);
    // Set only after the source exists, so the copy into the holder is the one that fails.
    Fragile::failCopy = true;
    EXPECT_THROW(GValue v(source), GSimpleException);
    // The switch is static and would make copies in later tests fail as well if it stayed on.
    Fragile::failCopy = false;
    // Only the source is left: the failed copy was never counted.
    EXPECT_EQ(Fragile::live, 1);
}

TEST(GValueTest, StringValueKeepsTextAndEncoding) {
    // The literal is split before the "e" because a hex escape takes as many hex digits as follow,
    // and "e" is one of them.
    GString text = U8("Gr\xC3\xBC\xC3\x9F" "e");
    const GValue v(text);
    // Gives the source new text, so the old text found below must be the holder's own.
    text = U8("changed");
    const GString* held = v.PeekValue<GString>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Encoding(), GUTF8Encoding::Instance());
    EXPECT_EQ(Str(held->Bytes()), "Gr\xC3\xBC\xC3\x9F" "e");

    GPair<GString, bool> pair(U8("name"), true);
    const GValue p(pair);
    GPair<GString, bool> out;
    p.GetValue(out);
    EXPECT_TRUE(out == pair);
}

TEST(GValueTest, PathNameValue) {
    const GValue v(GPathName("/work/a/../b"));
    EXPECT_EQ(v.GetType(), GValueImp::kTypePathName);
    GPathName out("/other");
    v.GetValue(out);
    // The path compares equal in its shortened form: "a/.." cancels out, which turns
    // "/work/a/../b" into "/work/b".
    EXPECT_TRUE(out == GPathName("/work/b"));
    EXPECT_FALSE(out.IsRelative());
    // Its text is not a string value.
    GString asString = U8("default");
    v.GetValue(asString);
    EXPECT_EQ(asString, U8("default"));
}

TEST(GValueTest, TableValueIsACopyAndReadsReplaceTheOutput) {
    GTable<GString> names;
    names.Append(U8("one"));
    names.Append(U8("two"));
    const GValue v(names);
    // Both changes come after the copy was taken, so the value must still have two names, the
    // first of them "one".
    names.Append(U8("three"));
    names[0] = U8("changed");

    GTable<GString> out;
    // A read that appended would leave three entries, with this one in front.
    out.Append(U8("stale"));
    v.GetValue(out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0], U8("one"));
    EXPECT_EQ(out[1], U8("two"));

    // Tables of other element types are other types.
    GTable<GBuffer> buffers;
    // The element type is part of the type code, so even a table of strings and a table of buffers
    // do not read as each other.
    v.GetValue(buffers);
    EXPECT_EQ(buffers.Count(), 0);
    GTable<int32_t> longs;
    longs.Append(1);
    longs.Append(-2);
    const GValue lv(longs);
    GTable<double> doubles;
    lv.GetValue(doubles);
    EXPECT_EQ(doubles.Count(), 0);
    // The output already holds the same two numbers, so the count would be 4 if reading added to
    // it.
    lv.GetValue(longs);
    EXPECT_EQ(longs.Count(), 2);
}

TEST(GValueTest, DictionaryValueIsACopy) {
    BufferDict dict;
    for (int32_t i = 0; i < 100; ++i) dict.Set(GBuffer(i), GBuffer(i * 7));
    const GValue v(dict);
    // Keys 0 and 1 are changed only in the source. The loop at the end still expects 0 and 7 for
    // them in the copy.
    dict.Set(GBuffer(int32_t(0)), GBuffer("changed"));
    dict.Remove(GBuffer(int32_t(1)));

    const BufferDict* held = v.PeekValue<BufferDict>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Count(), 100);

    BufferDict out;
    out.Set(GBuffer("stale"), GBuffer("x"));
    v.GetValue(out);
    EXPECT_EQ(out.Count(), 100);
    // The count alone would not show which entries were kept, so the old key is looked for as
    // well.
    EXPECT_FALSE(out.Contains(GBuffer("stale")));
    for (int32_t i = 0; i < 100; ++i) {
        GBuffer value;
        ASSERT_TRUE(out.Get(GBuffer(i), value)) << i;
        EXPECT_EQ(value, GBuffer(i * 7)) << i;
    }
}

// Named parameters: a dictionary from name to handle. Setting a name again
// drops the old holder; readers copy handles out and share holders.
TEST(GValueTest, DictionaryOfValues) {
    GDict<GBuffer, GValue> params;
    params.Set(GBuffer("Tolerance"), GValue(0.5));
    params.Set(GBuffer("Operator"), GValue(GComparatorBase::kGreater));
    params.Set(GBuffer("Name"), GValue(U8("check")));

    const GValue* found = params.Lookup(GBuffer("Tolerance"));
    ASSERT_NE(found, nullptr);
    // Copying the handle keeps the 0.5 reachable after the entry is replaced. The pointer from
    // Lookup leads to the dictionary's own handle and is not used again after the next Set.
    GValue before(*found);
    EXPECT_EQ(Count(before), 2);
    params.Set(GBuffer("Tolerance"), GValue(int32_t(3)));
    EXPECT_EQ(Count(before), 1);

    double tolerance = 1.0;  // the reader's own setting
    // The entry is now an int32_t, so a reader that expects a double keeps its own 1.0 and does
    // not receive 3.
    params.Lookup(GBuffer("Tolerance"))->GetValue(tolerance);
    EXPECT_EQ(tolerance, 1.0);
    before.GetValue(tolerance);
    EXPECT_EQ(tolerance, 0.5);
    EXPECT_EQ(params.Lookup(GBuffer("Missing")), nullptr);

    // Growing the dictionary moves the handles, not the holders.
    const GValueImp* nameHolder = params.Lookup(GBuffer("Name"))->GetImp();
    // Fifty new keys force the dictionary to grow. A pointer to a handle may be stale after that,
    // but a pointer to a holder stays good while a handle keeps it.
    for (int32_t i = 0; i < 50; ++i) params.Set(GBuffer(i), GValue(i));
    EXPECT_EQ(params.Lookup(GBuffer("Name"))->GetImp(), nameHolder);
    EXPECT_EQ(Count(*params.Lookup(GBuffer("Name"))), 1);
    int32_t n = -1;
    params.Lookup(GBuffer(int32_t(49)))->GetValue(n);
    EXPECT_EQ(n, 49);
}

TEST(GValueTest, CopiedTableOfValuesSharesEveryHolder) {
    GTable<GValue> values;
    values.Append(GValue(true));
    values.Append(GValue(U8("s")));
    values.Append(GValue(GRectBase<double>()));
    {
        // Copying the table copies its handles, so each holder goes from one reference to two and
        // no value is duplicated.
        GTable<GValue> copy(values);
        for (int32_t i = 0; i < values.Count(); ++i) {
            EXPECT_EQ(copy[i].GetImp(), values[i].GetImp());
            EXPECT_EQ(Count(values[i]), 2);
        }
    }
    for (int32_t i = 0; i < values.Count(); ++i) EXPECT_EQ(Count(values[i]), 1);
}

TEST(GValueTest, GeometryValuesReadBack) {
    GMatrixBase<double> m;
    m.a = 2;
    m.e = 10;
    const GValue mv(m);
    GMatrixBase<double> mo;
    mv.GetValue(mo);
    EXPECT_EQ(mo.a, 2);
    EXPECT_EQ(mo.e, 10);

    const GValue pv(GPointBase<double>(3, 4));
    // A point and a size both consist of two doubles, so their layout could not tell them apart.
    // The codes, 16 and 18, do.
    GSizeBase<double> asSize;
    pv.GetValue(asSize);  // a point is not a size
    EXPECT_EQ(asSize.width, 0);
    EXPECT_EQ(asSize.height, 0);
    GPointBase<double> po;
    pv.GetValue(po);
    EXPECT_EQ(po.x, 3);
    EXPECT_EQ(po.y, 4);
}

}  // namespace
