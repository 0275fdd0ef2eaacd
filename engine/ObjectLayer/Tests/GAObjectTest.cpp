// Handles, type tests, the shared null object and the in-memory scalars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GAException.h"
#include "GDate.h"
#include <cstring>
#include "GANullNativeImp.h"
#include "GPDFDocEncoding.h"
#include "GUnicodeEncoding.h"
#include "ObjectLayerTestSupport.h"
#include "OvTestSupport.h"

using namespace objtest;

class GAObjectTest : public ObjectLayerTest {};

// The type codes are distinct powers of two from 1 to 512, so several can be joined in one mask.
// The creation modes 0, 1 and 2 are a separate set whose values overlap with them: 1 is both
// kGANull and kGAIndirect.
TEST_F(GAObjectTest, TypeCodesAreSingleBits) {
    EXPECT_EQ(kGANull, 1);
    EXPECT_EQ(kGABool, 2);
    EXPECT_EQ(kGANumber, 4);
    EXPECT_EQ(kGAName, 8);
    EXPECT_EQ(kGAString, 16);
    EXPECT_EQ(kGAArray, 32);
    EXPECT_EQ(kGADict, 64);
    EXPECT_EQ(kGAStream, 128);
    EXPECT_EQ(kGADoc, 256);
    EXPECT_EQ(kGAIndirectReference, 512);
    EXPECT_EQ(kGADirect, 0);
    EXPECT_EQ(kGAIndirect, 1);
    EXPECT_EQ(kGAInline, 2);
}

// A default GAObject is not empty: it refers to one null object shared by such handles. Code that
// needs an empty handle has to call Reset(), and IsValid() tells the two states apart.
TEST_F(GAObjectTest, DefaultHandleHoldsTheSharedNullObject) {
    const GAObject a;
    const GAObject b;
    ASSERT_TRUE(a.IsValid());
    EXPECT_TRUE(a.IsSameObject(b));
    EXPECT_EQ(a.GetObjectImp(), GetNullObject());
    EXPECT_EQ(a.GetType(), kGANull);
    EXPECT_FALSE(a.IsInline());
    EXPECT_TRUE(a.IsDirect());
    EXPECT_EQ(a.GetCreationMode(), kGADirect);

    GAObject c;
    c.Reset();
    EXPECT_FALSE(c.IsValid());
    // Typed default handles and the document handle are empty.
    EXPECT_FALSE(GADict().IsValid());
    EXPECT_FALSE(GADoc().IsValid());
}

TEST_F(GAObjectTest, SharedNullObjectAsADirectObjectWithoutDocument) {
    const GAObject null;
    EXPECT_THROW(null.GetObjectNumber(), GAExLowLevelNative);
    // Written as try and catch because the id of the exception matters as well as its type. FAIL()
    // reports the case in which nothing is thrown.
    try {
        null.GetDoc();
        FAIL();
    } catch (const GAExLowLevelNative& e) {
        EXPECT_EQ(e.GetID(), 1000102);
    }
    try {
        null.GetByteOffset();
        FAIL();
    } catch (const GAExLowLevelNative& e) {
        EXPECT_EQ(e.GetID(), 1000106);
    }
    try {
        null.GetGeneration();
        FAIL();
    } catch (const GAExLowLevelNative& e) {
        EXPECT_EQ(e.GetID(), 1000101);
    }
}

TEST_F(GAObjectTest, CopiesShareOneCountedObject) {
    GADict dict(fDoc, kGAInline);
    GAObjectImp* imp = dict.GetObjectImp();
    // The factory also holds a reference to an inline object, so the test compares with this
    // starting count instead of with 1.
    const int32_t base = imp->GetRefCount();
    {
        GAObject copy(dict);
        EXPECT_EQ(imp->GetRefCount(), base + 1);
        GAObject other;
        // The target held the shared null object until now; the assignment gives that up and adds
        // one reference to the dictionary.
        other = copy;
        EXPECT_EQ(imp->GetRefCount(), base + 2);
        ovtest::AssignToItself(other);  // self-assignment keeps the object alive
        EXPECT_EQ(imp->GetRefCount(), base + 2);
        other.Reset();
        EXPECT_EQ(imp->GetRefCount(), base + 1);
    }
    EXPECT_EQ(imp->GetRefCount(), base);
}

