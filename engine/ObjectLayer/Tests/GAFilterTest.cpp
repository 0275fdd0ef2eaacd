// Filter objects: names and type codes, the parameters they read and write,
// and the byte streams they make through the document factory: every coder
// must give back what it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilterObjectTestSupport.h"
#include "GAASCII85Filter.h"
#include "GAASCII85FilterImp.h"
#include "GAASCIIHexFilter.h"
#include "GAASCIIHexFilterImp.h"
#include "GACCITTFilter.h"
#include "GACCITTFilterImp.h"
#include "GADCTFilter.h"
#include "GADCTFilterImp.h"
#include "GADocFactory.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFilterChain.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAFlateFilterImp.h"
#include "GAJBIG2Filter.h"
#include "GAJBIG2FilterImp.h"
#include "GAJPXDecodeStream.h"
#include "GAJPXFilter.h"
#include "GAJPXFilterImp.h"
#include "GALZWFilter.h"
#include "GALZWFilterImp.h"
#include "GARunLengthFilter.h"
#include "GARunLengthFilterImp.h"
#include "GException.h"
#include "GPNGUpEncode.h"
#include "GStringTable.h"
#include "ObjectLayerTestSupport.h"
#include "OvTestSupport.h"
#include "OvExceptionTestSupport.h"

using objtest::ObjectLayerTest;
using filterobjtest::Buf;
using filterobjtest::ByteString;
using filterobjtest::ReadAll;
using filterobjtest::ReadAllAndDelete;
using filterobjtest::Source;
using filterobjtest::Syntax;

// Gives the filter tests short makers for document objects, all tied to the inherited document
// fDoc, and ways to read back what a filter puts into a dictionary. Objects are direct unless a
// test passes another mode. The tests build filters from constructor arguments or from such
// dictionaries, write them out again, and run real bytes through the streams that the filters and
// the document factory make.
class GAFilterTest : public ObjectLayerTest {
protected:
    GADict Dict(int32_t mode = kGADirect) const { return GADict(fDoc, mode); }
    GANumber Num(double v, int32_t mode = kGADirect) const { return GANumber(fDoc, v, mode); }
    GABool Bool(bool v) const { return GABool(fDoc, v, kGADirect); }
    GAName Name(const char* s) const { return GAName(fDoc, GBuffer(s), kGADirect); }

    // What the filter writes as decode parameters, into a dictionary that
    // held something else before.
    std::string Written(const GAFilter& filter, bool encode = false) const {
        const GADict dict = Dict();
        // The stale entry is bait. No expected text in the tests contains it, so a filter must
        // clear the dictionary before it writes; one that only added its own keys would fail every
        // comparison.
        dict.Put(GName("Stale"), Num(1));
        if (encode)
            filter.WriteEncodeParms(dict);
        else
            filter.WriteDecodeParms(dict);
        // Comparing the dictionary as text catches surplus entries as well as wrong values.
        // Expected keys stand in byte order, which is why ColorTransform comes before Colors: a
        // capital T sorts below a small s.
        return Syntax(dict);
    }

    double Entry(const GADict& dict, const char* key) const {
        GANumber n;
        dict.GetNumber(n, GName(key));
        return n.GetValue();
    }

    GADocFactory& Factory() const { return *GetDocFactory(); }
};

// ---------------------------------------------------------------------------
// Names and type codes

TEST_F(GAFilterTest, TypeOfNameFollowsTheFirstLetters) {
    // The rows pin down how little of a name counts. Names in A give 0 if they hold an H and 1 if
    // not, so "AbcdeH" is 0 and "ASCII" is 1. "Crypt" is 2 for its C alone. J needs a second
    // letter, B for 7 or P for 8, in capitals. 255 stands for no known type.
    const struct {
        const char* name;
        int32_t type;
    } cases[] = {
        {"AHx", 0},          {"A85", 1},          {"ASCIIHexDecode", 0}, {"ASCII85Decode", 1},
        {"ASCII", 1},        {"A", 1},            {"AbcdeH", 0},         {"CCF", 2},
        {"CCITTFaxDecode", 2}, {"Crypt", 2},      {"DCT", 3},            {"DCTDecode", 3},
        {"Fl", 4},           {"FlateDecode", 4},  {"LZW", 5},            {"LZWDecode", 5},
        {"RL", 6},           {"RunLengthDecode", 6}, {"JBIG2Decode", 7}, {"JB", 7},
        {"JPXDecode", 8},    {"JP", 8},           {"J", 255},            {"JX", 255},
        {"Jbig2", 255},      {"", 255},           {"XFilter", 255},      {"flateDecode", 255},
    };
    for (const auto& c : cases) EXPECT_EQ(GAFilter::GetTypeOfName(GBuffer(c.name)), c.type) << c.name;
}

TEST_F(GAFilterTest, NamesDisplayNamesAndCompressionOfTypes) {
    // The position in each of these tables is the type code, so the order must not change. The
    // display table has a tenth entry, used for the unknown type.
    const char* names[] = {"ASCIIHexDecode", "ASCII85Decode",   "CCITTFaxDecode", "DCTDecode", "FlateDecode",
                           "LZWDecode",      "RunLengthDecode", "JBIG2Decode",    "JPXDecode"};
    const char* display[] = {"ASCII Hex", "ASCII 85", "CCITT Fax", "JPEG",     "ZIP",
                             "LZW",       "RunLength", "JBIG2",    "JPEG2000", "Unknown"};
    // Only codes 0, 5 and 6 (hex, LZW and run length) count as not modern; ASCII85 is on the
    // modern side.
    const bool modern[] = {false, true, true, true, true, false, false, true, true};
    for (int32_t type = 0; type < 9; ++type) {
        EXPECT_EQ(filterobjtest::Str(GAFilter::GetNameOfType(type)), names[type]);
        // Name to code and code to name must be inverse to each other for all nine types.
        EXPECT_EQ(GAFilter::GetTypeOfName(GAFilter::GetNameOfType(type)), type);
        EXPECT_EQ(GAFilter::IsModernCompression(type), modern[type]) << type;
        EXPECT_EQ(IsModernFilterKind(type), modern[type]) << type;
        // Display names have consecutive string ids from 1000501, so type 8 uses 1000509 and the
        // id after it, 1000510, holds "Unknown".
        EXPECT_EQ(filterobjtest::Str(GStringTable::GetString(1000501 + type).Bytes()), display[type]);
    }
    // An unknown type counts as modern, in the static method and in the free function alike.
    // Callers cannot use a true answer as proof that the type is known.
    EXPECT_TRUE(GAFilter::IsModernCompression(255));
    EXPECT_TRUE(IsModernFilterKind(255));
    EXPECT_EQ(filterobjtest::Str(GStringTable::GetString(1000510).Bytes()), display[9]);
    // A code outside the table gives an empty name, not an exception, below the range as well as
    // above it.
    EXPECT_TRUE(GAFilter::GetNameOfType(255).IsEmpty());
    EXPECT_TRUE(GAFilter::GetNameOfType(-1).IsEmpty());
}

