// The small value operations: name text, numbers with infinity, rectangles
// and matrices, typed dictionary entries, text decoding, image sizes,
// copying dictionary contents, mapping objects and making streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "GAException.h"
#include "GAValueUtilities.h"
#include "GMemoryInStream.h"
#include "GPlatformEncoding.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "ObjectLayerTestSupport.h"

using namespace objtest;
using namespace std::string_literals;

namespace {

// Infinity exists only on the double side of these calls: in an array it is held as 1000000000 or
// -1000000000, so expected values use kInf for what is read back and the integers for what is
// stored.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Drains the stream until Read returns zero or less. The step of 7 is smaller than the 12 bytes of
// "<x:xmpmeta/>", so that text cannot arrive in one Read and the reader has to keep its position
// between calls. Appending the piece each time relies on Read replacing the buffer's content.
std::string ReadInPieces(GInStream& in) {
    std::string all;
    GBuffer piece;
    while (in.Read(piece, 7) > 0) all += Str(piece);
    return all;
}

}  // namespace

class GAValueUtilitiesTest : public ObjectLayerTest {
protected:
    // Builds a direct array owned by the fixture's document. The wrappers are handles: Append
    // works through a const one, and the copy returned here still refers to the same array.
    GAArray NumberArray(std::initializer_list<double> values) {
        const GAArray array(fDoc, kGADirect);
        for (const double v : values) array.Append(GANumber(fDoc, v, kGADirect));
        return array;
    }
};

// ---------------------------------------------------------------------------
// Name text

TEST(GAUnescapeNameTest, DecodesEscapesAndKeepsEveryOtherNumberSign) {
    // An escape is "#" followed by two hex digits of either case. Anything else keeps its "#" and
    // decoding goes on at the byte that broke the pattern. For "#4#41" the second "#" is no digit,
    // so "#4" is kept, and "#41" then becomes "A", giving "#4A".
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"A#20B", "A B"},
        {"#e9#E9", "\xE9\xE9"},
        {"#2f#2F", "//"},
        {"#41#42", "AB"},
        {"#", "#"},          // final "#"
        {"A#", "A#"},
        {"##", "##"},        // "#" then "#" that starts again at the end
        {"##41", "#A"},      // the second "#" still begins an escape
        {"#4", "#4"},        // one digit at the end
        {"#4#41", "#4A"},    // one digit, then "#" starts again
        {"#4G", "#4G"},      // one digit and another byte
        {"#GG", "#GG"},      // no digit
        {"#G#41", "#GA"},
        {"Name", "Name"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The buffer has to be new for each case, because UnescapeName appends to what it is
        // given.
        GBuffer out;
        UnescapeName(Bytes(c.in), out);
        EXPECT_EQ(Str(out), c.out) << c.in;
    }
}

// The round trip covers all 256 byte values, zero and "#" among them. The leading "x" must
// survive, which shows that the output is extended and not replaced.
TEST(GAUnescapeNameTest, AppendsAndReadsBackEveryEscapedByte) {
    GBuffer all;
    // The counter is wider than a byte so that it can reach 256; a uint8_t would wrap to 0 and the
    // loop would not end.
    for (int32_t b = 0; b < 256; ++b) all.AppendByte(static_cast<uint8_t>(b));
    GBuffer escaped;
    EscapeName(all, escaped);
    GBuffer out("x");
    UnescapeName(escaped, out);
    EXPECT_EQ(Str(out), "x" + Str(all));
}

// ---------------------------------------------------------------------------
// Numbers, rectangles, matrices

TEST_F(GAValueUtilitiesTest, InfinitiesAreStoredAsTheTwoReservedIntegers) {
    const GAArray array(fDoc, kGADirect);
    // The first write goes to index 2 of an empty array, so the two places before it have to be
    // created. Index 3 then extends the array by one, and index 0 is filled last. Index 1 is never
    // written and stays null.
    PutArrayNumber(-kInf, 2, array);
    PutArrayNumber(kInf, 3, array);
    PutArrayNumber(2.5, 0, array);
    ASSERT_EQ(array.GetCount(), 4);
    GAObject padding;
    array.Get(padding, 1);
    EXPECT_EQ(padding.GetType(), kGANull);
    // Numbers gives -1 for the null at index 1; no -1 was stored.
    EXPECT_EQ(Numbers(array), (std::vector<double>{2.5, -1, -1000000000, 1000000000}));
    EXPECT_EQ(GetArrayNumber(array, 2), -kInf);
    EXPECT_EQ(GetArrayNumber(array, 3), kInf);
    EXPECT_EQ(GetArrayNumber(array, 0), 2.5);

    // The same integers written by anyone else read as infinities too; other
    // numbers near them do not.
    const GAArray other = NumberArray({-1000000000, 1000000000, 999999999, -1000000000.5});
    // Only an exact match counts as infinity. 999999999 and -1000000000.5 lie within one of the
    // limits and still come back as plain numbers.
    EXPECT_EQ(GetArrayNumber(other, 0), -kInf);
    EXPECT_EQ(GetArrayNumber(other, 1), kInf);
    EXPECT_EQ(GetArrayNumber(other, 2), 999999999);
    EXPECT_EQ(GetArrayNumber(other, 3), -1000000000.5);
}