TEST_F(GAObjectTest, SelfAssignmentOfTheOnlyHandleKeepsTheObject) {
    // With a count of 1, an assignment that released the old object before taking the new one
    // would destroy the array it is about to hold.
    GAArray array(fDoc, kGADirect);  // no factory set holds a document object
    ASSERT_EQ(array.GetObjectImp()->GetRefCount(), 1);
    GAObject& same = array;
    array = static_cast<const GAArray&>(same);
    ASSERT_TRUE(array.IsValid());
    EXPECT_EQ(array.GetObjectImp()->GetRefCount(), 1);
    // Uses the array after the self-assignment, to show that the object behind the handle is still
    // alive and not just that the count reads 1.
    array.Append(GANumber(fDoc, 1, kGADirect));
    EXPECT_EQ(array.GetCount(), 1);
}

// Building a typed handle from a general one checks the type of the object and throws on a
// mismatch, so a typed handle made this way holds an object of its own type.
TEST_F(GAObjectTest, TypeTestedConversions) {
    const GANumber number(fDoc, 3, kGAInline);
    const GAObject object(number);
    EXPECT_NO_THROW(GANumber{object});
    EXPECT_THROW(GABool{object}, GAExWrongObjectType);
    EXPECT_THROW(GAName{object}, GAExWrongObjectType);
    EXPECT_THROW(GAString{object}, GAExWrongObjectType);
    EXPECT_THROW(GAArray{object}, GAExWrongObjectType);
    EXPECT_THROW(GADict{object}, GAExWrongObjectType);
    EXPECT_THROW(GAStream{object}, GAExWrongObjectType);
    EXPECT_THROW(GADoc{object}, GAExWrongObjectType);
    EXPECT_THROW(GANull{object}, GAExWrongObjectType);
    // The null object is of type Null, not of the type asked for.
    EXPECT_THROW(GADict{GAObject()}, GAExWrongObjectType);
    EXPECT_NO_THROW(GANull{GAObject()});
    // An empty source fails the same way instead of crashing.
    GAObject empty;
    empty.Reset();
    EXPECT_THROW(GADict{empty}, GAExWrongObjectType);
    // A document object converts to the document handle.
    EXPECT_NO_THROW(GADoc{GAObject(fDoc)});
}