TEST_F(GAFilterTest, EachKindAnswersOnlyItsOwnDowncast) {
    // Each element is a plain GAFilter, so the derived handles are cut down to their base. The
    // kind survives because it lives in the shared implementation object, not in the handle. The
    // order must follow the type codes, since the loop uses the index as the expected type.
    const GAFilter filters[] = {
        GAASCIIHexFilter(),
        GAASCII85Filter(),
        GACCITTFilter(0, false, false, 1728, 0, true, false, 0),
        GADCTFilter(-1, 8, 8, 3, 95),
        GAFlateFilter(1, 1, 1, 8),
        GALZWFilter(1, 1, 8, 1, 1),
        GARunLengthFilter(),
        GAJBIG2Filter(),
        GAJPXFilter(GSizeBase<int32_t>(8, 8), 3, 8, 1.0, true),
    };
    for (int32_t type = 0; type < 9; ++type) {
        GAFilterImp* imp = filters[type].GetImp();
        EXPECT_EQ(filters[type].GetType(), type);
        // The answers stand in type code order too, as void pointers so that nine unrelated
        // pointer types fit one array. For type 4 only answers[4], the Flate one, may be non-null.
        const void* answers[] = {imp->AsASCIIHexFilter(), imp->AsASCII85Filter(), imp->AsCCITTFilter(),
                                 imp->AsDCTFilter(),      imp->AsFlateFilter(),   imp->AsLZWFilter(),
                                 imp->AsRunLengthFilter(), imp->AsJBIG2Filter(), imp->AsJPXFilter()};
        for (int32_t other = 0; other < 9; ++other)
            EXPECT_EQ(answers[other] != nullptr, other == type) << type << " as " << other;
    }
}

TEST_F(GAFilterTest, HandlesShareOneCountedFilter) {
    // A default-made handle has no filter behind it, and IsValid is how to tell.
    GAFilter empty;
    EXPECT_FALSE(empty.IsValid());
    GAFlateFilter flate(12, 5, 1, 8);
    GAFilterImp* imp = flate.GetImp();
    EXPECT_EQ(imp->GetRefCount(), 1);
    {
        GAFilter copy(flate);
        GAFilter assigned;
        assigned = copy;
        // Self-assignment must neither drop nor add a reference. A handle that released its old
        // filter before taking the new one could lose the object here.
        ovtest::AssignToItself(assigned);
        // The three owners are flate, copy and assigned. The raw imp pointer does not count as
        // one.
        EXPECT_EQ(imp->GetRefCount(), 3);
        EXPECT_EQ(assigned.GetImp(), imp);
    }
    // Leaving the block destroys copy and assigned, which takes the count from 3 back to 1.
    EXPECT_EQ(imp->GetRefCount(), 1);
}

// ---------------------------------------------------------------------------
// Decode parameters

