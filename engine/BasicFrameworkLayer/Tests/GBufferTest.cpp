/*
 * Exercises GBuffer, a growable byte block that either owns its memory or refers to memory owned
 * by someone else, and checks results down to pointer identity and exact capacity. Each test
 * builds its own buffers, so the tests share no state and can run in any order. Block sizes count
 * two bytes beyond Capacity(), which leaves room for a 16-bit terminator; the growth figures below
 * rest on that. The recurring questions are when a referencing buffer turns into an owning one,
 * and whether an argument may lie inside the buffer being changed. The last part compares
 * FormatReal first with a table and then with an oracle that reads the text back.
 */
#include "GBuffer.h"
#include "GException.h"
#include "StringTestSupport.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <string>

namespace {

using strtest::Str;
using strtest::Units;

// ---------------------------------------------------------------------------
// Construction, copying and storage

TEST(GBuffer, DefaultIsNullAndCStringIsTheSharedEmptyString) {
    // A null buffer allocates nothing, yet CString() still returns a readable string. The same
    // pointer comes back for a second null buffer, so callers must treat it as shared and
    // read-only. TerminatedData() has no such fallback and returns null.
    GBuffer b;
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_FALSE(b.IsOwned());
    const char* s = b.CString();
    EXPECT_STREQ(s, "");
    EXPECT_EQ(s[1], 0);  // two bytes: also an empty 16-bit string
    EXPECT_EQ(GBuffer().CString(), s);
    EXPECT_EQ(b.TerminatedData(), nullptr);
}

TEST(GBuffer, CStringConstructorCopiesTheTerminator) {
    const char text[] = "hello";
    GBuffer b(text);
    EXPECT_TRUE(b.IsOwned());
    // Distinct pointers show that the text was copied, so the buffer does not depend on the
    // lifetime of the array. Reading Data()[5] afterwards is within bounds because the block is 7
    // bytes for a length of 5.
    EXPECT_NE(b.Data(), reinterpret_cast<const uint8_t*>(text));
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b.Capacity(), 5);  // exactly length + 2 bytes
    EXPECT_EQ(b.Data()[5], 0);
    EXPECT_EQ(GBuffer(static_cast<const char*>(nullptr)).Data(), nullptr);
    EXPECT_EQ(GBuffer("").Length(), 0);
}

// Copying follows the ownership of the source. An owned source gives an independent block, while a
// referencing source gives a second reference to the same outside memory, which must then outlive
// both buffers. The literal is static here for that reason.
TEST(GBuffer, CopyOfOwnedCopiesAndCopyOfReferencingReferences) {
    GBuffer owned("abc");
    GBuffer copy(owned);
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_NE(copy.Data(), owned.Data());
    EXPECT_EQ(copy, owned);
    EXPECT_EQ(copy.Data()[3], 0);  // the bytes after the data come along

    static const char literal[] = "hello";
    GBuffer ref;
    ref.AttachCString(literal);
    EXPECT_FALSE(ref.IsOwned());
    GBuffer refCopy(ref);
    EXPECT_FALSE(refCopy.IsOwned());
    EXPECT_EQ(refCopy.Data(), reinterpret_cast<const uint8_t*>(literal));
    EXPECT_EQ(refCopy.Capacity(), ref.Capacity());

    // The target starts out owning a block, so assigning a reference must replace that block as
    // well as the ownership state, not copy five bytes into it.
    GBuffer assigned("some owned text that is long");
    assigned = ref;
    EXPECT_FALSE(assigned.IsOwned());
    EXPECT_EQ(assigned.Data(), reinterpret_cast<const uint8_t*>(literal));

    GBuffer self("x");
    const uint8_t* before = self.Data();
    // Self-assignment has to leave the block alone. An assignment that released the old storage
    // before reading the source would lose the text.
    self = *&self;
    EXPECT_EQ(self.Data(), before);
    EXPECT_EQ(Str(self), "x");
}

// Moving passes the block itself along, so the pointer taken from the first buffer is still the
// one found in the last. The moved-from buffer is read on purpose: it must be null, or two buffers
// would hold the same block.
TEST(GBuffer, MoveTakesTheStorage) {
    GBuffer a("moved");
    const uint8_t* data = a.Data();
    GBuffer b(std::move(a));
    EXPECT_EQ(b.Data(), data);
    EXPECT_EQ(a.Data(), nullptr);
    GBuffer c("other");
    c = std::move(b);
    EXPECT_EQ(c.Data(), data);
    EXPECT_EQ(Str(c), "moved");
}