TEST_F(GAObjectTest, InlineObjectsAnswerTheCommonOperationsAlike) {
    const GAObject objects[] = {GABool(fDoc, true, kGAInline), GANumber(fDoc, 1, kGAInline),
                                GAName(fDoc, Bytes("N"), kGAInline), GAString(fDoc, Bytes("s"), kGAInline),
                                GAArray(fDoc, kGAInline), GADict(fDoc, kGAInline)};
    // Runs parallel to the objects above: entry i is the type expected of objects[i], so both
    // lists must be extended together and in the same order.
    const int32_t types[] = {kGABool, kGANumber, kGAName, kGAString, kGAArray, kGADict};
    for (int i = 0; i < 6; ++i) {
        const GAObject& o = objects[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(o.GetType(), types[i]);
        EXPECT_TRUE(o.IsLoaded());
        EXPECT_EQ(o.GetCreationMode(), kGAInline);
        EXPECT_FALSE(o.IsIndirect());
        EXPECT_TRUE(o.IsDirect());
        EXPECT_TRUE(o.IsInline());
        EXPECT_FALSE(o.IsCompressed());
        EXPECT_FALSE(o.IsFromXRefStream());
        // Accepted without an error but without effect, since an inline object does not become
        // compressed.
        o.SetCompressed(true);
        EXPECT_FALSE(o.IsCompressed());
        // Inline objects answer number, generation and offset with 0, where the shared null object
        // throws.
        EXPECT_EQ(o.GetObjectNumber(), 0u);
        EXPECT_EQ(o.GetGeneration(), 0);
        EXPECT_EQ(o.GetReferenceCount(), 0);
        EXPECT_EQ(o.GetByteOffset(), 0);
        EXPECT_TRUE(o.GetDoc().IsSameObject(fDoc));
        GAObjectImp* imp = o.GetObjectImp();
        // Adds up how many of the nine conversions give a non-null pointer. Exactly one may, so an
        // object cannot pass for two types.
        const int matches = (imp->AsArray() != nullptr) + (imp->AsBool() != nullptr) + (imp->AsDict() != nullptr) +
                            (imp->AsDoc() != nullptr) + (imp->AsName() != nullptr) + (imp->AsNull() != nullptr) +
                            (imp->AsNumber() != nullptr) + (imp->AsStream() != nullptr) +
                            (imp->AsString() != nullptr);
        EXPECT_EQ(matches, 1);
    }
}

TEST_F(GAObjectTest, InlineObjectKeepsTheFlagOfTheDocumentHandle) {
    // The flag belongs to the handle, not to the document: this copy sets it while both handles
    // refer to the same document.
    GADoc flagged(fDoc);
    flagged.SetModDate(GDate(true));
    ASSERT_TRUE(flagged.IsModDateSet());
    GAObjectImp* made = flagged.GetObjectFactory()->CreateInlineBool(true);
    const GABool fromFactory(made->AsBool());
    EXPECT_FALSE(fromFactory.GetDoc().IsModDateSet());  // the factory binds with flag 0
    // Built directly from the flagged handle, the object remembers the flag, and the document
    // handle it returns carries it again.
    const GABoolInlineImp* direct = new GABoolInlineImp(flagged, true);
    const GABool own(const_cast<GABoolInlineImp*>(direct)->AsBool());
    EXPECT_TRUE(own.GetDoc().IsModDateSet());
}

TEST_F(GAObjectTest, NumberReads) {
    // Fractions are cut toward zero, so -2.5 reads as -2, and values outside the range of the
    // integer type stop at its limit. 4294967296 fits 64 bits and is exact there, but gives
    // INT32_MAX as a long. It does not count as an integer, because that is judged against 32
    // bits.
    const struct {
        double value;
        int32_t asLong;
        int64_t asInt64;
        bool integer;
    } cases[] = {
        {2.5, 2, 2, false},
        {-2.5, -2, -2, false},
        {7.0, 7, 7, true},
        {-0.0, 0, 0, true},
        {4294967296.0, INT32_MAX, 4294967296LL, false},  // its 32-bit truncation differs
        {-1e300, INT32_MIN, INT64_MIN, false},
    };
    for (const auto& c : cases) {
        const GANumber n(fDoc, c.value, kGAInline);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(n.GetValue(), c.value);
        EXPECT_EQ(n.GetLong(), c.asLong);
        EXPECT_EQ(n.GetInt64(), c.asInt64);
        EXPECT_EQ(n.IsInteger(), c.integer);
    }
    // Kept out of the table because NaN is unequal to itself, so the comparison of GetValue()
    // there would fail. It reads as 0 instead of a range limit.
    const GANumber nan(fDoc, std::nan(""), kGAInline);
    EXPECT_EQ(nan.GetLong(), 0);
    EXPECT_FALSE(nan.IsInteger());
}

TEST_F(GAObjectTest, NameBytes) {
    const GAName name(fDoc, Bytes("Type"), kGAInline);
    GBuffer bytes;
    name.GetString(bytes);
    EXPECT_EQ(Str(bytes), "Type");
    EXPECT_TRUE(name.Equals(Bytes("Type")));
    EXPECT_TRUE(name.Equals("Type"));
    // The whole name is compared, so a prefix of it is not equal.
    EXPECT_FALSE(name.Equals("Typ"));
    EXPECT_TRUE(name != Bytes("Font"));
    EXPECT_FALSE(name != Bytes("Type"));
}

TEST_F(GAObjectTest, StringTextDecoding) {
    // A leading FE FF selects big-endian UTF-16 and FF FE little-endian; other strings are read
    // byte by byte. Entries with zero bytes are given an explicit length, since a plain literal
    // would end at the first zero.
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {std::string("\xFE\xFF\x00\x41", 4), "A"},
        {std::string("\xFF\xFE\x41\x00", 4), "A"},
        {std::string("\xFE\xFF\x00\xE9\x00", 5), "\xC3\xA9"},  // a last odd byte has no partner
        {"AB", "AB"},
        {"\x80", "\xE2\x80\xA2"},  // PDFDocEncoding: bullet
        {"\x9F", "\xC5\xB8"},      // undefined in PDFDocEncoding; Windows-1252: Y with diaeresis
        {"", ""},
    };
    for (const auto& c : cases) {
        const GAString s(fDoc, Bytes(c.bytes), kGAInline);
        GString text;
        s.GetText(text);
        EXPECT_EQ(Utf8(text), c.utf8);
    }
    // The result also records how it was decoded: strings without a byte order mark are tagged
    // with PDFDocEncoding, and those with one as Unicode.
    GString text;
    GAString(fDoc, Bytes("AB"), kGAInline).GetText(text);
    EXPECT_EQ(text.Encoding(), GPDFDocEncoding::Instance());
    GAString(fDoc, Bytes(std::string("\xFE\xFF\x00\x41", 4)), kGAInline).GetText(text);
    EXPECT_EQ(text.Encoding(), GUnicodeEncoding::Instance());
}