TEST_F(GAFilterTest, WritesOnlyTheParametersThatDifferFromTheDefaults) {
    // Builds a Flate filter by way of a dictionary, so these rows test reading and writing in one
    // go.
    const auto flate = [&](std::initializer_list<std::pair<const char*, double>> entries) {
        const GADict parms = Dict();
        for (const auto& e : entries) parms.Put(GName(e.first), Num(e.second));
        return GAFlateFilter(parms);
    };
    const GADict lzwParms = Dict();
    lzwParms.Put(GName("EarlyChange"), Num(0));
    const GADict ccittParms = Dict();
    // K and Columns are the only entries given here; the other values come from the filter's
    // defaults and so must be missing from the written text.
    ccittParms.Put(GName("K"), Num(-1));
    ccittParms.Put(GName("Columns"), Num(2480));
    // Mind the argument order: Flate takes predictor, columns, colours, bits, while LZW takes
    // predictor, colours, bits, columns, early change. So GAFlateFilter(2, 7, 4, 16) writes
    // Columns 7 and Colors 4. In the DCT rows, an unset transform (-1) is written as 0 for four
    // colours but left out for three.
    const struct {
        const char* what;
        GAFilter filter;
        const char* written;
    } cases[] = {
        {"Flate without predictor ignores Colors", flate({{"Predictor", 1}, {"Colors", 3}}), "<< >>"},
        {"Flate with a PNG predictor", flate({{"Predictor", 12}, {"Colors", 3}, {"BitsPerComponent", 8}, {"Columns", 100}}),
         "<< /Colors 3 /Columns 100 /Predictor 12 >>"},
        {"Flate with everything", GAFlateFilter(2, 7, 4, 16),
         "<< /BitsPerComponent 16 /Colors 4 /Columns 7 /Predictor 2 >>"},
        {"LZW without predictor, late change", GALZWFilter(lzwParms), "<< /EarlyChange 0 >>"},
        {"LZW with predictor", GALZWFilter(15, 3, 8, 10, 1), "<< /Colors 3 /Columns 10 /Predictor 15 >>"},
        {"CCITT defaults", GACCITTFilter(Dict()), "<< >>"},
        {"CCITT Group 4, A4 width", GACCITTFilter(ccittParms), "<< /Columns 2480 /K -1 >>"},
        {"CCITT all changed", GACCITTFilter(4, true, true, 100, 50, false, true, 3),
         "<< /BlackIs1 true /Columns 100 /DamagedRowsBeforeError 3 /EncodedByteAlign true /EndOfBlock false "
         "/EndOfLine true /K 4 /Rows 50 >>"},
        {"DCT four colours, transform unset", GADCTFilter(-1, 10, 10, 4, 95), "<< /ColorTransform 0 >>"},
        {"DCT three colours, transform unset", GADCTFilter(-1, 10, 10, 3, 95), "<< >>"},
        {"DCT three colours, no transform", GADCTFilter(0, 10, 10, 3, 95), "<< /ColorTransform 0 >>"},
        {"DCT one colour, transform", GADCTFilter(1, 10, 10, 1, 95), "<< /ColorTransform 1 >>"},
        {"ASCIIHex", GAASCIIHexFilter(), "<< >>"},
        {"ASCII85", GAASCII85Filter(), "<< >>"},
        {"RunLength", GARunLengthFilter(), "<< >>"},
        {"JBIG2 without globals", GAJBIG2Filter(), "<< >>"},
        {"JPX", GAJPXFilter(GSizeBase<int32_t>(10, 10), 3, 8, 1.0, true), "<< >>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Written(c.filter), c.written) << c.what;
}

TEST_F(GAFilterTest, ReadingTakesOnlyWellTypedEntries) {
    // Wrongly typed entries leave the start values.
    const GADict flateParms = Dict();
    // A name where a number belongs is skipped without an error, so the predictor keeps its start
    // value 1.
    flateParms.Put(GName("Predictor"), Name("Twelve"));
    flateParms.Put(GName("Colors"), Num(3));
    const GAFlateFilter flate(flateParms);
    EXPECT_EQ(flate.GetImp()->AsFlateFilter()->GetPredictor(), 1);
    // Colors was well typed and still stays 1: with predictor 1 the row layout has no use, and the
    // filter does not read it.
    EXPECT_EQ(flate.GetImp()->AsFlateFilter()->GetColors(), 1);

    const GADict ccittParms = Dict();
    // The string "-1" is not converted to a number, so K keeps 0. In the same way the number 1
    // does not pass for a boolean in BlackIs1.
    ccittParms.Put(GName("K"), GAString(fDoc, GBuffer("-1"), kGADirect));
    ccittParms.Put(GName("BlackIs1"), Num(1));
    ccittParms.Put(GName("EndOfBlock"), Bool(false));
    ccittParms.Put(GName("Rows"), Num(99.9));
    const GACCITTFilter ccitt(ccittParms);
    const GACCITTFilterImp* c = ccitt.GetImp()->AsCCITTFilter();
    EXPECT_EQ(ccitt.GetK(), 0);
    EXPECT_FALSE(c->GetBlackIs1());
    EXPECT_FALSE(c->GetEndOfBlock());
    EXPECT_EQ(c->GetRows(), 99);  // truncated

    // LZW reads EarlyChange with or without a predictor.
    const GADict lzwParms = Dict();
    lzwParms.Put(GName("EarlyChange"), Num(0));
    lzwParms.Put(GName("Columns"), Num(9));
    const GALZWFilter lzw(lzwParms);
    EXPECT_EQ(lzw.GetImp()->AsLZWFilter()->GetEarlyChange(), 0);
    // Columns 9 is ignored because there is no predictor, while EarlyChange 0 from the same
    // dictionary was taken.
    EXPECT_EQ(lzw.GetImp()->AsLZWFilter()->GetColumns(), 1);

    // DCT: 0 and 1 are the only colour transforms; anything else is unset.
    const struct {
        GAObject value;
        int32_t transform;
    } transforms[] = {{Num(0), 0}, {Num(1), 1}, {Num(2), -1}, {Bool(true), -1}, {GAObject(), -1}};
    for (const auto& t : transforms) {
        // The filter starts with transform 1 on purpose. A result of -1 then shows that reading
        // resets a bad or missing entry to unset, where Flate would have kept its start value.
        const GADCTFilter dct(1, 10, 10, 3, 95);
        const GADict parms = Dict();
        // The null object in the table means that the key is left out altogether.
        if (t.value.GetType() != kGANull) parms.Put(GName("ColorTransform"), t.value);
        dct.ReadDecodeParms(parms);
        EXPECT_EQ(dct.GetImp()->AsDCTFilter()->GetColorTransform(), t.transform);
    }
}

TEST_F(GAFilterTest, NewValuesAreInMemoryOnlyForTheImageCodecsOfInMemoryDictionaries) {
    // Each filter has a value that differs from its default under the key looked up, such as K -1
    // or EarlyChange 0. Otherwise the entry would not be written and there would be nothing to
    // examine.
    const struct {
        GAFilter filter;
        const char* key;
        bool inMemory;
    } cases[] = {
        {GACCITTFilter(-1, false, false, 1728, 0, true, false, 0), "K", true},
        {GADCTFilter(-1, 4, 4, 4, 95), "ColorTransform", true},
        {GAFlateFilter(12, 5, 1, 8), "Predictor", false},
        {GALZWFilter(1, 1, 8, 1, 0), "EarlyChange", false},
    };
    for (const auto& c : cases) {
        // Both modes run for each filter, so the image codecs must also follow a direct dictionary
        // and not always write inline values.
        for (int32_t mode : {kGAInline, kGADirect}) {
            const GADict dict = Dict(mode);
            c.filter.WriteDecodeParms(dict);
            GAObject value;
            dict.Get(value, GName(c.key));
            ASSERT_EQ(value.GetType(), kGANumber) << c.key;
            // Flate and LZW write values that are not inline even into an inline dictionary; CCITT
            // and DCT take over the mode of the dictionary.
            EXPECT_EQ(value.IsInline(), c.inMemory && mode == kGAInline) << c.key;
        }
    }
}

TEST_F(GAFilterTest, DCTEncodeParametersScaleTheQuality) {
    const struct {
        int32_t quality;
        double factor;
    } cases[] = {{95, 0.1}, {50, 1.0}, {25, 2.0}, {1, 50.0}, {0, 50.0}, {-7, 50.0}, {100, 0.0}, {150, 0.0}, {75, 0.5}};
    for (const auto& c : cases) {
        const GADict dict = Dict();
        GADCTFilter(1, 640, 480, 3, c.quality).WriteEncodeParms(dict);
        // The four entries are QFactor, Columns, Rows and Colors; the colour transform, though set
        // to 1 here, is not among them.
        EXPECT_EQ(dict.GetCount(), 4);
        EXPECT_NEAR(Entry(dict, "QFactor"), c.factor, 1e-9) << c.quality;
        EXPECT_EQ(Entry(dict, "Columns"), 640);
        EXPECT_EQ(Entry(dict, "Rows"), 480);
        EXPECT_EQ(Entry(dict, "Colors"), 3);
    }
}

TEST_F(GAFilterTest, JPXEncodeParametersDescribeTheEncoder) {
    // The whole set of entries is compared once. The size 40 by 27 is not square, so a swap of
    // Width and Height would show.
    EXPECT_EQ(Written(GAJPXFilter(GSizeBase<int32_t>(40, 27), 3, 8, 1.0, true), true),
              "<< /BitsPerComponent 8 /ColorSpace [ << /Method 16 >> ] /ColorTransform false /Colors 3 "
              "/EncodeLosslessly true /Height 27 /Quality 100 /ResProgressionSize 5 /TileHeight 256 "
              "/TileWidth 256 /Width 40 >>");
    // A lossless filter writes 100 whatever its quality. A lossy one writes quality times 30, but
    // at least 1: 1.0 gives 30, 0.5 gives 15, and 0.01, which would be 0.3, gives 1.
    const struct {
        double quality;
        bool lossless;
        int32_t written;
    } qualities[] = {{0.5, true, 100}, {1.0, false, 30}, {0.02, false, 1}, {0.01, false, 1}, {0.5, false, 15}};
    for (const auto& q : qualities) {
        const GADict dict = Dict();
        GAJPXFilter(GSizeBase<int32_t>(4, 4), 1, 8, q.quality, q.lossless).WriteEncodeParms(dict);
        EXPECT_EQ(Entry(dict, "Quality"), q.written) << q.quality;
    }
    // Without a usable method the number of colours decides: 3 gives 16, 4 gives 12, and 1 or 2
    // give 17. Methods 14 and 16 are kept as set, even 16 with one colour, but 0 and 5 fall back
    // to the choice by colours.
    const struct {
        int32_t colors;
        int32_t method;
        int32_t written;
    } methods[] = {{1, -1, 17}, {3, -1, 16}, {4, -1, 12}, {2, -1, 17}, {3, 14, 14}, {1, 16, 16}, {3, 0, 16}, {4, 5, 12}};
    for (const auto& m : methods) {
        const GAJPXFilter jpx(GSizeBase<int32_t>(4, 4), m.colors, 8, 1.0, true);
        // In this table -1 means that SetColorSpace is not called at all.
        if (m.method != -1) jpx.SetColorSpace(m.method, GBuffer("profile"));
        const GADict dict = Dict();
        jpx.WriteEncodeParms(dict);
        GAArray spaces;
        dict.GetArray(spaces, GName("ColorSpace"));
        // This has to stop the test on failure, because the next steps take element 0 of the
        // array.
        ASSERT_EQ(spaces.GetCount(), 1);
        GADict space;
        spaces.GetDict(space, 0);
        EXPECT_EQ(Entry(space, "Method"), m.written) << m.colors << " " << m.method;
    }
}

TEST_F(GAFilterTest, JBIG2GlobalsMustBeAStreamAndAreWrittenAsANewOne) {
    const GADict wrong = Dict();
    wrong.Put(GName("JBIG2Globals"), Num(5));
    GAJBIG2Filter filter;
    // Unlike the wrongly typed entries of Flate or CCITT, globals of the wrong type are an error
    // and not skipped.
    EXPECT_THROW(filter.ReadDecodeParms(wrong), GAExWrongObjectType);
    // The failed read must leave the filter without globals, not half set.
    EXPECT_EQ(filter.GetImp()->AsJBIG2Filter()->GetGlobals(), nullptr);

    const GTable<GAFilter> none;
    // The filter list is empty, so the stream holds the bytes as they are, and the same text can
    // be expected from the copy.
    const GAStream globals(fDoc, Dict(), Buf("segments"), none, kGAIndirect);
    const GADict parms = Dict();
    parms.Put(GName("JBIG2Globals"), globals);
    filter.ReadDecodeParms(parms);
    ASSERT_NE(filter.GetImp()->AsJBIG2Filter()->GetGlobals(), nullptr);

    const GADict written = Dict();
    filter.WriteDecodeParms(written);
    GAStream copy;
    written.GetStream(copy, GName("JBIG2Globals"));
    // The filter writes a stream of its own and does not refer to the one it was read from, so the
    // two are separate objects in the document with the same bytes.
    EXPECT_FALSE(copy.IsSameObject(globals));
    EXPECT_TRUE(copy.IsIndirect());
    GBuffer data;
    copy.GetData(data);
    EXPECT_EQ(filterobjtest::Str(data), "segments");
    GADict copyDict;
    copy.GetDict(copyDict);
    // The copy carries no entries over and names no filter.
    EXPECT_EQ(copyDict.GetCount(), 0);
}

// ---------------------------------------------------------------------------
// The coders: encoded and decoded again, the data come back

namespace {

// One coder under test: four ways to build its streams, and the data to send through them. A
// borrowing form leaves its source with the caller, who must keep it alive until the result has
// been read; an owning form takes the source over. Either way the returned stream belongs to the
// caller.
struct Coder {
    const char* what;
    std::function<GInStream*(GInStream&)> encode;        // borrowing
    std::function<GInStream*(GInStream*)> encodeOwning;  // owning
    std::function<GInStream*(GInStream*)> decode;        // owning
    std::function<GInStream*(GInStream&)> decodeBorrowing;
    ByteString data;
};

// Bilevel rows of `columns` pixels (a multiple of 8): shapes of black on
// white, as the fax coders take them (white 1 unless blackIs1).
ByteString FaxRows(int32_t columns, int32_t rows) {
    ByteString out;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns / 8; ++x) {
            // Each byte starts all white, and the bits of black pixels are cleared.
            uint8_t b = 0xFF;
            for (int32_t bit = 0; bit < 8; ++bit) {
                const int32_t px = x * 8 + bit;
                // The black parts are a disc round (20, 15), reaching 12 pixels each way since 144
                // is below 150 and 169 is not, and a bar over pixels 41 to 43 on every row. The
                // disc gives rows that change from line to line, the bar rows that repeat.
                const bool black = ((px - 20) * (px - 20) + (y - 15) * (y - 15) < 150) || (px > 40 && px < 44);
                // The leftmost pixel is the top bit. Pixels 41 to 43 are bits 1 to 3 of byte 5, so
                // that byte loses 0x40, 0x20 and 0x10 and becomes 0x8F.
                if (black) b = static_cast<uint8_t>(b & ~(0x80 >> bit));
            }
            out += static_cast<char>(b);
        }
    return out;
}

}  // namespace

TEST_F(GAFilterTest, EveryCoderOperationGivesTheDataBack) {
    GADocFactory& f = Factory();
    const ByteString text = filterobjtest::Text(70000);
    // These are 17 rows of 61 three-byte pixels, 3111 bytes in all. That is not a multiple of 4,
    // so the ASCII85 coder has to deal with a short last group.
    const ByteString picture = filterobjtest::Picture(3 * 61 * 17, 5);
    const ByteString fax = FaxRows(64, 40);
    // The parameters of the four functions in a row must agree, except where the encoder ignores
    // them. The two LZW encoders get different predictors and early changes, and only one JBIG2
    // encoder gets globals, yet the loop at the end expects the same bytes from both.
    std::vector<Coder> coders = {
        {"ASCIIHex", [&](GInStream& s) { return f.MakeASCIIHexStream(s, true); },
         [&](GInStream* s) { return f.MakeOwningASCIIHexStream(s, true); },
         [&](GInStream* s) { return f.MakeOwningASCIIHexStream(s, false); },
         [&](GInStream& s) { return f.MakeASCIIHexStream(s, false); }, text},
        {"ASCII85", [&](GInStream& s) { return f.MakeASCII85Stream(s, true); },
         [&](GInStream* s) { return f.MakeOwningASCII85Stream(s, true); },
         [&](GInStream* s) { return f.MakeOwningASCII85Stream(s, false); },
         [&](GInStream& s) { return f.MakeASCII85Stream(s, false); }, picture},
        {"RunLength", [&](GInStream& s) { return f.MakeRunLengthStream(s, true); },
         [&](GInStream* s) { return f.MakeOwningRunLengthStream(s, true); },
         [&](GInStream* s) { return f.MakeOwningRunLengthStream(s, false); },
         [&](GInStream& s) { return f.MakeRunLengthStream(s, false); }, fax + text.substr(0, 999)},
        {"CCITT Group 4",
         [&](GInStream& s) { return f.MakeCCITTFaxStream(s, true, -1, false, false, 64, 40, true, false, 0); },
         [&](GInStream* s) { return f.MakeOwningCCITTFaxStream(s, true, -1, false, false, 64, 40, true, false, 0); },
         [&](GInStream* s) { return f.MakeOwningCCITTFaxStream(s, false, -1, false, false, 64, 40, true, false, 0); },
         [&](GInStream& s) { return f.MakeCCITTFaxStream(s, false, -1, false, false, 64, 40, true, false, 0); }, fax},
        {"CCITT Group 3 2-D, aligned, black 1",
         [&](GInStream& s) { return f.MakeCCITTFaxStream(s, true, 4, true, true, 64, 0, false, true, 0); },
         [&](GInStream* s) { return f.MakeOwningCCITTFaxStream(s, true, 4, true, true, 64, 0, false, true, 0); },
         [&](GInStream* s) { return f.MakeOwningCCITTFaxStream(s, false, 4, true, true, 64, 0, false, true, 0); },
         [&](GInStream& s) { return f.MakeCCITTFaxStream(s, false, 4, true, true, 64, 0, false, true, 0); }, fax},
        {"JBIG2 encodes as Flate", [&](GInStream& s) { return f.MakeJBIG2Stream(s, true); },
         [&](GInStream* s) { return f.MakeOwningJBIG2Stream(s, true, Source("globals")); },
         [&](GInStream* s) {
             // The decoder here is plain Flate without a predictor and without the globals.
             // Getting the text back shows that neither is needed to read what the JBIG2 encoder
             // wrote.
             int32_t predictor = 1;
             return f.MakeOwningFlateStream(s, false, predictor, 1, 8, 1);
         },
         [&](GInStream& s) {
             int32_t predictor = 1;
             return f.MakeFlateStream(s, false, predictor, 1, 8, 1);
         },
         text},
        {"LZW encodes as Flate", [&](GInStream& s) { return f.MakeLZWStream(s, true, 12, 3, 8, 61, 1); },
         [&](GInStream* s) { return f.MakeOwningLZWStream(s, true, 2, 1, 8, 1, 0); },
         [&](GInStream* s) {
             // Predictor 1 is right although the encoders were given 12 and 2: the encoder drops
             // the predictor along with LZW itself. Decoding with the encoder's parameters would
             // spoil the data.
             int32_t predictor = 1;
             return f.MakeOwningFlateStream(s, false, predictor, 1, 8, 1);
         },
         [&](GInStream& s) {
             int32_t predictor = 1;
             return f.MakeFlateStream(s, false, predictor, 1, 8, 1);
         },
         picture},
    };
    // Flate with every predictor it can write, at every sample width.
    for (int32_t predictor : {1, 2, 10, 11, 12, 13, 14}) {
        for (int32_t bpc : {1, 2, 4, 8, 16}) {
            for (int32_t colors : {1, 3}) {
                static std::vector<std::string> names;
                names.push_back("Flate predictor " + std::to_string(predictor) + " bpc " + std::to_string(bpc) +
                                " colors " + std::to_string(colors));
                // An odd width makes rows of narrow samples end inside a byte, which tests the
                // padding bits.
                const int32_t columns = 17;
                const auto enc = [&f, predictor, colors, bpc](GInStream& s) {
                    // A value captured by copy is const inside the lambda, so the call gets a
                    // fresh variable. Each call thus starts from the captured predictor, whatever
                    // an earlier call did with its argument.
                    int32_t p = predictor;
                    return f.MakeFlateStream(s, true, p, colors, bpc, columns);
                };
                const auto encOwning = [&f, predictor, colors, bpc](GInStream* s) {
                    int32_t p = predictor;
                    return f.MakeOwningFlateStream(s, true, p, colors, bpc, columns);
                };
                const auto dec = [&f, predictor, colors, bpc](GInStream* s) {
                    int32_t p = predictor;
                    return f.MakeOwningFlateStream(s, false, p, colors, bpc, columns);
                };
                const auto decBorrowing = [&f, predictor, colors, bpc](GInStream& s) {
                    int32_t p = predictor;
                    return f.MakeFlateStream(s, false, p, colors, bpc, columns);
                };
                // Bits are rounded up to whole bytes: one colour of 1 bit gives 17 bits and 3
                // bytes, three colours of 16 bits give 816 bits and exactly 102 bytes.
                const size_t rowBytes = (columns * colors * bpc + 7) / 8;
                // The data are 23 whole rows, so no predictor meets a partial last row here.
                coders.push_back({names.back().c_str(), enc, encOwning, dec, decBorrowing,
                                  filterobjtest::Picture(rowBytes * 23, static_cast<uint32_t>(bpc * colors))});
            }
        }
    }
    for (const Coder& c : coders) {
        SCOPED_TRACE(c.what);
        // Borrowing encoder, owning decoder, small reads.
        std::unique_ptr<GInStream> source(Source(c.data));
        const ByteString encoded = ReadAllAndDelete(c.encode(*source), 1000);
        // Guards against a coder that hands its input through: such a pair would pass the round
        // trip without doing anything.
        EXPECT_NE(encoded, c.data);
        // Reading 777 bytes at a time, against 1000 when encoding, keeps the read limits away from
        // the coder's own block limits.
        EXPECT_EQ(ReadAllAndDelete(c.decode(Source(encoded)), 777), c.data);
        // Owning encoder, borrowing decoder.
        const ByteString again = ReadAllAndDelete(c.encodeOwning(Source(c.data)));
        // The owning form must make exactly the bytes of the borrowing one, also when they are
        // read in pieces of another size.
        EXPECT_EQ(again, encoded);
        std::unique_ptr<GInStream> encodedSource(Source(again));
        EXPECT_EQ(ReadAllAndDelete(c.decodeBorrowing(*encodedSource)), c.data);
    }
}

TEST_F(GAFilterTest, LZWDecodesWithAndWithoutEarlyChangeAndUndoesPredictors) {
    GADocFactory& f = Factory();
    const ByteString data = filterobjtest::Text(20000) + filterobjtest::Picture(30000, 3);
    for (int32_t early : {1, 0}) {
        // The LZW data come from the test support's encoder, since the engine writes Flate when
        // asked to encode LZW. The encoder and the decoder must agree on early change, or the code
        // width would grow at different places and the codes after that would be misread.
        const ByteString lzw = filterobjtest::LZWEncode(data, early);
        EXPECT_EQ(ReadAllAndDelete(f.MakeOwningLZWStream(Source(lzw), false, 1, 1, 8, 1, early)), data) << early;
        std::unique_ptr<GInStream> borrowed(Source(lzw));
        EXPECT_EQ(ReadAllAndDelete(f.MakeLZWStream(*borrowed, false, 1, 1, 8, 1, early)), data) << early;
    }
    // PNG rows tagged "up", then LZW: the decoder undoes both.
    const ByteString rows = filterobjtest::Picture(3 * 10 * 50, 9);
    GPNGUpEncode up(Source(rows), 10, 3, 8);
    const ByteString tagged = ReadAll(up);
    const ByteString lzw = filterobjtest::LZWEncode(tagged);
    EXPECT_EQ(ReadAllAndDelete(f.MakeOwningLZWStream(Source(lzw), false, 15, 3, 8, 10, 1)), rows);
    // Through the filter object, with its parameters from a dictionary.
    const GADict parms = Dict();
    // Predictor 12 here and 15 above decode the same bytes, because a PNG decoder goes by the tag
    // in front of each row and not by the exact predictor number.
    parms.Put(GName("Predictor"), Num(12));
    parms.Put(GName("Colors"), Num(3));
    parms.Put(GName("Columns"), Num(10));
    EXPECT_EQ(ReadAllAndDelete(GALZWFilter(parms).MakeOwningDecodeStream(Source(lzw))), rows);
}

TEST_F(GAFilterTest, DCTEncodesAndDecodesTheImageCloseToTheSamples) {
    const int32_t width = 48;
    const int32_t height = 32;
    ByteString samples;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The factors keep the samples from wrapping: x * 5 ends at 235, y * 7 at 217, and the
            // third colour runs from 97 to 175. A wrap would put a hard edge into the smooth
            // picture, and JPEG would then miss by more than the limit below.
            samples += static_cast<char>(x * 5);
            samples += static_cast<char>(y * 7);
            samples += static_cast<char>(128 + (x - y));
        }
    const GADCTFilter filter(-1, width, height, 3, 95);
    std::unique_ptr<GInStream> source(Source(samples));
    const ByteString jpeg = ReadAllAndDelete(filter.MakeEncodeStream(*source));
    // Stops before substr and the decoder work on a result too short to be an image.
    ASSERT_GE(jpeg.size(), 4u);
    // FF D8 is the marker that starts a JPEG file.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    const ByteString decoded = ReadAllAndDelete(filter.MakeOwningDecodeStream(Source(jpeg)));
    // The sizes must match before the loop below uses one index for both strings.
    ASSERT_EQ(decoded.size(), samples.size());
    int worst = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        worst = std::max(worst, std::abs(static_cast<uint8_t>(samples[i]) - static_cast<uint8_t>(decoded[i])));
    // JPEG is lossy, so the samples need only be close. The differences are taken on unsigned
    // bytes; as signed chars 127 and 128 would seem 255 apart.
    EXPECT_LE(worst, 12);
    std::unique_ptr<GInStream> jpegSource(Source(jpeg));
    // Two decoders of the same bytes must agree exactly, even though neither gives back the
    // original samples.
    EXPECT_EQ(ReadAllAndDelete(filter.MakeDecodeStream(*jpegSource)), decoded);
    // The owning encoder makes the same data.
    EXPECT_EQ(ReadAllAndDelete(filter.MakeOwningEncodeStream(Source(samples))), jpeg);
}