TEST_F(GAValueUtilitiesTest, ArrayNumberReadersThrowForOtherTypes) {
    const GAArray array(fDoc, kGADirect);
    array.Append(GAName(fDoc, Bytes("N"), kGADirect));
    EXPECT_THROW(GetArrayNumber(array, 0), GAExWrongObjectType);
    // The array has one element, so index 5 is past its end.
    EXPECT_THROW(GetArrayNumber(array, 5), GAExWrongObjectType);  // missing: the null object
    double a, b, c, d, e, f;
    EXPECT_THROW(GetRect(array, a, b, c, d), GAExWrongObjectType);
    const GAArray five = NumberArray({1, 2, 3, 4, 5});
    // A matrix needs six numbers; with five, the read of the last one finds nothing and throws as
    // for a wrong type.
    EXPECT_THROW(GetMatrix(five, a, b, c, d, e, f), GAExWrongObjectType);
}

// A rectangle always leaves exactly four elements, whether the array had more or fewer before. Its
// coordinates pass through the same infinity mapping as PutArrayNumber and GetArrayNumber, in both
// directions.
TEST_F(GAValueUtilitiesTest, PutRectTrimsToFourAndPads) {
    const GAArray six = NumberArray({9, 9, 9, 9, 9, 9});
    PutRect(0, -kInf, 612.5, 792, six);
    // All four kept elements are overwritten and the last two of the six are gone; no 9 remains.
    EXPECT_EQ(Numbers(six), (std::vector<double>{0, -1000000000, 612.5, 792}));
    double x1, y1, x2, y2;
    GetRect(six, x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, -kInf);
    EXPECT_EQ(x2, 612.5);
    EXPECT_EQ(y2, 792);

    const GAArray empty(fDoc, kGADirect);
    PutRect(1, 2, 3, 4, empty);
    EXPECT_EQ(Numbers(empty), (std::vector<double>{1, 2, 3, 4}));
}