TEST_F(GAObjectTest, StringHexFlag) {
    const GAString s(fDoc, Bytes("x"), kGAInline);
    EXPECT_FALSE(s.IsHex());
    // The handle is const but the object is not, so the flag can be set through it. The flag
    // leaves the stored bytes as they are.
    s.SetHex(true);
    EXPECT_TRUE(s.IsHex());
    GBuffer bytes;
    s.GetBytes(bytes);
    EXPECT_EQ(Str(bytes), "x");
}

TEST_F(GAObjectTest, Hashes) {
    PlainHashing hashing;
    const GADict emptyDict(fDoc, kGAInline);
    const GAArray emptyArray(fDoc, kGAInline);
    EXPECT_EQ(GANull().Hash(hashing), 1000001537);
    EXPECT_EQ(GABool(fDoc, true, kGAInline).Hash(hashing), 1685418991);
    EXPECT_EQ(GABool(fDoc, false, kGAInline).Hash(hashing), 78634973);
    EXPECT_EQ(GANumber(fDoc, 0, kGAInline).Hash(hashing), 0);
    EXPECT_EQ(emptyArray.Hash(hashing), 0);
    EXPECT_EQ(emptyDict.Hash(hashing), 0);

    // Names and strings: h = length, then h = (h >> 28) ^ (h << 4) ^ byte.
    const uint32_t abc = ((((3u << 4) ^ 'a') << 4 ^ 'b') << 4) ^ 'c';
    EXPECT_EQ(static_cast<uint32_t>(GAName(fDoc, Bytes("abc"), kGAInline).Hash(hashing)), abc);
    const GAString literal(fDoc, Bytes("abc"), kGAInline);
    const GAString hex(fDoc, Bytes("abc"), kGAInline);
    hex.SetHex(true);
    EXPECT_EQ(static_cast<uint32_t>(literal.Hash(hashing)), abc);
    // The same bytes in literal and hexadecimal form must hash differently, so the flag mixes in a
    // constant.
    EXPECT_EQ(static_cast<uint32_t>(hex.Hash(hashing)), abc ^ 862425349u);

    // Number: the bits of value * 2654435769.497231, high word XOR low word.
    const double scrambled = 1.0 * 2654435769.497231;
    uint64_t bits;
    // Copies the bits of the double, because a cast would convert its value instead.
    std::memcpy(&bits, &scrambled, 8);
    EXPECT_EQ(static_cast<uint32_t>(GANumber(fDoc, 1, kGAInline).Hash(hashing)),
              static_cast<uint32_t>(bits >> 32) ^ static_cast<uint32_t>(bits));
    // The object's Hash wraps itself in its handle.
    const GANumber two(fDoc, 2, kGAInline);
    EXPECT_EQ(two.GetObjectImp()->Hash(hashing), two.Hash(hashing));
}