TEST_F(GAFilterTest, JPXDecodingDescribesTheImageInTheFilter) {
    const int32_t width = 21;
    const int32_t height = 13;
    const ByteString samples = filterobjtest::Picture(width * height * 3, 4);
    const GAJPXFilter encoder(GSizeBase<int32_t>(width, height), 3, 8, 1.0, true);
    // The method set here is the one the decoding filters below must find in the data.
    encoder.SetColorSpace(16, GBuffer());
    std::unique_ptr<GInStream> source(Source(samples));
    const ByteString jpx = ReadAllAndDelete(encoder.MakeEncodeStream(*source));
    EXPECT_EQ(ReadAllAndDelete(encoder.MakeOwningEncodeStream(Source(samples))), jpx);

    // A filter made for an image of unknown colours learns them.
    for (bool owning : {true, false}) {
        // Every start value is wrong for the image: size 1 by 1, unknown colours, quality 0.25,
        // lossy. The right answers below can therefore come only from the data.
        const GAJPXFilter filter(GSizeBase<int32_t>(1, 1), -1, 8, 0.25, false);
        std::unique_ptr<GInStream> borrowed(Source(jpx));
        // Making the stream is enough to fill in the filter: the checks that follow run before a
        // single sample is read. The borrowed source is declared first so that it outlives the
        // reading.
        GInStream* stream = owning ? filter.MakeOwningDecodeStream(Source(jpx)) : filter.MakeDecodeStream(*borrowed);
        const GAJPXFilterImp* imp = filter.GetImp()->AsJPXFilter();
        EXPECT_EQ(imp->GetWidth(), width);
        EXPECT_EQ(imp->GetHeight(), height);
        EXPECT_EQ(imp->GetColors(), 3);
        EXPECT_EQ(imp->GetBitsPerComponent(), 8);
        EXPECT_EQ(imp->GetColorSpaceMethod(), 16);
        EXPECT_EQ(imp->GetQuality(), 1.0);
        EXPECT_TRUE(imp->IsLossless());
        // Lossless: the samples themselves.
        EXPECT_EQ(ReadAllAndDelete(stream), samples);
    }

    // The factory's adapter: the image description, Skip and Rewind.
    std::unique_ptr<GAJPXDecodeStream> adapter(Factory().MakeOwningJPXDecodeStream(Source(jpx)));
    EXPECT_EQ(adapter->GetImageInfo()->GetWidth(), static_cast<uint32_t>(width));
    // Skip returns the number of bytes passed over, and the next read goes on at byte 10.
    EXPECT_EQ(adapter->Skip(10), 10);
    EXPECT_EQ(ReadAll(*adapter), samples.substr(10));
    // After a read to the end, Rewind must bring back the whole image, including the ten bytes
    // skipped before.
    adapter->Rewind();
    EXPECT_EQ(ReadAll(*adapter), samples);
    // This stream cannot be cloned and says so with null, which a caller has to check.
    EXPECT_EQ(adapter->Clone(), nullptr);

    // Not JPX data: the description fails and nothing leaks.
    const GAJPXFilter filter(GSizeBase<int32_t>(1, 1), -1, 8, 1.0, true);
    // The exception comes while the stream is being made, not at the first read. The delete
    // matters only if a stream is returned after all.
    EXPECT_EQ(ovtest::ThrownId([&] { delete filter.MakeOwningDecodeStream(Source("not a JPEG 2000 file at all")); }),
              2452);
}