TEST(GBuffer, AssignReusesALargeEnoughBlockAndNeverShrinks) {
    GBuffer b("a fairly long text");
    const uint8_t* block = b.Data();
    const int32_t capacity = b.Capacity();
    // The old block is large enough for 2 bytes, so both pointer and capacity stay as they were.
    // Code that holds a large buffer for reuse depends on this.
    b.Assign("xy", 2);
    EXPECT_EQ(b.Data(), block);
    EXPECT_EQ(b.Capacity(), capacity);
    EXPECT_EQ(Str(b), "xy");

    b.Assign("ignored", 0);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Data(), block);
    // A null source counts as empty whatever length is passed with it, so the 5 is ignored and
    // nothing is read.
    b.Assign(nullptr, 5);
    EXPECT_EQ(b.Length(), 0);

    GBuffer ref;
    ref.Attach("abcdef", 6, 100);
    // A capacity of 100 on borrowed memory does not count as a reusable block. Assign allocates
    // instead, sized exactly for the 3 new bytes, and leaves the owner's array untouched.
    ref.Assign("xyz", 3);
    EXPECT_TRUE(ref.IsOwned());
    EXPECT_EQ(ref.Capacity(), 3);

    // Assigning part of itself into a block that must grow.
    GBuffer grow("abcd");
    // The source pointer lies inside the block that is being replaced, so the bytes must be copied
    // out before the old block is released.
    grow.Assign(grow.Data() + 1, 3, 3);
    EXPECT_EQ(Str(grow), "bcd");
}

TEST(GBuffer, AttachReferencesWithoutCopying) {
    char owner[16] = "abcdef";
    GBuffer b;
    // With no capacity given the block counts as length + 1 = 4 bytes, and Capacity() reports 4 -
    // 2 = 2. That is one byte less than the length, so Capacity() can be below Length() on a
    // referencing buffer.
    b.Attach(owner, 3);
    EXPECT_EQ(b.Data(), reinterpret_cast<uint8_t*>(owner));
    EXPECT_EQ(b.Capacity(), 2);  // capacity -1 means length + 1
    EXPECT_FALSE(b.IsOwned());

    GBuffer owned("owned");
    owned.Attach(owner, 6, 16);
    EXPECT_EQ(owned.Data(), reinterpret_cast<uint8_t*>(owner));
    // Attaching null only empties the buffer: the earlier reference to the owner's array remains
    // in place, so Data() must not be expected to turn null.
    owned.Attach(nullptr, 4);
    EXPECT_EQ(owned.Length(), 0);
    EXPECT_EQ(owned.Data(), reinterpret_cast<uint8_t*>(owner));
    owned.Attach(owner, 0);
    EXPECT_EQ(owned.Length(), 0);
}

TEST(GBuffer, NumberConstructors) {
    EXPECT_EQ(Str(GBuffer(int32_t{-42})), "-42");
    EXPECT_EQ(Str(GBuffer(uint32_t{4294967295u})), "4294967295");
    // The smallest 64-bit value is written as a subtraction because its magnitude does not fit a
    // signed literal. It also has no positive counterpart, so a formatter that simply negates the
    // value would overflow.
    EXPECT_EQ(Str(GBuffer(int64_t{-9223372036854775807LL - 1})), "-9223372036854775808");
    EXPECT_EQ(Str(GBuffer(2.5)), "2.5");
    EXPECT_EQ(Str(GBuffer(2.0)), "2");
    EXPECT_EQ(Str(GBuffer(1.23456, "%.2f")), "1.23");
}

// ---------------------------------------------------------------------------
// Growth

TEST(GBuffer, AppendByteToAReferencedLiteralMakesACopyOfCapacityTen) {
    GBuffer b;
    b.AttachCString("hello");
    EXPECT_EQ(b.Capacity(), 4);  // capacity word 6
    // The copy refers to the same literal. When b grows it must move to a block of its own, or the
    // appended byte would show up in the copy as well.
    GBuffer copy(b);
    EXPECT_EQ(copy.Data(), b.Data());
    b.AppendByte('!');
    EXPECT_TRUE(b.IsOwned());
    EXPECT_EQ(b.Capacity(), 8);  // block of 10 bytes
    EXPECT_EQ(Str(b), "hello!");
    EXPECT_STREQ(copy.CString(), "hello");
}

// AppendByte writes straight into borrowed memory when there is room: 10 + 3 = 13 bytes are needed
// and the owner declared 100. The buffer goes on referencing, so the owner sees the new byte.
// Append behaves differently and takes ownership even when the bytes would fit.
TEST(GBuffer, AppendByteFitsInTheOwnersMemory) {
    char owner[100] = {};
    std::memcpy(owner, "0123456789", 10);
    GBuffer b;
    b.Attach(owner, 10, 100);
    b.AppendByte('X');
    EXPECT_FALSE(b.IsOwned());
    EXPECT_EQ(b.Data(), reinterpret_cast<uint8_t*>(owner));
    EXPECT_EQ(owner[10], 'X');
    EXPECT_EQ(b.Length(), 11);
}