TEST_F(GAObjectTest, ContainerHashesFollowTheDepthBudget) {
    const GAArray array(fDoc, kGAInline);
    const GABool t(fDoc, true, kGAInline);
    const GAArray inner(fDoc, kGAInline);
    inner.Append(t);
    array.Append(t);
    array.Append(inner);
    // A container starts with its count times 1234598863 and adds each element's hash XORed with a
    // value for its position: 0 for the first and 1500450271 for the second. Swapping two
    // different elements therefore changes the sum. The arithmetic is unsigned and wraps at 32
    // bits.
    const uint32_t innerHash = 1u * 1234598863u + (1685418991u ^ 0u);
    const uint32_t expected = 2u * 1234598863u + (1685418991u ^ 0u) + (innerHash ^ 1500450271u);
    PlainHashing deep(5);
    EXPECT_EQ(static_cast<uint32_t>(array.Hash(deep)), expected);
    // Each level of nesting uses up part of the budget and gives it back, so one hashing object
    // can serve several calls.
    EXPECT_EQ(deep.GetDepthBudget(), 5);  // restored
    // With budget 1 the inner array is cut off: its count alone.
    PlainHashing shallow(1);
    const uint32_t cut = 2u * 1234598863u + (1685418991u ^ 0u) + ((1u * 1234598863u) ^ 1500450271u);
    EXPECT_EQ(static_cast<uint32_t>(array.Hash(shallow)), cut);
    // With nothing left, even the outermost array adds no elements and its count alone decides the
    // hash.
    PlainHashing none(0);
    EXPECT_EQ(static_cast<uint32_t>(array.Hash(none)), 2u * 1234598863u);

    const GADict dict(fDoc, kGAInline);
    const GName key("Key");
    dict.Put(key, t);
    PlainHashing hashing;
    // One entry: the count term plus the hash of the value XORed with a table number chosen by the
    // id of the key. The position plays no part in this term.
    EXPECT_EQ(static_cast<uint32_t>(dict.Hash(hashing)),
              1234598863u + (GName::GetHashTable()[key.GetID()] ^ 1685418991u));
}

TEST_F(GAObjectTest, StreamHashReadsTheFirst1024StoredBytes) {
    const GADict dict(fDoc, kGADirect);
    std::string data(3000, 'x');
    // A hash that read past byte 1024 would differ from the expected value, which is built from
    // 'x' alone.
    data[1500] = 'y';  // beyond the hashed bytes
    const GAStream stream(new TestStreamImp(fDoc.GetDocImp(), dict, Bytes(data)));
    uint32_t expected = 0;
    // Same step as for names and strings, but it starts from 0 and not from the length. Streams
    // that differ just in length beyond 1024 bytes thus share a hash.
    for (int i = 0; i < 1024; ++i) expected = (expected >> 28) ^ (expected << 4) ^ 'x';
    PlainHashing hashing;
    EXPECT_EQ(static_cast<uint32_t>(stream.Hash(hashing)), expected);
    PlainHashing exhausted(0);
    // Without depth budget the stream contributes 0 instead of a hash of its data.
    EXPECT_EQ(stream.Hash(exhausted), 0);
    GBuffer bytes;
    stream.GetData(bytes);
    // The limit of 1024 applies to hashing; reading the data still delivers all 3000 bytes.
    EXPECT_EQ(bytes.Length(), 3000);
}

// The object picks the comparison by its own type and passes itself first and the other object
// second. The other one is a name in all cases, so the result also shows that its type is not
// checked beforehand.
TEST_F(GAObjectTest, IsEquivalentDispatchesOnTheOwnType) {
    ComparisonLog log;
    const GADict dict(fDoc, kGAInline);
    const GAName name(fDoc, Bytes("N"), kGAInline);
    const struct {
        GAObject object;
        const char* kind;
    } cases[] = {
        {GABool(fDoc, true, kGAInline), "bool"}, {GANumber(fDoc, 1, kGAInline), "number"},
        {name, "name"},                          {GAString(fDoc, Bytes("s"), kGAInline), "string"},
        {GAArray(fDoc, kGAInline), "array"},     {dict, "dict"},
        {GAObject(), "null"},                    {fDoc, "doc"},
    };
    // One log serves all cases, so each comparison has to overwrite what the previous one
    // recorded.
    for (const auto& c : cases) {
        EXPECT_TRUE(c.object.GetObjectImp()->IsEquivalent(name, log));
        EXPECT_EQ(log.kind, c.kind);
        EXPECT_TRUE(log.first.IsSameObject(c.object));
        EXPECT_TRUE(log.second.IsSameObject(name));
    }
}