TEST_F(GAFilterTest, FlatePredictor15EncodesWithoutPredictorAndSaysSo) {
    const GADict parms = Dict();
    parms.Put(GName("Predictor"), Num(15));
    parms.Put(GName("Colors"), Num(3));
    parms.Put(GName("Columns"), Num(10));
    const GAFlateFilter filter(parms);
    // The 300 bytes are ten rows of 10 pixels with three colours, so they would fit the layout in
    // the dictionary.
    const ByteString data = filterobjtest::Picture(300, 1);
    const ByteString encoded = ReadAllAndDelete(filter.MakeOwningEncodeStream(Source(data)));
    // Making the encoder changes the filter itself from 15 to 1. Parameters must therefore be
    // written after the encode stream is made; written before, they would announce a predictor
    // that the data do not have.
    EXPECT_EQ(filter.GetImp()->AsFlateFilter()->GetPredictor(), 1);
    EXPECT_EQ(Written(filter), "<< >>");
    // The same filter object reads its own output, which works only because its predictor was
    // reset along with the encoding.
    EXPECT_EQ(ReadAllAndDelete(filter.MakeOwningDecodeStream(Source(encoded))), data);
}

TEST_F(GAFilterTest, JBIG2GlobalsReachEveryDecoder) {
    // Globals that are not JBIG2 data at all: the decoder reads them (and
    // finds nothing to compose), every time from their first byte.
    const GTable<GAFilter> none;
    const GADict parms = Dict();
    parms.Put(GName("JBIG2Globals"), GAStream(fDoc, Dict(), Buf("\x00\x00\x00\x00"), none, kGAIndirect));
    GAJBIG2Filter filter;
    filter.ReadDecodeParms(parms);
    // Six decoders are made from one filter, two in each round, so a read position shared between
    // them would show from the second one on.
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<GInStream> source(Source(""));
        EXPECT_EQ(ReadAllAndDelete(filter.MakeDecodeStream(*source)), "");
        EXPECT_EQ(ReadAllAndDelete(filter.MakeOwningDecodeStream(Source(""))), "");
    }
    // Encoding is Flate, globals or not.
    const ByteString data = filterobjtest::Text(5000);
    const ByteString flate = ReadAllAndDelete(filter.MakeOwningEncodeStream(Source(data)));
    // A Flate filter that knows nothing of the globals can read the result.
    EXPECT_EQ(ReadAllAndDelete(GAFlateFilter(1, 1, 1, 8).MakeOwningDecodeStream(Source(flate))), data);
}