TEST(GBuffer, GrowthSizes) {
    // AppendByte: reserve max(8, length + (length + 1) / 3 + 1) when capacity < length + 3.
    GBuffer a;
    a.AppendByte('a');
    EXPECT_EQ(a.Capacity(), 8);
    // Seven more bytes bring the length to 8 without growth. At length 7 the check compares a
    // block of 10 with 7 + 3 = 10, which still fits; at length 8 it needs 11 and the block grows.
    for (int i = 1; i < 8; ++i) a.AppendByte('a');
    EXPECT_EQ(a.Capacity(), 8);
    a.AppendByte('a');  // length 8 -> reserve 8 + 3 + 1 = 12
    EXPECT_EQ(a.Capacity(), 12);

    // AppendUnit: reserve max(8, length + (length + 2) / 3 + 2) when capacity < length + 4.
    GBuffer u;
    // Four units make 8 bytes. The last of them is added at length 6, where 6 + 4 = 10 just fits
    // the 10-byte block.
    for (int i = 0; i < 4; ++i) u.AppendUnit(u'x');
    EXPECT_EQ(u.Capacity(), 8);
    u.AppendUnit(u'y');  // length 8 -> 8 + 3 + 2 = 13
    EXPECT_EQ(u.Capacity(), 13);
    // Unit searches count in 16-bit units, so the fifth unit is found at 4, not at byte offset 8.
    EXPECT_EQ(u.FindUnit(u'y'), 4);

    // Append: needed + needed / 3, at least 8 (capacity word).
    GBuffer b;
    // Needed is old length + new bytes + 2 for the terminator. Here 0 + 3 + 2 = 5, and 5 + 5 / 3 =
    // 6 is raised to the minimum block of 8, so Capacity() is 6. Later 6 + 6 + 2 = 14 becomes 14 +
    // 4 = 18, which gives 16.
    b.Append("abc", 3);  // needed 5 -> 8
    EXPECT_EQ(b.Capacity(), 6);
    const uint8_t* block = b.Data();
    b.Append("def", 3);  // needed 8 fits
    EXPECT_EQ(b.Data(), block);
    b.Append("ghijkl", 6);  // needed 14 -> 18
    EXPECT_EQ(b.Capacity(), 16);
    EXPECT_EQ(Str(b), "abcdefghijkl");

    // A referencing buffer always becomes owned, even when it would fit.
    char owner[64] = "abc";
    GBuffer r;
    r.Attach(owner, 3, 64);
    r.Append("de", 2);  // needed 7 -> 9
    EXPECT_TRUE(r.IsOwned());
    EXPECT_EQ(r.Capacity(), 7);
    EXPECT_EQ(std::string(owner), "abc");

    // Reserve and SetLength.
    GBuffer s;
    // A negative request allocates nothing and leaves the buffer null. Reserve raises the capacity
    // to exactly the size asked for and ignores smaller requests, SetLength grows to exactly the
    // new length, and a negative length is taken as 0.
    s.Reserve(-1);
    EXPECT_EQ(s.Data(), nullptr);
    s.Reserve(10);
    EXPECT_EQ(s.Capacity(), 10);
    s.Reserve(5);
    EXPECT_EQ(s.Capacity(), 10);
    s.SetLength(20);
    EXPECT_EQ(s.Length(), 20);
    EXPECT_EQ(s.Capacity(), 20);
    s.SetLength(-3);
    EXPECT_EQ(s.Length(), 0);
}

TEST(GBuffer, AppendVariantsAndSelfAppend) {
    GBuffer b("ab");
    // Both self-appends have to move to a new block while the source is the old one. "ab" starts
    // with 4 bytes and needs 2 + 2 + 2 = 6, which gives a block of 8; the second append needs 4 +
    // 4 + 2 = 10, which gives 13. The old bytes must stay readable until they have been copied
    // twice.
    b.Append(b);
    EXPECT_EQ(Str(b), "abab");
    b.Append(b);
    EXPECT_EQ(Str(b), "abababab");
    // A null string and counts of zero or less add nothing and raise no error.
    b.Append(static_cast<const char*>(nullptr));
    b.Append("x", 0);
    b.Append("y", -1);
    EXPECT_EQ(Str(b), "abababab");
    b.Append("cd");
    EXPECT_EQ(Str(b), "ababababcd");

    GBuffer lit;
    lit.AttachCString("lit");
    GBuffer sum = lit + GBuffer("eral");
    EXPECT_EQ(Str(sum), "literal");
    EXPECT_STREQ(lit.CString(), "lit");
}

TEST(GBuffer, SizesPastTheLargestCapacityFailAsOutOfMemory) {
    GBuffer b;
    // Both sizes fail because the block needs 2 bytes more than the capacity asked for, which
    // takes even kMaxCapacity - 1 over the limit. A failed Reserve leaves the buffer null, as it
    // was.
    EXPECT_THROW(b.Reserve(GBuffer::kMaxCapacity), GMemoryException);
    EXPECT_THROW(b.Reserve(GBuffer::kMaxCapacity - 1), GMemoryException);
    EXPECT_EQ(b.Data(), nullptr);

    // A buffer that claims a huge length: the size checks fail before any byte is touched.
    static const char small[8] = "abcdefg";
    GBuffer huge;
    // Only 8 bytes really exist behind the claimed length, so copying or searching the data would
    // run out of bounds. Each operation must therefore compute and check the new size first, and
    // must leave the reference unchanged when it throws.
    huge.Attach(small, GBuffer::kMaxCapacity - 2, GBuffer::kMaxCapacity);
    EXPECT_THROW(huge.AppendByte('x'), GMemoryException);
    EXPECT_THROW(huge.AppendUnit(u'x'), GMemoryException);
    EXPECT_THROW(huge.Append("xyz", 3), GMemoryException);
    EXPECT_THROW(huge.Replace(0, 0, "xyz", 3), GMemoryException);
    EXPECT_EQ(huge.Data(), reinterpret_cast<const uint8_t*>(small));
}