// Unlike rectangles, matrix values are stored and read as they are. A translation of 1000000000 is
// a legal finite number here and must not turn into infinity.
TEST_F(GAValueUtilitiesTest, PutMatrixReplacesTheArrayAndMapsNoInfinity) {
    const GAArray array(fDoc, kGADirect);
    array.Append(GAName(fDoc, Bytes("Old"), kGADirect));
    // The array starts with a name in it. Six numbers afterwards, with no name in front, show that
    // the old content is dropped and not added to.
    PutMatrix(1, 0, 0, 1, 1000000000, -20.25, array);
    EXPECT_EQ(Numbers(array), (std::vector<double>{1, 0, 0, 1, 1000000000, -20.25}));
    double a, b, c, d, e, f;
    GetMatrix(array, a, b, c, d, e, f);
    EXPECT_EQ(e, 1000000000);  // not read as infinity
    EXPECT_EQ(f, -20.25);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

// ---------------------------------------------------------------------------
// Typed dictionary entries

TEST_F(GAValueUtilitiesTest, BoolEntryWritesOnlyWhatChanges) {
    const GADict dict(fDoc, kGADirect);
    const GName key("Flag");
    // Starts as true so that the failed read has to write false; a reader that left its output
    // alone on failure would be caught.
    bool flag = true;
    EXPECT_FALSE(GetBoolEntry(dict, key, flag));
    EXPECT_FALSE(flag);

    EXPECT_TRUE(PutBoolEntry(dict, key, true));
    // Holding the stored object allows the next put to be judged by identity: an equal value must
    // leave this very object in place, not swap in an equal one.
    GAObject first;
    dict.Get(first, key);
    EXPECT_FALSE(PutBoolEntry(dict, key, true));
    GAObject second;
    dict.Get(second, key);
    EXPECT_TRUE(second.IsSameObject(first));
    EXPECT_TRUE(GetBoolEntry(dict, key, flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(PutBoolEntry(dict, key, false));
    EXPECT_TRUE(GetBoolEntry(dict, key, flag));
    EXPECT_FALSE(flag);
    // The handle still refers to the boolean of the first put, although the dictionary now holds
    // another value.
    EXPECT_EQ(second.GetCreationMode(), kGADirect);

    // A value of another type is no boolean, and is replaced.
    dict.Put(key, GANumber(fDoc, 1, kGADirect));
    flag = true;
    EXPECT_FALSE(GetBoolEntry(dict, key, flag));
    EXPECT_FALSE(flag);
    // The number already reads as false, yet putting false counts as a change: the entry has to
    // become a real boolean, so the type is compared as well as the value.
    EXPECT_TRUE(PutBoolEntry(dict, key, false));
}

// Whether a put changes anything is decided on the characters, not on the stored bytes. Otherwise
// setting the same title from a string in another encoding would count as an edit.
TEST_F(GAValueUtilitiesTest, TextEntryComparesTextNotEncoding) {
    const GADict dict(fDoc, kGADirect);
    const GName key("Title");
    const GString text("Caf\xC3\xA9", GUTF8Encoding::Instance());
    EXPECT_TRUE(PutTextEntry(dict, key, text));
    EXPECT_FALSE(PutTextEntry(dict, key, text));  // twice: one change

    // The same text in another encoding is the same text.
    GString unicode(text);
    // Only the copy changes its encoding; the entry was written from the UTF-8 form.
    unicode.ConvertToUnicode();
    EXPECT_FALSE(PutTextEntry(dict, key, unicode));

    GString read("stale", GUTF8Encoding::Instance());
    EXPECT_TRUE(GetTextEntry(dict, key, read));
    EXPECT_EQ(Utf8(read), "Caf\xC3\xA9");
    EXPECT_TRUE(PutTextEntry(dict, key, GString("Other")));

    // A name with the same letters is not a text entry. Reading it fails and empties the output,
    // and putting the equal text replaces it and reports a change.
    dict.Put(key, GAName(fDoc, Bytes("Other"), kGADirect));
    EXPECT_FALSE(GetTextEntry(dict, key, read));
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_TRUE(PutTextEntry(dict, key, GString("Other")));
}

TEST_F(GAValueUtilitiesTest, BytesEntryComparesBytes) {
    const GADict dict(fDoc, kGADirect);
    const GName key("ID");
    // The length is given explicitly because the first byte is zero, where a plain C string would
    // end.
    const GBuffer bytes("\x00\xFF\x10", 3);
    EXPECT_TRUE(PutBytesEntry(dict, key, bytes));
    EXPECT_FALSE(PutBytesEntry(dict, key, bytes));
    // The new value is a prefix of the old one, so the lengths have to be compared too.
    EXPECT_TRUE(PutBytesEntry(dict, key, GBuffer("\x00\xFF", 2)));
    GBuffer read("stale");
    EXPECT_TRUE(GetBytesEntry(dict, key, read));
    EXPECT_EQ(Str(read), std::string("\x00\xFF", 2));
    // A missing key clears the output, so the bytes of the earlier read cannot be mistaken for its
    // value.
    EXPECT_FALSE(GetBytesEntry(dict, GName("Missing"), read));
    EXPECT_TRUE(read.IsEmpty());
}

TEST_F(GAValueUtilitiesTest, StreamEntriesGiveTheDataOrNothing) {
    const GADict dict(fDoc, kGADirect);
    const GName key("Metadata");
    dict.Put(key, MakeStreamFromBytes(Bytes("<x:xmpmeta/>"), fDoc));
    dict.Put(GName("Number"), GANumber(fDoc, 3, kGADirect));

    GBuffer data;
    EXPECT_TRUE(GetStreamBytesEntry(dict, key, data));
    EXPECT_EQ(Str(data), "<x:xmpmeta/>");
    // The caller owns the reader it receives. Each call sets the pointer anew, to a reader on
    // success and to null on failure.
    std::unique_ptr<GInStream> reader;
    EXPECT_TRUE(GetStreamReaderEntry(dict, key, reader));
    ASSERT_TRUE(reader);
    EXPECT_EQ(ReadInPieces(*reader), "<x:xmpmeta/>");

    // The reader held before is dropped; a value that is no stream gives none.
    EXPECT_FALSE(GetStreamReaderEntry(dict, GName("Number"), reader));
    EXPECT_FALSE(reader);
    EXPECT_FALSE(GetStreamBytesEntry(dict, GName("Number"), data));
    // The buffer held the metadata until this call; a failed read empties it.
    EXPECT_TRUE(data.IsEmpty());
}

// ---------------------------------------------------------------------------
// Text, equality, image sizes

TEST(GADecodePDFTextStringTest, MarksThenUtf8ThenTheAnsiCodePage) {
    // This is a plain TEST without the ObjectLayerTest fixture, so it starts the object layer
    // itself and has to end it again below.
    InstallTestHooks();
    ASSERT_TRUE(InitializeObjectLayer());
    const struct {
        // The inputs with zero bytes need the s suffix: built from a plain literal,
        // "\xFE\xFF\x00\x41" would stop after the mark. Decoding tries the two-byte marks first,
        // then UTF-8, then the code page. A lone E9 would need two more bytes in UTF-8, so it
        // falls through to the code page and becomes e with acute.
        std::string in;
        const char* utf8;
    } cases[] = {
        {"\xFE\xFF\x00\x41"s, "A"},
        {"\xFF\xFE\x41\x00"s, "A"},
        {"\xFE\xFF\x00\xE9\x20\xAC\x00"s, "\xC3\xA9\xE2\x82\xAC"},  // the odd last byte has no partner
        {"\xC3\xA9", "\xC3\xA9"},                                   // UTF-8
        {"\xE9", "\xC3\xA9"},                                       // Windows-1252 e with acute
        {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},                     // 1252: euro sign, Y with diaeresis
        {"\xFE", "\xC3\xBE"},                                       // one byte: no mark
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        GString out;
        DecodePDFTextString(Bytes(c.in), out);
        EXPECT_EQ(Utf8(out), c.utf8);
    }
    GString ansi;
    DecodePDFTextString(Bytes("\xE9"), ansi);
    // The string carries the encoding that was picked, so the chosen branch can be checked
    // directly and not just through the resulting text.
    EXPECT_EQ(ansi.Encoding(), GPlatformEncoding::Default());
    GString utf8;
    DecodePDFTextString(Bytes("\xC3\xA9"), utf8);
    EXPECT_EQ(utf8.Encoding(), GUTF8Encoding::Instance());
    TerminateObjectLayer();
}

TEST_F(GAValueUtilitiesTest, IsDeepEqualComparesEveryLevel) {
    // Every call creates a new dictionary, array and string, so equality of two results can only
    // come from comparing contents. The inner number sits two levels down, which a comparison of
    // the top level alone would miss.
    auto make = [&](double inner) {
        const GADict dict(fDoc, kGADirect);
        const GAArray array = NumberArray({1, inner});
        dict.Put(GName("A"), array);
        dict.Put(GName("T"), GAString(fDoc, Bytes("x"), kGADirect));
        return dict;
    };
    EXPECT_TRUE(IsDeepEqual(make(2), make(2)));
    EXPECT_FALSE(IsDeepEqual(make(2), make(3)));
    EXPECT_FALSE(IsDeepEqual(make(2), GANumber(fDoc, 2, kGADirect)));
}

TEST(GAImageDataSizeTest, WholeBytesPerRowTimesRows) {
    // The bits of a row are rounded up to whole bytes before multiplying by the rows: 9 pixels of
    // 1 bit take 2 bytes, and 5 pixels of 3 components at 16 bits take 240 bits, or 30 bytes, so
    // two rows give 60. A zero or negative side gives 1. The 65536 case exceeds 32 bits, and a
    // product too large for 64 bits stops at the maximum.
    const struct {
        int32_t width, height, components, bits;
        int64_t size;
    } cases[] = {
        {3, 2, 1, 1, 2},
        {0, 100, 3, 8, 1},
        {9, 1, 1, 1, 2},
        {5, 2, 3, 16, 60},
        {100, 50, 4, 8, 20000},
        {3, 0, 1, 8, 1},
        {-3, 2, 1, 8, 1},
        {65536, 65536, 4, 16, 34359738368LL},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageDataSize(GSizeBase<int32_t>(c.width, c.height), c.components, c.bits), c.size)
            << c.width << "x" << c.height;
    }
}

// ---------------------------------------------------------------------------
// Copying, mapping, making streams

TEST_F(GAValueUtilitiesTest, CopyDictContentsReplacesTheTargetWithClones) {
    const GADict source(fDoc, kGADirect);
    const GAArray array = NumberArray({1, 2});
    source.Put(GName("Array"), array);
    source.Put(GName("Name"), GAName(fDoc, Bytes("N"), kGADirect));
    // A second document makes the ownership of the copies visible: a value that was merely shared
    // would still answer with the source's document.
    GADoc other;
    other.Open();
    const GADict target(other, kGADirect);
    // One old key is absent from the source and the other is also present there. Both values must
    // go, so the copy replaces the content and does not merge into it.
    target.Put(GName("Old"), GANumber(other, 7, kGADirect));
    target.Put(GName("Array"), GANumber(other, 8, kGADirect));

    FixedCloneStrategy strategy(kGACloneChild);
    CopyDictContents(source, target, strategy);
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_FALSE(target.Has(GName("Old")));
    GAObject value;
    target.Get(value, GName("Array"));
    EXPECT_FALSE(value.IsSameObject(array));
    EXPECT_TRUE(value.GetDoc().IsSameObject(other));  // made for the target's document
    // Equality by content holds across documents, so the clone matches although it belongs to
    // another one.
    EXPECT_TRUE(IsDeepEqual(value, array));
    target.Get(value, GName("Name"));
    EXPECT_TRUE(GAName(value).Equals("N"));
    EXPECT_TRUE(value.GetDoc().IsSameObject(other));

    // The source keeps its own objects.
    EXPECT_EQ(source.GetCount(), 2);
    source.Get(value, GName("Array"));
    EXPECT_TRUE(value.IsSameObject(array));
    other.Close();
}

TEST_F(GAValueUtilitiesTest, CopyDictContentsOntoItselfChangesNothing) {
    const GADict dict(fDoc, kGADirect);
    const GAArray array = NumberArray({1});
    dict.Put(GName("A"), array);
    // This is a second handle on one dictionary, so source and target are the same object.
    // Clearing the target before copying would lose the entry; it must survive, and as the same
    // array, not a clone.
    const GADict same(dict);
    FixedCloneStrategy strategy(kGACloneChild);
    CopyDictContents(dict, same, strategy);
    EXPECT_EQ(dict.GetCount(), 1);
    GAObject value;
    dict.Get(value, GName("A"));
    EXPECT_TRUE(value.IsSameObject(array));
}

TEST_F(GAValueUtilitiesTest, MapObjectReplacesThroughTheTreeOnlyWithAMap) {
    const GADict a(fDoc, kGAIndirect);
    const GADict b(fDoc, kGAIndirect);
    const GAArray array(fDoc, kGADirect);
    array.Append(GANumber(fDoc, 1, kGADirect));
    array.Append(a);

    GAObjectMap empty;
    // With nothing to replace, the very same object comes back and no copy is made.
    EXPECT_TRUE(MapObject(array, empty).IsSameObject(array));

    GAObjectMap map;
    map.Set(a, b);
    // Replacing an element gives a new array, since changing the old one would alter every other
    // place that refers to it.
    const GAObject mapped = MapObject(array, map);
    ASSERT_FALSE(mapped.IsSameObject(array));
    GAObject element;
    GAArray(mapped).Get(element, 1);
    EXPECT_TRUE(element.IsSameObject(b));
    array.Get(element, 1);
    EXPECT_TRUE(element.IsSameObject(a));  // the original stays as it was
    // An object that is itself a key of the map is exchanged directly.
    EXPECT_TRUE(MapObject(a, map).IsSameObject(b));
}

TEST_F(GAValueUtilitiesTest, StreamsFromBytesAndFromInput) {
    const GAStream fromBytes = MakeStreamFromBytes(Bytes("BT ET"), fDoc);
    GBuffer data;
    fromBytes.GetData(data);
    EXPECT_EQ(Str(data), "BT ET");
    GADict dict;
    fromBytes.GetDict(dict);
    // The new stream's dictionary is empty; not even a Length is entered.
    EXPECT_EQ(dict.GetCount(), 0);
    EXPECT_EQ(dict.GetCreationMode(), kGADirect);

    // The input is 5003 bytes with a tail unlike the rest, so a lost, repeated or cut last block
    // would show.
    const GBuffer source = Bytes(std::string(5000, 'q') + "end");
    GMemoryInStream input(source);
    const GAStream fromInput = MakeStreamFromInput(input, fDoc);
    fromInput.GetData(data);
    EXPECT_EQ(Str(data), std::string(5000, 'q') + "end");
    fromInput.GetDict(dict);
    EXPECT_EQ(dict.GetCount(), 0);
}