// ---------------------------------------------------------------------------
// Parameters that make no stream, damaged data, absurd parameters

TEST_F(GAFilterTest, PredictorsOutsideTheStandardMakeNoStream) {
    GADocFactory& f = Factory();
    // The values lie just outside and far outside the accepted ones, which are 1, 2 and 10 to 15.
    for (int32_t predictor : {0, 3, 9, 16, -1, 1000}) {
        SCOPED_TRACE(predictor);
        int32_t p = predictor;
        std::unique_ptr<GInStream> source(Source("data"));
        EXPECT_EQ(f.MakeFlateStream(*source, false, p, 1, 8, 1), nullptr);
        EXPECT_EQ(f.MakeFlateStream(*source, true, p, 1, 8, 1), nullptr);
        // A refused call must leave the caller's predictor as it was.
        EXPECT_EQ(p, predictor);
        // LZW is asked for decoding only: its encoder writes Flate and pays no heed to the
        // predictor.
        EXPECT_EQ(f.MakeLZWStream(*source, false, predictor, 1, 8, 1, 1), nullptr);
        // The owning forms delete the source they took (the sanitizer
        // build finds a leak otherwise).
        EXPECT_EQ(f.MakeOwningFlateStream(Source("data"), false, p, 1, 8, 1), nullptr);
        EXPECT_EQ(f.MakeOwningFlateStream(Source("data"), true, p, 1, 8, 1), nullptr);
        EXPECT_EQ(f.MakeOwningLZWStream(Source("data"), false, predictor, 1, 8, 1, 1), nullptr);
        // A chain cannot go on without the stream: it fails cleanly.
        GTable<GAFilter> list;
        // The filters are listed in decoding order: the source is hex text, and what comes out of
        // it would go to Flate. The first stream thus already exists when the second one fails,
        // and has to be released.
        list.Append(GAASCIIHexFilter());
        list.Append(GAFlateFilter(predictor, 1, 1, 8));
        // The factory answers with null, but the chain turns that into an exception: 2452 when
        // decoding, 2462 when encoding.
        EXPECT_EQ(ovtest::ThrownId([&] { delete DecodeChain(Source("789C030000000001>"), list); }), 2452);
        GTable<GAFilter> encoding;
        encoding.Append(GAFlateFilter(predictor, 1, 1, 8));
        std::unique_ptr<GInStream> plain(Source("data"));
        EXPECT_EQ(ovtest::ThrownId([&] { delete EncodeChain(*plain, encoding); }), 2462);
        // With ASCII85 in front the bad filter is no longer the only one in the list. The borrowed
        // source is still the caller's after the first failure, so it can serve again.
        encoding.InsertAt(0, GAASCII85Filter());
        EXPECT_EQ(ovtest::ThrownId([&] { delete EncodeChain(*plain, encoding); }), 2462);
    }
}