// ---------------------------------------------------------------------------
// Replace, Mid, termination

TEST(GBuffer, ReplaceInPlaceAndByReallocation) {
    GBuffer b;
    // With 30 bytes reserved, replacements of equal and shorter length stay in the same block, and
    // only the tail after the replaced range has to move.
    b.Reserve(30);
    b.Assign("hello world", 11);
    const uint8_t* block = b.Data();
    b.Replace(6, 5, "there", 5);
    EXPECT_EQ(b.Data(), block);
    EXPECT_EQ(Str(b), "hello there");
    b.Replace(0, 5, "hi", 2);
    EXPECT_EQ(Str(b), "hi there");
    b.Delete(2, 6);
    EXPECT_EQ(Str(b), "hi");
    b.Replace(2, 0, GBuffer("!"));
    EXPECT_EQ(Str(b), "hi!");

    // The new length is 3 - 1 + 8 = 10. With the terminator that makes 12, plus a third for growth
    // gives 16, so Capacity() is 14.
    GBuffer small("abc");  // capacity 5; new length 10 -> block 12 + 4 = 16
    small.Replace(1, 1, "1234567890", 8);
    EXPECT_EQ(Str(small), "a12345678c");
    EXPECT_EQ(small.Capacity(), 14);

    GBuffer ref;
    ref.AttachCString("abcdef");
    // Even a deletion makes a copy here, since moving the tail in place would write into the
    // literal.
    ref.Delete(1, 2);  // referencing: L = 4 -> block 6 + 2 = 8
    EXPECT_TRUE(ref.IsOwned());
    EXPECT_EQ(Str(ref), "adef");
    EXPECT_EQ(ref.Capacity(), 6);

    // New bytes taken from the buffer itself.
    GBuffer self("abcdefgh");
    // The reserve keeps both replacements in place, which is the hard case: moving the tail may
    // overwrite source bytes that have not been copied yet. In the second call the buffer is
    // inserted into itself, so its old 11 bytes replace 3 of them and the length becomes 11 - 3 +
    // 11 = 19.
    self.Reserve(40);
    self.Replace(0, 1, self.Data() + 4, 4);
    EXPECT_EQ(Str(self), "efghbcdefgh");
    self.Replace(2, 3, self);
    EXPECT_EQ(Str(self), "efefghbcdefghcdefgh");
}

// A count of -1 means up to the end, and a count that is too large is cut. A position at or past
// the end gives an empty result, and a negative one is taken as 0 without shortening the count, so
// (-2, 2) gives "he". Non-empty results are owned and sized exactly.
TEST(GBuffer, Mid) {
    const GBuffer hello("hello");
    struct Case {
        int32_t position, n;
        const char* expected;
    } cases[] = {{3, -1, "lo"}, {6, 1, ""}, {5, -1, ""}, {0, 2, "he"}, {1, 100, "ello"}, {0, 0, ""}, {-2, 2, "he"}};
    for (const Case& c : cases) {
        GBuffer m = hello.Mid(c.position, c.n);
        EXPECT_EQ(Str(m), c.expected) << c.position << "," << c.n;
        if (m.Length() > 0) {
            EXPECT_TRUE(m.IsOwned());
            EXPECT_EQ(m.Capacity(), m.Length());
        }
    }
    GBuffer out("previous");
    hello.Mid(1, 3, out);
    EXPECT_EQ(Str(out), "ell");
    // Source and output are the same buffer here, so the slice must be taken before the output is
    // overwritten.
    out.Mid(1, -1, out);
    EXPECT_EQ(Str(out), "ll");
}

TEST(GBuffer, CStringOnReferencingBuffers) {
    static const char text[] = "hello world";
    GBuffer terminated;
    terminated.AttachCString(text);
    // AttachCString counts the terminator in the capacity, so CString() can see it and return the
    // owner's pointer without a copy.
    EXPECT_EQ(terminated.CString(), text);
    EXPECT_FALSE(terminated.IsOwned());

    GBuffer part;
    // The declared capacity allows a look at the byte after the data. It is a space, not a
    // terminator, and since the owner's memory must not be changed, the buffer makes a terminated
    // copy and becomes owned.
    part.Attach(text, 5, 12);  // next byte is ' '
    const char* s = part.CString();
    EXPECT_NE(s, text);
    EXPECT_STREQ(s, "hello");
    EXPECT_TRUE(part.IsOwned());

    // The owner gave exactly the data: the byte after it is not looked at.
    char* exact = static_cast<char*>(std::malloc(4));
    std::memcpy(exact, "abcd", 4);
    GBuffer tight;
    tight.Attach(exact, 4, 4);
    EXPECT_STREQ(tight.CString(), "abcd");
    EXPECT_TRUE(tight.IsOwned());
    std::free(exact);

    GBuffer owned("xyz");
    // Writing over the terminator of an owned buffer is repaired by the next CString(), which sets
    // the end again instead of relying on what is there.
    owned.Data()[3] = 'q';
    EXPECT_STREQ(owned.CString(), "xyz");

    // Two units fill bytes 0 to 3, and both bytes after them must be zero so that the text also
    // ends correctly when read as 16-bit units.
    GBuffer wide = Units(u"ab");
    const char* w = wide.CString();
    EXPECT_EQ(w[4], 0);
    EXPECT_EQ(w[5], 0);
}