TEST_F(GAFilterTest, DamagedDataEndsInTheEnginesExceptionOrShortData) {
    const ByteString text = filterobjtest::Text(4000);
    const ByteString flate = ReadAllAndDelete(GAFlateFilter(1, 1, 1, 8).MakeOwningEncodeStream(Source(text)));
    const ByteString lzw = filterobjtest::LZWEncode(text);
    // Each case pairs a decoder with data it cannot read to a proper end. The run length case has
    // a length byte of 5, which promises six bytes, and only two follow. Its literal is in two
    // parts because "\x05ab" would be read as one long hex escape.
    std::vector<std::pair<std::string, std::pair<GAFilter, ByteString>>> cases = {
        {"hex with a stray letter", {GAASCIIHexFilter(), "4142zz"}},
        {"ASCII85 out of its alphabet", {GAASCII85Filter(), "87cUR\x7f~>"}},
        {"ASCII85 of one character", {GAASCII85Filter(), "8~>"}},
        {"run length cut short", {GARunLengthFilter(), "\x05" "ab"}},
        {"flate cut in half", {GAFlateFilter(1, 1, 1, 8), flate.substr(0, flate.size() / 2)}},
        {"flate garbage", {GAFlateFilter(1, 1, 1, 8), "not zlib data at all"}},
        {"flate, PNG rows with bad tags", {GAFlateFilter(12, 10, 1, 8), flate}},
        {"LZW cut short", {GALZWFilter(1, 1, 8, 1, 1), lzw.substr(0, lzw.size() / 3)}},
        {"LZW garbage", {GALZWFilter(1, 1, 8, 1, 1), "\xFF\xFF\xFF\xFF\xFF\xFF"}},
        {"CCITT garbage", {GACCITTFilter(-1, false, false, 64, 10, true, false, 0), text.substr(0, 300)}},
        {"DCT garbage", {GADCTFilter(-1, 10, 10, 3, 95), "\xFF\xD8\xFF\xC0 broken"}},
        {"JBIG2 garbage", {GAJBIG2Filter(), text.substr(0, 100)}},
        {"JPX garbage", {GAJPXFilter(GSizeBase<int32_t>(1, 1), -1, 8, 1.0, true), "\x00\x00\x00\x0CjP  \r\n\x87\n"}},
    };
    // Random bytes through every decoder.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        // The noise differs with the seed but is the same on every run, so a failure can be
        // repeated.
        const ByteString noise = filterobjtest::Picture(2000, seed * 77);
        for (const GAFilter& f : {GAFilter(GAASCIIHexFilter()), GAFilter(GAASCII85Filter()),
                                  GAFilter(GARunLengthFilter()), GAFilter(GAFlateFilter(11, 7, 3, 8)),
                                  GAFilter(GALZWFilter(2, 2, 8, 5, 0)),
                                  GAFilter(GACCITTFilter(0, true, false, 100, 0, true, false, 0)),
                                  GAFilter(GADCTFilter(-1, 10, 10, 3, 95)), GAFilter(GAJBIG2Filter())})
            cases.push_back({"noise " + std::to_string(seed) + " type " + std::to_string(f.GetType()), {f, noise}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        GTable<GAFilter> list;
        list.Append(c.second.first);
        // Two outcomes pass: an exception derived from GException, or output of at most 64 MiB.
        // Any other exception type escapes and fails the test. The chain is both made and read
        // inside the try, as damage may show at either point.
        try {
            std::unique_ptr<GInStream> chain(DecodeChain(Source(c.second.second), list));
            // A bounded amount of data, whatever the damage.
            EXPECT_LE(ReadAll(*chain).size(), 64u << 20);
        } catch (const GException&) {
        }
    }
}

TEST_F(GAFilterTest, AbsurdRowLayoutsAreRefusedOrCostOnlyTheData) {
    // A first byte of 0 reads as the PNG tag "none".
    const ByteString data = ByteString(1, '\0') + filterobjtest::Text(3000);
    const ByteString flate = ReadAllAndDelete(GAFlateFilter(1, 1, 1, 8).MakeOwningEncodeStream(Source(data)));
    // Rows are refused for their layout, not for being longer than the data. The second case comes
    // to 2^64 bits, which wraps to 0 even in 64 bits. The last is accepted with rows of
    // 1,020,000,000 bytes, or 8.16 billion bits, so the bit count must not be held in 32 bits.
    const struct {
        int32_t predictor, colors, bpc, columns;
        bool refused;
    } cases[] = {
        {12, 1, 8, 2147483647, true},   // a row of 2 GiB
        {2, 1 << 30, 16, 1 << 30, true},  // the sizes multiplied overflow 32 bits
        {12, 1, 3, 10, true},           // no such sample width
        {12, 0, 8, 10, true},           {12, 1, 8, -5, true},
        {2, 1, 8, 0, true},             {15, 4, 16, 100000000, false},  // 800 MB rows over 3 KB of data
        {2, 255, 16, 2000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.predictor) + " " + std::to_string(c.colors) + " " + std::to_string(c.bpc) +
                     " " + std::to_string(c.columns));
        // One dictionary feeds both filters, since Flate and LZW share these four keys and must
        // judge them alike.
        const GADict parms = Dict();
        parms.Put(GName("Predictor"), Num(c.predictor));
        parms.Put(GName("Colors"), Num(c.colors));
        parms.Put(GName("BitsPerComponent"), Num(c.bpc));
        parms.Put(GName("Columns"), Num(c.columns));
        for (const GAFilter& filter : {GAFilter(GAFlateFilter(parms)), GAFilter(GALZWFilter(parms))}) {
            // Each filter gets the same data in its own coding, so an accepted layout has
            // something valid to decode.
            const ByteString coded = filter.GetType() == kGAFilterFlate ? flate : filterobjtest::LZWEncode(data);
            GTable<GAFilter> list;
            list.Append(filter);
            // The id is 0 when nothing is thrown, which is the expected result for the accepted
            // layouts.
            const int32_t id = ovtest::ThrownId([&] {
                std::unique_ptr<GInStream> chain(DecodeChain(Source(coded), list));
                // At most the data, less the row tags.
                EXPECT_LE(ReadAll(*chain).size(), data.size());
            });
            EXPECT_EQ(id, c.refused ? 2452 : 0);
        }
    }
}