TEST(GBuffer, TerminatedDataAlwaysOwns) {
    static const char text[] = "abc";
    GBuffer b;
    b.AttachCString(text);
    // The pointer returned here is writable, so a referencing buffer is copied first even though
    // its text is already terminated. Two zero bytes follow the text, at 3 and 4.
    char* t = b.TerminatedData();
    EXPECT_NE(t, text);
    EXPECT_STREQ(t, "abc");
    EXPECT_EQ(t[4], 0);
    EXPECT_TRUE(b.IsOwned());
}

TEST(GBuffer, SwapExchangesEverything) {
    GBuffer a("one");
    GBuffer b;
    b.AttachCString("two!");
    const uint8_t* ad = a.Data();
    const uint8_t* bd = b.Data();
    // Ownership has to travel with the pointer. If only the pointers were exchanged, b would treat
    // the literal as a block of its own.
    a.Swap(b);
    EXPECT_EQ(a.Data(), bd);
    EXPECT_FALSE(a.IsOwned());
    EXPECT_EQ(b.Data(), ad);
    EXPECT_TRUE(b.IsOwned());
    EXPECT_EQ(a.Length(), 4);
    EXPECT_EQ(b.Length(), 3);
}

// ---------------------------------------------------------------------------
// Searching

TEST(GBuffer, Find) {
    // An empty pattern is found at 0 whatever the start, even past the end. A negative start is
    // taken as 0, and overlapping beginnings must not be skipped: "aab" in "aaab" is found at 1.
    struct Case {
        const char* text;
        const char* pattern;
        int32_t start;
        int32_t expected;
    } cases[] = {
        {"", "", 0, 0},          {"", "", 5, 0},          {"abc", "", 7, 0},       {"", "a", 0, -1},
        {"abcabc", "bc", 0, 1},  {"abcabc", "bc", 2, 4},  {"abcabc", "bc", 5, -1}, {"abcabc", "abc", 3, 3},
        {"abc", "abcd", 0, -1},  {"aaab", "aab", 0, 1},   {"abc", "c", -4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GBuffer(c.text).Find(GBuffer(c.pattern), c.start), c.expected)
            << c.text << " / " << c.pattern << " @" << c.start;

    // Units: only whole units at even offsets match.
    const GBuffer wide = Units(u"\u6162\u6300xy");
    EXPECT_EQ(wide.Find(Units(u"x"), 0, true), 2);
    // With the unit flag set, start and result both count units. A start of 3 lies past the x in
    // unit 2, so there is no match; taken as byte 3 it would still have found the pair at byte 4.
    EXPECT_EQ(wide.Find(Units(u"xy"), 3, true), -1);
    EXPECT_EQ(wide.Find(Units(u"\u6162"), 0, true), 0);
    EXPECT_EQ(wide.Find(Units(u"\u6162"), 1, true), -1);
    const uint8_t straddling[] = {0x61, 0x00};  // second byte of unit 0, first of unit 1
    // In memory the wide text begins 62 61 00 63, so the pair 61 00 sits at byte 1. The byte
    // search finds it there, while the unit search must reject it because it spans two units.
    EXPECT_EQ(wide.Find(GBuffer(straddling, 2), 0, false), 1);
    EXPECT_EQ(wide.Find(GBuffer(straddling, 2), 0, true), -1);
}

TEST(GBuffer, ByteAndUnitSearches) {
    const GBuffer b("a,b;c,d");
    EXPECT_EQ(b.FindByte(','), 1);
    EXPECT_EQ(b.FindByte(',', 2), 5);
    EXPECT_EQ(b.FindByte(',', 6), -1);
    EXPECT_EQ(b.FindByte('z'), -1);
    // Backward searches accept a start past the end and begin from the last byte. The commas are
    // at 1 and 5, so a start of 4 gives 1.
    EXPECT_EQ(b.FindLastByte(',', 100), 5);
    EXPECT_EQ(b.FindLastByte(',', 4), 1);
    EXPECT_EQ(b.FindLastByte(',', 0), -1);
    const uint8_t seps[] = {';', ','};
    EXPECT_EQ(b.FindFirstOf(seps, 2), 1);
    EXPECT_EQ(b.FindFirstOf(seps, 2, 2), 3);
    EXPECT_EQ(b.FindFirstOf(seps, 0), -1);
    const uint8_t letters[] = {'a', 'b', ','};
    EXPECT_EQ(b.FindFirstNotOf(letters, 3), 3);
    // With an empty set each byte counts as "not of the set", so the start itself is returned as
    // long as it lies inside the text. Position 7 equals the length and gives -1.
    EXPECT_EQ(b.FindFirstNotOf(letters, 0, 4), 4);
    EXPECT_EQ(b.FindFirstNotOf(letters, 0, 7), -1);

    const GBuffer w = Units(u"x/y/z");
    EXPECT_EQ(w.FindUnit(u'/'), 1);
    EXPECT_EQ(w.FindUnit(u'/', 2), 3);
    EXPECT_EQ(w.FindLastUnit(u'/', 10), 3);
    EXPECT_EQ(w.FindLastUnit(u'/', 2), 1);
    const char16_t set[] = {u'z', u'y'};
    EXPECT_EQ(w.FindFirstOfUnits(set, 2), 2);
    const char16_t notSet[] = {u'x', u'/'};
    EXPECT_EQ(w.FindFirstNotOfUnits(notSet, 2), 2);
    EXPECT_EQ(w.FindFirstNotOfUnits(notSet, 0, 4), 4);
    EXPECT_EQ(GBuffer().FindByte('a'), -1);
    EXPECT_EQ(GBuffer().FindLastUnit(u'a', 3), -1);
}

// ---------------------------------------------------------------------------
// Comparison and hashing

TEST(GBuffer, EqualityAndOrdering) {
    // The array is already in ascending order, so comparing the indexes predicts each operator's
    // result for all 25 pairs. It includes a prefix ("ab" before "abc") and the empty text, which
    // sorts first.
    const char* ordered[] = {"", "ab", "abc", "abd", "b"};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const GBuffer a(ordered[i]), b(ordered[j]);
            EXPECT_EQ(a < b, i < j) << i << j;
            EXPECT_EQ(a > b, i > j) << i << j;
            EXPECT_EQ(a <= b, i <= j) << i << j;
            EXPECT_EQ(a == b, i == j) << i << j;
            EXPECT_EQ(a != b, i != j) << i << j;
        }
    // Bytes compare as unsigned values. Read as signed chars, 0x80 would be -128 and would sort
    // before 0x7F.
    const uint8_t lo[] = {0x7F}, hi[] = {0x80};
    EXPECT_LT(GBuffer(lo, 1), GBuffer(hi, 1));
    const uint8_t withZero[] = {'a', 0, 'b'};
    EXPECT_NE(GBuffer(withZero, 3), GBuffer("a"));
    GBuffer ref;
    ref.AttachCString("abc");
    EXPECT_EQ(ref, GBuffer("abc"));
}

TEST(GBuffer, Hash) {
    EXPECT_EQ(GBuffer().Hash(), 0u);
    EXPECT_EQ(GBuffer("ab").Hash(), 1138u);  // h = 2; 32 ^ 'a' = 65; 1040 ^ 'b' = 1138
    // The two shifted halves do not overlap, so each step is a rotation by 4
    // bits; a text long enough for the high bits to come round again.
    const std::string text = "The quick brown fox jumps over the lazy dog \xff\x80";
    uint32_t h = static_cast<uint32_t>(text.size());
    // The byte has to be unsigned here: a sign-extended 0xFF would flip the upper 24 bits of the
    // hash as well. The length is the starting value, as in the short example.
    for (unsigned char c : text) h = ((h << 4) | (h >> 28)) ^ c;
    EXPECT_EQ(GBuffer(text.data(), static_cast<int32_t>(text.size())).Hash(), h);
}

// ---------------------------------------------------------------------------
// Numbers

TEST(GBuffer, IntegerFormatting) {
    GBuffer b;
    b.SetInt(-2147483647 - 1);
    EXPECT_EQ(Str(b), "-2147483648");
    b.SetUnsigned(0);
    EXPECT_EQ(Str(b), "0");
    b.SetIntPadded(42, 5);
    EXPECT_EQ(Str(b), "00042");
    // The width counts digits only and the minus sign comes on top, so -42 at width 5 takes six
    // characters.
    b.SetIntPadded(-42, 5);
    EXPECT_EQ(Str(b), "-00042");
    b.SetIntPadded(123456, 2);
    EXPECT_EQ(Str(b), "123456");
    b.SetIntPadded(7, 2000);  // cut to the scratch area, never past it
    EXPECT_EQ(b.Length(), 1023);
    // The padding comes first and the 7 would be the last of 2000 digits, so after the cut only
    // zeros are left.
    EXPECT_EQ(b.Data()[1022], '0');
}

TEST(GBuffer, SetDouble) {
    // Zeros at the end of a fraction are trimmed, and so is a point left bare, but zeros that
    // belong to the number stay: "100", "10" and the exponent in "1.5e+10". Text after the number,
    // as in "120.000 pt", keeps its zeros too.
    struct Case {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {2.5, "%f", "2.5"},       {3.0, "%f", "3"},           {-0.125, "%f", "-0.125"},
        {100.0, "%f", "100"},     {1234.5678, "%.2f", "1234.57"}, {1e-9, "%f", "0"},
        {10.0, "%.0f", "10"},     {1.5e10, "%.1e", "1.5e+10"},  {1.5e20, "%g", "1.5e+20"},
        {120.0, "%.3f pt", "120.000 pt"},
    };
    for (const Case& c : cases) {
        GBuffer b;
        b.SetDouble(c.value, c.format);
        EXPECT_EQ(Str(b), c.expected) << c.value << " " << c.format;
    }
    GBuffer inf;
    // Infinity is written as the largest finite double with the same sign, so the output remains a
    // readable number instead of "inf".
    inf.SetDouble(HUGE_VAL, "%g");
    EXPECT_EQ(Str(inf), "1.79769e+308");
    inf.SetDouble(-HUGE_VAL, "%f");
    EXPECT_EQ(inf.Data()[0], '-');
    EXPECT_EQ(inf.Length(), 310);  // "-" + 309 digits, fraction trimmed
}

TEST(GBuffer, ParsingNumbers) {
    struct Case {
        const char* text;
        int64_t expected;
    } cases64[] = {
        {"  -123abc", -123},
        {"+77", 77},
        {"\b\t\n\v\r 5", 5},
        {"\f5", 0},  // form feed is not white space here
        {"", 0},
        {"-", 0},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"18446744073709551617", 1},  // wraps
        {"12 34", 12},
    };
    for (const Case& c : cases64) EXPECT_EQ(GBuffer(c.text).ToInt64(), c.expected) << c.text;

    EXPECT_EQ(GBuffer(" 42x").ToInt(), 42);
    EXPECT_EQ(GBuffer("-17").ToInt(), -17);
    // ToInt stops at the 32-bit limits, unlike ToInt64, which wraps around on overflow: 2^64 + 1
    // comes out as 1.
    EXPECT_EQ(GBuffer("99999999999").ToInt(), INT32_MAX);
    EXPECT_EQ(GBuffer("-99999999999").ToInt(), INT32_MIN);
    EXPECT_EQ(GBuffer().ToInt(), 0);
    EXPECT_DOUBLE_EQ(GBuffer("2.75e1").ToDouble(), 27.5);

    // Parsing a referencing buffer terminates a copy, never the owner's bytes.
    static const char digits[] = "12345";
    GBuffer part;
    // The byte after the three attached digits is '4'. Without a terminated copy the parser would
    // run on and return 12345.
    part.Attach(digits, 3, 6);
    EXPECT_EQ(part.ToInt(), 123);
    EXPECT_STREQ(digits, "12345");
}

TEST(GBuffer, MakeFixedFormat) {
    GBuffer b;
    b.MakeFixedFormat(0);
    EXPECT_STREQ(b.CString(), "%1.0f");
    b.MakeFixedFormat(5);
    EXPECT_STREQ(b.CString(), "%1.5f");
    b.MakeFixedFormat(12);
    EXPECT_STREQ(b.CString(), "%1.12f");
    b.MakeFixedFormat(99);
    EXPECT_STREQ(b.CString(), "%1.99f");
}

// ---------------------------------------------------------------------------
// FormatReal

std::string Real(double x, bool space = false) {
    // Returns the FormatReal text as a plain string; the space flag asks for one blank after the
    // number.
    GBuffer b;
    GBuffer::FormatReal(x, b, space);
    return Str(b);
}

// The magnitude selects the rule. Up to 1e-16 the result is "0"; below 0.1 six significant digits
// are kept and the rest is cut off, so 0.099999999 gives "0.0999999"; up to 9999.99999 there are
// five decimals with rounding; above that the value is limited to 1e50 and printed with five
// decimals. Trailing zeros go in each case, zero carries no sign, and NaN gives "0".
TEST(GBuffer, FormatRealExamples) {
    struct Case {
        double x;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {0.333333333, "0.33333"},
        {-2, "-2"},
        {12345.678, "12345.678"},
        {0.012345678, "0.0123456"},
        {0.0000123456789, "0.0000123456"},
        {0.1, "0.1"},
        {0.099999999, "0.0999999"},
        {-0.05, "-0.05"},
        {0.000015, "0.000015"},
        {1e-10, "0.0000000001"},
        {2e-16, "0.0000000000000002"},
        {1e-17, "0"},
        {-1e-17, "0"},
        {0.000004, "0.000004"},
        {9999.99999, "9999.99999"},
        {9999.999994, "9999.99999"},
        {10000, "10000"},
        {-123456.000001, "-123456"},
        {1e60, "100000000000000007629769841091887003294964970946560"},
        {-HUGE_VAL, "-100000000000000007629769841091887003294964970946560"},
        {0.5, "0.5"},
        {1.000005, "1.00001"},  // half rounds up in magnitude
        {-1.000005, "-1.00001"},
        {0.123454, "0.12345"},
        {1000, "1000"},
        {100.1, "100.1"},
        {std::nan(""), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Real(c.x), c.expected) << c.x;
    EXPECT_EQ(Real(0.0, true), "0 ");
    EXPECT_EQ(Real(1.5, true), "1.5 ");
    EXPECT_EQ(Real(0.012345678, true), "0.0123456 ");
    EXPECT_EQ(Real(12345.678, true), "12345.678 ");
}

TEST(GBuffer, FormatRealReplacesTheBufferContents) {
    GBuffer b("previous contents");
    GBuffer::FormatReal(3.25, b, false);
    EXPECT_EQ(Str(b), "3.25");
    EXPECT_TRUE(b.IsOwned());
    EXPECT_GE(b.Capacity(), 64);
}

// Checks one FormatReal text against the value it was made from, by reading
// it back with strtod.
void CheckRealAgainstOracle(double x) {
    const std::string s = Real(x);
    // Seventeen significant digits identify a double exactly, so a reported failure can be
    // reproduced from the message.
    SCOPED_TRACE(testing::Message() << std::setprecision(17) << x << " -> " << s);
    ASSERT_FALSE(s.empty());
    ASSERT_EQ(s.find_first_not_of("-0123456789."), std::string::npos);
    const size_t dot = s.find('.');
    if (dot != std::string::npos) {
        ASSERT_NE(s.back(), '0');
        ASSERT_NE(s.back(), '.');
    }
    const double v = std::strtod(s.c_str(), nullptr);
    const double ax = std::fabs(x);
    // Values that round to zero print as "0" without a sign, so signs are compared only when the
    // text reads back as something else.
    if (v != 0) {
        ASSERT_EQ(std::signbit(v), std::signbit(x));
    }
    const double av = std::fabs(v);

    if (ax > 9999.99999) {
        char ref[128];
        // The reference applies the 1e50 limit before printing. The result has 51 digits, a point
        // and five decimals, which fits the array with room to spare.
        std::snprintf(ref, sizeof ref, "%.5f", std::fmax(-1e50, std::fmin(1e50, x)));
        std::string r = ref;
        if (r.find('.') != std::string::npos) {
            while (r.back() == '0') r.pop_back();
            if (r.back() == '.') r.pop_back();
        }
        EXPECT_EQ(s, r);
    } else if (ax > 1e-16 && ax < 0.1) {
        // Six significant digits, truncated: never above the value, less than
        // one unit of the sixth digit below it (plus the product's rounding).
        const double unit = std::pow(10.0, std::floor(std::log10(ax)) - 5);
        EXPECT_LE(av, ax * (1 + 1e-12));
        EXPECT_LT(ax - av, unit * (1 + 1e-6));
        const std::string digits = s.substr(s.find('.') + 1);
        const size_t firstSignificant = digits.find_first_not_of('0');
        ASSERT_NE(firstSignificant, std::string::npos);
        EXPECT_LE(digits.size() - firstSignificant, 6u);
    } else {
        // Five decimals, half rounding away from zero.
        if (dot != std::string::npos) {
            EXPECT_LE(s.size() - dot - 1, 5u);
        }
        const long double scaled = static_cast<long double>(ax) * 100000.0L;
        // Turns the text back into a whole number of 1e-5 steps. Adding a half before the floor
        // absorbs the tiny error of reading a decimal text into a double.
        const long double n = std::floor(static_cast<long double>(av) * 100000.0L + 0.5L);
        const long double expected = std::floor(scaled + 0.5L);
        // Within 1e-6 of a tie the binary value may fall on either side, so the exact step is not
        // compared there. The check that follows still limits the error to half a step.
        if (std::fabs(scaled - std::floor(scaled) - 0.5L) > 1e-6L) {
            EXPECT_EQ(n, expected);
        }
        EXPECT_LE(std::fabs(n - scaled), 0.5L + 1e-6L);
    }
}

TEST(GBuffer, FormatRealAgainstStrtod) {
    // The seed is fixed, so a failure comes back on the next run.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> exponent(-18.0, 8.0);
    std::uniform_int_distribution<int> sign(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // Drawing the exponent instead of the value gives each power of ten from 1e-18 to 1e8 an
        // equal share, so all the ranges of FormatReal are reached. Drawn evenly, nearly all
        // values would be large.
        double x = std::pow(10.0, exponent(rng));
        if (sign(rng)) x = -x;
        CheckRealAgainstOracle(x);
        if (HasFatalFailure() || HasFailure()) return;
    }
    // Ties and values on the decimal grid.
    for (int k = -200000; k <= 200000; k += 7) {
        // A step of 7 shares no factor with 10, so the last decimal runs through all ten digits.
        // The three calls give values on the five-decimal grid, ties halfway between grid points,
        // and magnitudes up to 0.02, which fall under the six-digit rule.
        CheckRealAgainstOracle(k / 100000.0);
        CheckRealAgainstOracle(k / 100000.0 + 0.000005);
        CheckRealAgainstOracle(k / 10000000.0);
        if (HasFailure()) return;
    }
    // Around the range limits.
    const double limits[] = {0.1, 9999.99999, 1e-16, 1e50, 10000.0};
    for (double l : limits)
        for (double f = -4; f <= 4; ++f) {
            // Negative f starts one double below the limit and the others one above it, and the
            // factor then moves a few more last places away. The limit's own magnitude is covered
            // by the negated call that follows.
            CheckRealAgainstOracle(std::nextafter(l, f < 0 ? 0.0 : HUGE_VAL) * (1 + f * 1e-16));
            CheckRealAgainstOracle(-l);
        }
}

}  // namespace
