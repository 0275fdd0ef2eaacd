// Filter lists of stream dictionaries: read from "Filter" and "DecodeParms"
// (and their inline-image and external-file forms), written back, and
// stacked over stream data. qpdf judges the data: a chain read from a
// dictionary decodes the raw bytes of a stream to what qpdf decodes, and
// data encoded by a chain and described by the written entries decode in
// qpdf to what was encoded.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FilterObjectTestSupport.h"
#include "GAASCII85Filter.h"
#include "GAASCIIHexFilter.h"
#include "GACCITTFilter.h"
#include "GADCTFilterImp.h"
#include "GADocFactory.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFilterChain.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAJBIG2Filter.h"
#include "GAJPXFilterImp.h"
#include "GAObjectLayerConstants.h"
#include "GALZWFilter.h"
#include "GARunLengthFilter.h"
#include "GException.h"
#include "GPNGUpEncode.h"
#include "ObjectLayerTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

using objtest::ObjectLayerTest;
using filterobjtest::Buf;
using filterobjtest::ByteString;
using filterobjtest::ReadAll;
using filterobjtest::ReadAllAndDelete;
using filterobjtest::Source;
using filterobjtest::Syntax;
using filterobjtest::SyntaxReader;

namespace {

// Keeps the order of the braces. For SetFilters and EncodeChain that is encoding order, the filter
// applied to the plain data first; a /Filter entry and the lists of GetFilters run the other way.
GTable<GAFilter> List(std::initializer_list<GAFilter> filters) {
    GTable<GAFilter> list;
    for (const GAFilter& f : filters) list.Append(f);
    return list;
}

// Turns decoding order into encoding order and back. A list read by GetFilters has to pass through
// here before it goes to SetFilters or EncodeChain, unless it has a single filter.
GTable<GAFilter> Reversed(const GTable<GAFilter>& list) {
    GTable<GAFilter> out;
    for (int32_t i = list.Count() - 1; i >= 0; --i) out.Append(list[i]);
    return out;
}

}  // namespace

class GAFilterChainTest : public ObjectLayerTest {
protected:
    GADocFactory& Factory() const { return *GetDocFactory(); }

    // A dictionary of the test document from PDF syntax.
    GADict Dict(const ByteString& text, int32_t mode = kGADirect) const {
        // The mode matters to the filter code: a kGAInline dictionary is treated as an inline
        // image's, with the short keys /F and /DP, while in a kGADirect one /F names an external
        // file.
        return GADict(SyntaxReader(fDoc, text, nullptr, mode).Read());
    }
    GAObject Object(const ByteString& text) const { return SyntaxReader(fDoc, text).Read(); }

    // The list as names and written parameters, for comparison.
    std::string Describe(const GTable<GAFilter>& list) const {
        // Parameters at their defaults are not written, so "FlateDecode << >>" means a Flate
        // filter without predictor. The parameters go into a new dictionary for each filter, so
        // that none carry over to the next.
        std::string out;
        for (int32_t i = 0; i < list.Count(); ++i) {
            const GADict parms(fDoc, kGAInline);
            list[i].WriteDecodeParms(parms);
            if (i > 0) out += "; ";
            out += filterobjtest::Str(GAFilter::GetNameOfType(list[i].GetType())) + " " + Syntax(parms);
        }
        return out;
    }

    // The list starts with a run length filter so that GetFilters has something to throw away. If
    // it appended instead, the descriptions would begin with RunLengthDecode and the cases that
    // expect an empty string would fail.
    std::string Filters(const ByteString& dictText, int32_t mode = kGADirect) {
        GTable<GAFilter> list;
        list.Append(GARunLengthFilter());  // replaced
        Factory().GetFilters(Dict(dictText, mode), list);
        return Describe(list);
    }

    // The dictionary after SetFilters with a list in encoding order.
    std::string Set(const GADict& dict, const GTable<GAFilter>& encoding) {
        Factory().SetFilters(dict, encoding);
        return Syntax(dict);
    }
};

// ---------------------------------------------------------------------------
// Reading filter lists

TEST_F(GAFilterChainTest, ReadsFilterListsWithTheirParameters) {
    // A lone filter name takes its parameters from a dictionary or from an array of one. An array
    // of two is ignored, as is a number, and the defaults hold. In an array of filters the
    // parameters go by position, counting skipped elements: in [/Fl 5 /LZW] the LZW filter takes
    // the third entry. An unknown name standing alone gives Flate, but inside an array it gives
    // nothing. For inline dictionaries the long keys win over the short ones, unless /Filter has
    // an unusable type, as in the case with /Filter 5 and /F /RL.
    const struct {
        const char* dict;
        int32_t mode;
        const char* filters;
    } cases[] = {
        {"<< /Filter [/FlateDecode /ASCII85Decode] /DecodeParms [<< /Predictor 12 /Columns 5 >> null] >>", kGADirect,
         "FlateDecode << /Columns 5 /Predictor 12 >>; ASCII85Decode << >>"},
        {"<< /Filter /FlateDecode /DecodeParms [<< /Predictor 2 >>] >>", kGADirect, "FlateDecode << /Predictor 2 >>"},
        {"<< /Filter /FlateDecode /DecodeParms [<< /Predictor 2 >> << >>] >>", kGADirect, "FlateDecode << >>"},
        {"<< /Filter /FlateDecode /DecodeParms 7 >>", kGADirect, "FlateDecode << >>"},
        // In-memory (inline image) dictionaries know the abbreviated keys.
        {"<< /F /AHx >>", kGAInline, "ASCIIHexDecode << >>"},
        {"<< /Filter 5 /F /RL >>", kGAInline, "RunLengthDecode << >>"},
        {"<< /F /Fl /DP << /Predictor 12 /Columns 3 >> >>", kGAInline, "FlateDecode << /Columns 3 /Predictor 12 >>"},
        {"<< /Filter /LZW /DecodeParms << /EarlyChange 0 >> /DP << /Predictor 2 >> >>", kGAInline,
         "LZWDecode << /EarlyChange 0 >>"},
        // File-backed ones do not, and external data have filters of their own.
        {"<< /Filter /Fl /DP << /Predictor 12 >> >>", kGADirect, "FlateDecode << >>"},
        {"<< /F (data.bin) /FFilter /FlateDecode /Filter /ASCII85Decode >>", kGADirect, "FlateDecode << >>"},
        {"<< /F (data.bin) /FFilter [/AHx /LZW] /FDecodeParms [null << /EarlyChange 0 >>] /DecodeParms 5 >>",
         kGADirect, "ASCIIHexDecode << >>; LZWDecode << /EarlyChange 0 >>"},
        {"<< /F (data.bin) /Filter /ASCII85Decode >>", kGADirect, ""},
        // Elements that are no names are skipped; parameters keep their index.
        {"<< /Filter [/Fl 5 /LZW] /DecodeParms [null null << /EarlyChange 0 >>] >>", kGADirect,
         "FlateDecode << >>; LZWDecode << /EarlyChange 0 >>"},
        {"<< /Filter [/Fl /LZW] /DecodeParms [<< /Predictor 2 >>] >>", kGADirect,
         "FlateDecode << /Predictor 2 >>; LZWDecode << >>"},
        // Names of no filter, and the plain crypt filter, make nothing.
        {"<< /Filter [/Zip /Crypt /JPX /JBIG2 /Fl] >>", kGADirect, "FlateDecode << >>"},
        {"<< /Filter /Foo >>", kGADirect, "FlateDecode << >>"},
        {"<< /Filter 5 >>", kGADirect, ""},
        {"<< >>", kGADirect, ""},
        {"<< /Filter /CCF >>", kGADirect, "CCITTFaxDecode << >>"},
        {"<< /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 2480 /BlackIs1 true >> >>", kGADirect,
         "CCITTFaxDecode << /BlackIs1 true /Columns 2480 /K -1 >>"},
        {"<< /Filter /A85 >>", kGADirect, "ASCII85Decode << >>"},
        {"<< /Filter /ASCIIHexDecode >>", kGADirect, "ASCIIHexDecode << >>"},
        {"<< /Filter /JBIG2Decode >>", kGADirect, "JBIG2Decode << >>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Filters(c.dict, c.mode), c.filters) << c.dict;
}

TEST_F(GAFilterChainTest, ImageFiltersTakeTheImageFromTheStreamDictionary) {
    GTable<GAFilter> list;
    Factory().GetFilters(Dict("<< /Filter /DCT /W 10 /H 20 /ColorSpace /DeviceCMYK /DecodeParms << /ColorTransform 1 >> >>"),
                         list);
    ASSERT_EQ(list.Count(), 1);
    // The size comes from the short keys /W and /H, the 4 colours from /DeviceCMYK and the colour
    // transform from /DecodeParms. The dictionary says nothing about quality; 95 is the value a
    // filter has when it was read and not set up for encoding.
    const GADCTFilterImp* dct = list[0].GetImp()->AsDCTFilter();
    EXPECT_EQ(dct->GetColumns(), 10);
    EXPECT_EQ(dct->GetRows(), 20);
    EXPECT_EQ(dct->GetColors(), 4);
    EXPECT_EQ(dct->GetQuality(), 95);
    EXPECT_EQ(dct->GetColorTransform(), 1);

    // Bits per component fall back to 8 when the entry is absent or, like /X, no number. The same
    // list serves the three rounds, and the count of 1 shows that GetFilters replaces its
    // contents.
    for (const auto& jpx : {std::make_pair("<< /Filter /JPXDecode /Width 40 /Height 27 >>", 8),
                            std::make_pair("<< /Filter /JPXDecode /Width 40 /Height 27 /BitsPerComponent 16 >>", 16),
                            std::make_pair("<< /Filter /JPXDecode /Width 40 /Height 27 /BitsPerComponent /X >>", 8)}) {
        Factory().GetFilters(Dict(jpx.first), list);
        ASSERT_EQ(list.Count(), 1);
        const GAJPXFilterImp* imp = list[0].GetImp()->AsJPXFilter();
        EXPECT_EQ(imp->GetWidth(), 40);
        EXPECT_EQ(imp->GetHeight(), 27);
        // -1 means not known yet. The dictionary has no colour space, and the number of colours is
        // filled in once data are decoded, as the test on real JPX data shows.
        EXPECT_EQ(imp->GetColors(), -1);
        EXPECT_EQ(imp->GetBitsPerComponent(), jpx.second);
        EXPECT_EQ(imp->GetColorSpaceMethod(), -1);
        EXPECT_EQ(imp->GetQuality(), 1.0);
        EXPECT_TRUE(imp->IsLossless());
    }
}

TEST_F(GAFilterChainTest, WrongTypesAndNamedCryptFiltersFailKeepingWhatWasMade) {
    // Parameters of a wrong type are fatal with an array of filters, while the lone name with
    // /DecodeParms 7 above was accepted. A DCT filter needs both width and height, so /Height
    // alone fails. Where the second filter fails, the Flate filter made before it stays in the
    // list; where the parameters of the first fail, the list is empty.
    const struct {
        const char* dict;
        int32_t id;
        const char* made;
    } cases[] = {
        {"<< /Filter /Fl /DecodeParms [5] >>", 1000000, ""},
        {"<< /Filter [/Fl /LZW] /DecodeParms 5 >>", 1000000, ""},
        {"<< /Filter [/Fl /DCTDecode] /Height 5 >>", 1000000, "FlateDecode << >>"},
        {"<< /Filter [/Fl /JPXDecode] /Width (wide) /Height 5 >>", 1000000, "FlateDecode << >>"},
        {"<< /Filter [/Fl /JBIG2Decode] /DecodeParms [null << /JBIG2Globals 5 >>] >>", 1000000, "FlateDecode << >>"},
        {"<< /Filter [/Fl /Crypt] /DecodeParms [null << /Name /StdCF >>] >>", 1000119, "FlateDecode << >>"},
    };
    for (const auto& c : cases) {
        // Declared outside the lambda so that its contents can be examined after the exception has
        // left GetFilters.
        GTable<GAFilter> list;
        EXPECT_EQ(ovtest::ThrownId([&] { Factory().GetFilters(Dict(c.dict), list); }), c.id) << c.dict;
        EXPECT_EQ(Describe(list), c.made) << c.dict;
    }
    GTable<GAFilter> list;
    // The loop compares ids only; this also pins the class of the exception for a named crypt
    // filter.
    EXPECT_THROW(Factory().GetFilters(Dict("<< /Filter /Crypt /DecodeParms << /Name /StdCF >> >>"), list),
                 GAExLowLevel);
}

TEST_F(GAFilterChainTest, CountsTheComponentsOfColourSpaces) {
    const GTable<GAFilter> none;
    const GAStream cmyk(fDoc, Dict("<< /N 4 >>"), Buf("profile"), none, kGAIndirect);
    // This profile has an alternate space of three components but no /N. The expected -1 shows
    // that /Alternate is not consulted.
    const GAStream noN(fDoc, Dict("<< /Alternate /DeviceRGB >>"), Buf("profile"), none, kGAIndirect);
    // Builds the space in code because syntax text without a resolver for references has no way to
    // name a stream object.
    const auto iccBased = [&](const GAStream& profile) {
        const GAArray space(fDoc, kGADirect);
        space.Append(GAName(fDoc, GBuffer("ICCBased"), kGADirect));
        space.Append(profile);
        return GAObject(space);
    };
    // -1 stands for a count that can't be told. The device spaces count as plain names, but
    // CalRGB, CalGray and Lab only as arrays with their dictionary, so /CalRGB and [/CalRGB] both
    // give -1. ICCBased takes the /N of its profile stream, 4 for the first one. Indexed and
    // Pattern spaces, wrong types and a null object give -1 too, without an exception.
    const struct {
        GAObject space;
        int32_t count;
    } cases[] = {
        {Object("/DeviceRGB"), 3},
        {Object("/DeviceCMYK"), 4},
        {Object("/DeviceGray"), 1},
        {Object("/CalRGB"), -1},
        {Object("/Pattern"), -1},
        {Object("[/CalRGB << /WhitePoint [1 1 1] >>]"), 3},
        {Object("[/CalGray << >>]"), 1},
        {Object("[/Lab << >>]"), 3},
        {iccBased(cmyk), 4},
        {iccBased(noN), -1},
        {Object("[/ICCBased 5]"), -1},
        {Object("[/CalRGB]"), -1},
        {Object("[/Indexed /DeviceRGB 255 <00>]"), -1},
        {Object("[5 << >>]"), -1},
        {Object("5"), -1},
        {GAObject(), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorComponentCount(c.space), c.count) << Syntax(c.space);
}

// ---------------------------------------------------------------------------
// Writing filter lists

TEST_F(GAFilterChainTest, WritesTheEntriesOfAListInEncodingOrder) {
    // The arguments are predictor, columns, colours and bits per component, so this one is written
    // as /Predictor 12 /Columns 5; one colour and 8 bits are defaults and left out.
    const GAFilter flate12 = GAFlateFilter(12, 5, 1, 8);
    // The names come out in the reverse of the encoding list, since a reader undoes the last
    // filter first. LZW and JBIG2 filters are written as /FlateDecode. An old name is kept only
    // where it means the filter now at the same position: [/AHx /Fl /RL] keeps /AHx and /Fl for
    // hex over Flate, but [/RL /Fl] keeps nothing when the two change places. Old parameters go
    // away even when no new ones are written, and an empty list removes the entries while /Length
    // stays.
    const struct {
        const char* before;
        GTable<GAFilter> encoding;
        const char* after;
    } cases[] = {
        {"<< >>", List({GAFlateFilter(1, 1, 1, 8), GAASCII85Filter()}), "<< /Filter [ /ASCII85Decode /FlateDecode ] >>"},
        {"<< /DecodeParms << /Predictor 2 >> >>", List({GALZWFilter(1, 1, 8, 1, 0)}), "<< /Filter /FlateDecode >>"},
        {"<< >>", List({GAJBIG2Filter()}), "<< /Filter /FlateDecode >>"},
        {"<< /Filter /ASCII85Decode /DecodeParms << /K 4 >> /DP 5 /Length 9 >>", List({}), "<< /Length 9 >>"},
        {"<< /Filter /Fl /DecodeParms << /Predictor 12 >> >>", List({GAFlateFilter(1, 1, 1, 8)}), "<< /Filter /Fl >>"},
        {"<< /Filter /LZW >>", List({flate12}), "<< /DecodeParms << /Columns 5 /Predictor 12 >> /Filter /FlateDecode >>"},
        {"<< /Filter [/AHx /Fl /RL] >>", List({GAFlateFilter(1, 1, 1, 8), GAASCIIHexFilter()}),
         "<< /Filter [ /AHx /Fl ] >>"},
        {"<< /Filter [/A85 5] >>", List({GAFlateFilter(1, 1, 1, 8), GAASCII85Filter()}),
         "<< /Filter [ /A85 /FlateDecode ] >>"},
        {"<< /Filter [/RL /Fl] >>", List({GARunLengthFilter(), GAFlateFilter(1, 1, 1, 8)}),
         "<< /Filter [ /FlateDecode /RunLengthDecode ] >>"},
        {"<< /Filter [/Fl] >>", List({GARunLengthFilter(), GAASCII85Filter(), GAFlateFilter(1, 1, 1, 8)}),
         "<< /Filter [ /Fl /ASCII85Decode /RunLengthDecode ] >>"},
        {"<< /Filter /Fl >>", List({flate12, GAASCIIHexFilter()}),
         "<< /DecodeParms [ null << /Columns 5 /Predictor 12 >> ] /Filter [ /ASCIIHexDecode /FlateDecode ] >>"},
        {"<< /DecodeParms [ << /K 1 >> ] >>", List({GARunLengthFilter(), GAASCIIHexFilter()}),
         "<< /Filter [ /ASCIIHexDecode /RunLengthDecode ] >>"},
    };
    // When at least one of several filters has parameters, they form an array as long as the
    // names, with null for the filters at their defaults. When none has any, the entry is left
    // out.
    for (const auto& c : cases) EXPECT_EQ(Set(Dict(c.before), c.encoding), c.after) << c.before;
}

TEST_F(GAFilterChainTest, NewEntriesTakeTheFormOfWhatTheyReplace) {
    // Indirect values are replaced by indirect ones, absent and direct ones
    // by direct ones; the parts of arrays are direct.
    const GADict dict = Dict("<< >>");
    // The starting values are put in by code because the two must be indirect objects while the
    // dictionary around them is direct.
    dict.Put(kGAKeyFilter, GAName(fDoc, GBuffer("RunLengthDecode"), kGAIndirect));
    dict.Put(kGAKeyDecodeParms, GADict(fDoc, kGAIndirect));
    Factory().SetFilters(dict, List({GAFlateFilter(2, 3, 1, 8)}));
    GAObject filter;
    GAObject parms;
    dict.Get(filter, kGAKeyFilter);
    dict.Get(parms, kGAKeyDecodeParms);
    EXPECT_TRUE(filter.IsIndirect());
    EXPECT_TRUE(parms.IsIndirect());
    EXPECT_EQ(Syntax(dict), "<< /DecodeParms << /Columns 3 /Predictor 2 >> /Filter /FlateDecode >>");

    // Here only /Filter exists beforehand, as an indirect name. The array of names that replaces
    // it is therefore indirect, while the parameter array, which replaces nothing, is direct.
    const GADict fresh = Dict("<< >>");
    fresh.Put(kGAKeyFilter, GAName(fDoc, GBuffer("ASCIIHexDecode"), kGAIndirect));
    Factory().SetFilters(fresh, List({GAFlateFilter(2, 3, 1, 8), GAASCIIHexFilter()}));
    GAArray names;
    fresh.GetArray(names, kGAKeyFilter);
    EXPECT_TRUE(names.IsIndirect());
    GAArray parmsArray;
    fresh.GetArray(parmsArray, kGAKeyDecodeParms);
    EXPECT_TRUE(parmsArray.IsDirect());
    // Index 0 belongs to the hex filter, whose parameters are null, and index 1 to Flate with its
    // dictionary. Null counts as direct too.
    for (int32_t i = 0; i < 2; ++i) {
        GAObject element;
        names.Get(element, i);
        EXPECT_TRUE(element.IsDirect());
        parmsArray.Get(element, i);
        EXPECT_TRUE(element.IsDirect());
    }
}

TEST_F(GAFilterChainTest, WritesExternalDataFiltersOnTheirOwnKeys) {
    // The file name under /F makes the data external, so SetFilters works on /FFilter and
    // /FDecodeParms. The entries /Filter, /DecodeParms and /DP must come through the three calls
    // below untouched.
    const GADict dict = Dict("<< /F (data.bin) /Filter /A85 /DecodeParms << /K 1 >> /DP 3 >>");
    // The name X fits no filter, so it is replaced by the full name /FlateDecode and not kept.
    dict.Put(kGAKeyFFilter, GAName(fDoc, GBuffer("X"), kGAIndirect));
    EXPECT_EQ(Set(dict, List({GAFlateFilter(12, 5, 1, 8)})),
              "<< /DP 3 /DecodeParms << /K 1 >> /F <646174612E62696E> /FDecodeParms << /Columns 5 /Predictor 12 >> "
              "/FFilter /FlateDecode /Filter /A85 >>");
    // A new array of names is direct, whatever it replaces.
    EXPECT_EQ(Set(dict, List({GAASCIIHexFilter(), GARunLengthFilter()})),
              "<< /DP 3 /DecodeParms << /K 1 >> /F <646174612E62696E> /FFilter [ /RunLengthDecode /ASCIIHexDecode ] "
              "/Filter /A85 >>");
    GAObject names;
    dict.Get(names, kGAKeyFFilter);
    EXPECT_TRUE(names.IsDirect());
    // An empty list takes away /FFilter as well, yet the file name stays: the data are still
    // external, only no longer filtered.
    EXPECT_EQ(Set(dict, List({})), "<< /DP 3 /DecodeParms << /K 1 >> /F <646174612E62696E> /Filter /A85 >>");
}

TEST_F(GAFilterChainTest, WritesInMemoryDictionariesWithInMemoryValues) {
    const GAFilter flate12 = GAFlateFilter(12, 5, 1, 8);
    // Names that still fit stay under the key they were found on, so /F /AHx remains as it is for
    // a hex filter. Otherwise the names move to /Filter and /F goes away. When both keys are
    // present /Filter is the one kept. Parameters are written to /DecodeParms and never to /DP,
    // which is dropped even when /F is kept. An empty list clears the four keys and leaves /W
    // alone.
    const struct {
        const char* before;
        GTable<GAFilter> encoding;
        const char* after;
    } cases[] = {
        {"<< /F /AHx /W 4 >>", List({GAASCIIHexFilter()}), "<< /F /AHx /W 4 >>"},
        {"<< /F /AHx /DP << /Predictor 2 >> >>", List({flate12}),
         "<< /DecodeParms << /Columns 5 /Predictor 12 >> /Filter /FlateDecode >>"},
        {"<< /Filter /Fl /F /AHx >>", List({GAFlateFilter(1, 1, 1, 8)}), "<< /Filter /Fl >>"},
        {"<< /Filter /Fl /F /AHx /DP 1 /DecodeParms 2 /W 4 >>", List({}), "<< /W 4 >>"},
        {"<< /F [/AHx /Fl /RL] /DP 1 >>", List({flate12, GAASCIIHexFilter()}),
         "<< /DecodeParms [ null << /Columns 5 /Predictor 12 >> ] /F [ /AHx /Fl ] >>"},
        {"<< /F /AHx >>", List({GAFlateFilter(1, 1, 1, 8), GARunLengthFilter()}),
         "<< /Filter [ /RunLengthDecode /FlateDecode ] >>"},
    };
    for (const auto& c : cases) {
        const GADict dict = Dict(c.before, kGAInline);
        EXPECT_EQ(Set(dict, c.encoding), c.after) << c.before;
        // Everything written is in memory, the parameter values of Flate
        // and LZW aside.
        GAObject value;
        // A key that is not in the dictionary reads as null, so null is accepted here; among array
        // elements it marks a filter without parameters.
        for (const GName& key : std::vector<GName>{kGAKeyFilter, kGAKeyF, kGAKeyDecodeParms}) {
            dict.Get(value, key);
            EXPECT_TRUE(value.GetType() == kGANull || value.IsInline()) << c.before;
            if (value.GetType() == kGAArray) {
                GAObject element;
                const GAArray array(value);
                for (int32_t i = 0; i < array.GetCount(); ++i) {
                    array.Get(element, i);
                    EXPECT_TRUE(element.GetType() == kGANull || element.IsInline()) << c.before;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Chains

TEST_F(GAFilterChainTest, EmptyChainsGiveTheSourceOrAClone) {
    const GTable<GAFilter> none;
    GInStream* source = Source("plain bytes");
    GInStream* decoded = DecodeChain(source, none);
    // With no filters DecodeChain hands back the very stream it was given. The caller owns one
    // stream afterwards, not two, and must not delete both pointers.
    EXPECT_EQ(decoded, source);
    EXPECT_EQ(ReadAll(*decoded), "plain bytes");
    // Reading has used up the stream, so it goes back to its start before it is cloned.
    decoded->Rewind();
    // EncodeChain only borrows its source, so even with no filters it has to return a separate
    // stream that the caller can delete.
    GInStream* encoded = EncodeChain(*decoded, none);
    EXPECT_NE(encoded, decoded);
    // Deleted before the clone is read, which would fail if the clone still used the original.
    delete decoded;
    EXPECT_EQ(ReadAllAndDelete(encoded), "plain bytes");
}

TEST_F(GAFilterChainTest, ChainsStackTheFiltersInTheirOrder) {
    // 150 bytes are 30 whole rows of 5, to suit the 5 columns of the Flate filter's predictor.
    const ByteString data = filterobjtest::Picture(5 * 30, 2);
    const GTable<GAFilter> encoding =
        List({GAFlateFilter(12, 5, 1, 8), GARunLengthFilter(), GAASCII85Filter(), GAASCIIHexFilter()});
    // Owned here because EncodeChain borrows it, whereas DecodeChain below takes over the stream
    // it is given.
    std::unique_ptr<GInStream> source(Source(data));
    const ByteString encoded = ReadAllAndDelete(EncodeChain(*source, encoding));
    // The last filter's encoding is outermost.
    EXPECT_EQ(encoded.find_first_not_of("0123456789abcdef>"), ByteString::npos);
    EXPECT_EQ(ReadAllAndDelete(DecodeChain(Source(encoded), Reversed(encoding))), data);
    // Stacked by hand, the same.
    GAASCIIHexFilter hex;
    // Taking off the hex layer alone must leave ASCII85 data, which end in ~>. That shows hex was
    // applied directly over ASCII85 and not merely somewhere in the chain.
    const ByteString a85 = ReadAllAndDelete(hex.MakeOwningDecodeStream(Source(encoded)));
    EXPECT_EQ(a85.substr(a85.size() - 2), "~>");
}

// ---------------------------------------------------------------------------
// qpdf as the judge

namespace {

// One stream with two expected results. The first keeps short names that already stood in the
// dictionary, such as /AHx; the second starts from an empty dictionary and has full names only.
// The encoder has to match the dictionary text, as nothing derives one from the other.
struct FixtureCase {
    const char* what;
    // The stream dictionary, as a file would have it.
    const char* dict;
    // Makes the raw stream data from the plain data.
    std::function<ByteString(const ByteString&)> encode;
    ByteString data;
    // The filter entries written back into the same dictionary and into a
    // new one, from the list read.
    const char* rewritten;
    const char* written;
};

}  // namespace

class GAFilterChainQpdfTest : public GAFilterChainTest {
protected:
    void SetUp() override {
        GAFilterChainTest::SetUp();
        // The skip returns from this function only. A class that extends this SetUp has to ask
        // IsSkipped before it goes on.
        if (!filterobjtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    }

    // Takes the list in encoding order. The encoder reads from the borrowed source, so the source
    // must live until the result has been read and the encoder deleted; the unique_ptr frees it
    // after that.
    ByteString Encode(const ByteString& data, const GTable<GAFilter>& encoding) {
        std::unique_ptr<GInStream> source(Source(data));
        return ReadAllAndDelete(EncodeChain(*source, encoding));
    }

    // The filter entries of a dictionary, in its syntax.
    static std::string Entries(const GADict& dict) {
        // Covers only the parameters and the filter names, so that the other entries of a
        // dictionary, such as a length, don't matter to the comparison. An absent entry reads as
        // null and leaves no trace in the text.
        std::string out;
        for (const GName& key : std::vector<GName>{kGAKeyDecodeParms, kGAKeyFilter}) {
            GAObject value;
            dict.Get(value, key);
            if (value.GetType() == kGANull) continue;
            if (!out.empty()) out += " ";
            out += filterobjtest::NameText(key.GetText()) + " " + Syntax(value);
        }
        return out;
    }

    // qpdf decodes `raw` described by the dictionary to `expected`.
    void ExpectQpdfDecodes(const GADict& dict, const ByteString& raw, const ByteString& expected) {
        const std::string pdf = fScratch.File("check.pdf");
        // The one stream passed in becomes object 2 of the file, the number asked for below. Its
        // dictionary is the one under test, so qpdf decodes by the entries that SetFilters wrote.
        filterobjtest::WriteFile(pdf, filterobjtest::FixturePDF({{Syntax(dict), true, raw}}));
        ByteString decoded;
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // step.
        ASSERT_TRUE(filterobjtest::Qpdf(pdf, fScratch.File("out")).Filtered(2, decoded)) << Syntax(dict);
        EXPECT_EQ(decoded, expected) << Syntax(dict);
    }

    ovtest::ScratchDir fScratch;
};

TEST_F(GAFilterChainQpdfTest, ChainsOfFixtureStreamsDecodeAsQpdfDecodesThem) {
    const auto chain = [this](std::initializer_list<GAFilter> encoding) {
        // The braces' elements last no longer than the call, while the returned function runs
        // later in the loop. The filters are therefore copied into a list that the closure keeps.
        const GTable<GAFilter> list = List(encoding);
        return [this, list](const ByteString& data) { return Encode(data, list); };
    };
    // The library writes LZW filters as /FlateDecode, so real LZW data have to come from the
    // test's own encoder. The value of early must equal the case's /EarlyChange, or code widths
    // would change at different places. The second function then adds the outer layers.
    const auto lzwThen = [](int early, std::function<ByteString(const ByteString&)> after) {
        return [early, after](const ByteString& data) { return after(filterobjtest::LZWEncode(data, early)); };
    };
    // 1200 bytes: 40 rows of 10 pixels with 3 colours, 30 bytes a row.
    const ByteString picture = filterobjtest::Picture(3 * 10 * 40, 1);
    // Where a predictor works on the plain picture, its length is a whole number of rows. Nine
    // columns of two 4-bit colours make 72 bits, or 9 bytes, hence 9 * 20; seven columns of three
    // 16-bit colours make 42 bytes, hence 42 * 25. The encoding lists run opposite to the /Filter
    // arrays: [ /AHx /Fl ] is made by Flate first and hex second.
    const FixtureCase cases[] = {
        {"hex over flate with PNG rows", "<< /Filter [ /AHx /Fl ] /DecodeParms [ null << /Predictor 12 /Columns 5 >> ] >>",
         chain({GAFlateFilter(12, 5, 1, 8), GAASCIIHexFilter()}), filterobjtest::Picture(5 * 40, 1),
         "/DecodeParms [ null << /Columns 5 /Predictor 12 >> ] /Filter [ /AHx /Fl ]",
         "/DecodeParms [ null << /Columns 5 /Predictor 12 >> ] /Filter [ /ASCIIHexDecode /FlateDecode ]"},
        {"parameters in an array of one", "<< /Filter /FlateDecode /DecodeParms [ << /Predictor 2 /Colors 3 /Columns 4 >> ] >>",
         chain({GAFlateFilter(2, 4, 3, 8)}), filterobjtest::Picture(12 * 30, 2),
         "/DecodeParms << /Colors 3 /Columns 4 /Predictor 2 >> /Filter /FlateDecode",
         "/DecodeParms << /Colors 3 /Columns 4 /Predictor 2 >> /Filter /FlateDecode"},
        {"predicted text under ASCII85", "<< /Filter [ /FlateDecode /ASCII85Decode ] /DecodeParms [ << /Predictor 12 /Columns 5 >> null ] >>",
         chain({GAASCII85Filter(), GAFlateFilter(12, 5, 1, 8)}), filterobjtest::Text(997),
         "/DecodeParms [ << /Columns 5 /Predictor 12 >> null ] /Filter [ /FlateDecode /ASCII85Decode ]",
         "/DecodeParms [ << /Columns 5 /Predictor 12 >> null ] /Filter [ /FlateDecode /ASCII85Decode ]"},
        {"LZW with late change under ASCII85", "<< /Filter [ /A85 /LZW ] /DecodeParms [ null << /EarlyChange 0 >> ] >>",
         lzwThen(0, chain({GAASCII85Filter()})), filterobjtest::Text(9000) + picture, "/Filter [ /A85 /FlateDecode ]",
         "/Filter [ /ASCII85Decode /FlateDecode ]"},
        {"LZW with PNG rows", "<< /Filter /LZWDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns 10 >> >>",
         [](const ByteString& data) {
             // The rows are predicted first and LZW-coded second, so a decoder undoes LZW and then
             // the rows. The numbers must agree with /Columns 10, /Colors 3 and the default of 8
             // bits. /Predictor 15 suits Up rows because PNG rows carry their own filter type.
             GPNGUpEncode up(Source(data), 10, 3, 8);
             return filterobjtest::LZWEncode(ReadAll(up));
         },
         picture, "/Filter /FlateDecode", "/Filter /FlateDecode"},
        {"run lengths of hex", "<< /Filter [ /RL /AHx ] >>", chain({GAASCIIHexFilter(), GARunLengthFilter()}),
         ByteString(300, 'a') + filterobjtest::Text(200), "/Filter [ /RL /AHx ]",
         "/Filter [ /RunLengthDecode /ASCIIHexDecode ]"},
        {"PNG rows of 4-bit pairs", "<< /Filter /Fl /DecodeParms << /Predictor 10 /Colors 2 /BitsPerComponent 4 /Columns 9 >> >>",
         chain({GAFlateFilter(10, 9, 2, 4)}), filterobjtest::Picture(9 * 20, 3),
         "/DecodeParms << /BitsPerComponent 4 /Colors 2 /Columns 9 /Predictor 10 >> /Filter /Fl",
         "/DecodeParms << /BitsPerComponent 4 /Colors 2 /Columns 9 /Predictor 10 >> /Filter /FlateDecode"},
        {"TIFF rows of 16-bit RGB", "<< /Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /BitsPerComponent 16 /Columns 7 >> >>",
         chain({GAFlateFilter(2, 7, 3, 16)}), filterobjtest::Picture(42 * 25, 4),
         "/DecodeParms << /BitsPerComponent 16 /Colors 3 /Columns 7 /Predictor 2 >> /Filter /FlateDecode",
         "/DecodeParms << /BitsPerComponent 16 /Colors 3 /Columns 7 /Predictor 2 >> /Filter /FlateDecode"},
        {"four filters", "<< /Filter [ /ASCIIHexDecode /ASCII85Decode /RunLengthDecode /FlateDecode ] /DecodeParms [ null null null << /Predictor 13 /Columns 6 >> ] >>",
         chain({GAFlateFilter(13, 6, 1, 8), GARunLengthFilter(), GAASCII85Filter(), GAASCIIHexFilter()}),
         filterobjtest::Picture(6 * 50, 5),
         "/DecodeParms [ null null null << /Columns 6 /Predictor 13 >> ] /Filter [ /ASCIIHexDecode /ASCII85Decode /RunLengthDecode /FlateDecode ]",
         "/DecodeParms [ null null null << /Columns 6 /Predictor 13 >> ] /Filter [ /ASCIIHexDecode /ASCII85Decode /RunLengthDecode /FlateDecode ]"},
    };
    const std::string pdf = fScratch.File("fixture.pdf");
    const std::string out = fScratch.File("out");
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ByteString raw = c.encode(c.data);
        filterobjtest::WriteFile(pdf, filterobjtest::FixturePDF({{c.dict, true, raw}}));
        const filterobjtest::Qpdf qpdf(pdf, out);
        ByteString shown;
        bool isStream = false;
        ByteString qpdfRaw;
        ByteString qpdfDecoded;
        ASSERT_TRUE(qpdf.Show(2, shown, isStream));
        ASSERT_TRUE(isStream);
        ASSERT_TRUE(qpdf.Raw(2, qpdfRaw));
        ASSERT_TRUE(qpdf.Filtered(2, qpdfDecoded));
        // The file must hold the encoder's bytes unchanged, or the decoding results below would
        // concern other data.
        EXPECT_EQ(qpdfRaw, raw);
        // qpdf takes the encoders' data for what the dictionary says.
        EXPECT_EQ(qpdfDecoded, c.data);

        // The dictionary as qpdf shows it, read into the document.
        const GADict dict = Dict(shown);
        GTable<GAFilter> list;
        Factory().GetFilters(dict, list);
        EXPECT_EQ(ReadAllAndDelete(DecodeChain(Source(qpdfRaw), list), 333), qpdfDecoded);

        // Written back: names that fit are kept, others take the full
        // names; parameters only where they differ from the defaults.
        Factory().SetFilters(dict, Reversed(list));
        EXPECT_EQ(Entries(dict), c.rewritten);
        // Data encoded by the same list (first, as a stream is made), with
        // the entries written then, decode in qpdf to the data.
        const ByteString again = Encode(c.data, Reversed(list));
        // An empty dictionary has no names to keep, so the full ones are expected here even where
        // the case began with short ones.
        const GADict fresh = Dict("<< >>");
        Factory().SetFilters(fresh, Reversed(list));
        EXPECT_EQ(Entries(fresh), c.written);
        ExpectQpdfDecodes(fresh, again, c.data);
    }
}

// Streams of real files. Their dictionaries come from qpdf; references are
// followed under the keys that filters read.
class GAFilterChainCorpusTest : public GAFilterChainQpdfTest {
protected:
    void SetUp() override {
        GAFilterChainQpdfTest::SetUp();
        // A skip in the base class ends only the base SetUp, so control comes back here. Without
        // this line the test would go on to look for the corpus although qpdf is missing.
        if (IsSkipped()) return;
        fCorpus = ovtest::CorpusDir();
        if (fCorpus.empty()) GTEST_SKIP() << "no corpus";
    }

    // The stream dictionary of an object, and its raw data.
    GADict StreamDict(const filterobjtest::Qpdf& qpdf, int32_t number) {
        // Object numbers mean something only within one file, and the cases open several. Objects
        // kept from the file before would otherwise be taken for this one's.
        fResolved.clear();
        ByteString text;
        bool isStream = false;
        // An object that can't be shown or is no stream gives an empty dictionary handle, which
        // the first corpus test catches with IsValid.
        if (!qpdf.Show(number, text, isStream) || !isStream) return GADict();
        return GADict(Read(qpdf, text, 0));
    }

    GAObject Read(const filterobjtest::Qpdf& qpdf, const ByteString& text, int32_t depth) {
        // These are the entries that filters read, directly or through a colour space or JBIG2
        // parameters. Following other references, such as those to a page or a soft mask, would
        // pull in objects that no filter looks at.
        const auto follow = [](const GName& key) {
            for (const char* k : {"ColorSpace", "DecodeParms", "Filter", "Width", "Height", "BitsPerComponent", "N",
                                  "JBIG2Globals", "FFilter", "FDecodeParms"})
                if (key == GName(k)) return true;
            return false;
        };
        // The depth is captured by value and goes up by one for each reference followed, so nested
        // objects carry their distance from the stream dictionary.
        const auto resolve = [this, &qpdf, depth](int32_t number) { return Resolve(qpdf, number, depth + 1); };
        // The key filter applies to the stream dictionary alone. Below it no filter is passed,
        // because a colour space array refers to its profile without any key.
        return SyntaxReader(fDoc, text, resolve, kGADirect, depth == 0 ? SyntaxReader::KeyFilter(follow) : nullptr).Read();
    }

    GAObject Resolve(const filterobjtest::Qpdf& qpdf, int32_t number, int32_t depth) {
        // The dictionary is read at depth 0, so chains of three references are followed and the
        // fourth gives null. This also ends cycles: an object enters the map only after its own
        // references have been read, so the map alone would not stop them.
        if (depth > 3) return GAObject();
        const auto found = fResolved.find(number);
        if (found != fResolved.end()) return found->second;
        ByteString text;
        bool isStream = false;
        if (!qpdf.Show(number, text, isStream)) return GAObject();
        GAObject object = Read(qpdf, text, depth);
        // A stream such as an ICC profile or JBIG2 globals is rebuilt in the test document from
        // the data as qpdf decodes them, with no filters of its own, so reading it does not depend
        // on the chains under test.
        if (isStream) {
            ByteString data;
            qpdf.Filtered(number, data);
            const GTable<GAFilter> none;
            object = GAStream(fDoc, GADict(object), Buf(data), none, kGAIndirect);
        }
        // Keeps the finished object, so later references to the same number share it and qpdf is
        // not asked again.
        fResolved[number] = object;
        return object;
    }

    std::string fCorpus;
    std::map<int32_t, GAObject> fResolved;
};

TEST_F(GAFilterChainCorpusTest, ChainsOfRealStreamsDecodeAsQpdfDecodesThem) {
    // LZW comes in but Flate goes out, as for bug864847.pdf. A predictor of 2 or 12 survives the
    // writing, while 15 disappears together with its columns and colours, as for blendmode.pdf.
    // The colour count is 0 for the cases without a JPEG filter, where it is not looked at.
    const struct {
        const char* file;
        int32_t object;
        // qpdf decodes the image codecs too.
        bool images;
        // The list read, then the entries written from it (after encoding,
        // which sets predictor 15 back to none).
        const char* read;
        const char* written;
        // The components of a JPEG image, from its colour space.
        int32_t colors;
    } cases[] = {
        {"160F-2019.pdf", 12, false, "FlateDecode << /Columns 5 /Predictor 12 >>",
         "/DecodeParms << /Columns 5 /Predictor 12 >> /Filter /FlateDecode", 0},
        {"160F-2019.pdf", 393, false, "FlateDecode << >>", "/Filter /FlateDecode", 0},
        {"SimFang-variant.pdf", 11, false, "ASCII85Decode << >>; LZWDecode << >>",
         "/Filter [ /ASCII85Decode /FlateDecode ]", 0},
        {"cmykjpeg.pdf", 38, false, "ASCII85Decode << >>; FlateDecode << >>", "/Filter [ /ASCII85Decode /FlateDecode ]",
         0},
        {"blendmode.pdf", 24, false, "FlateDecode << /Colors 3 /Columns 100 /Predictor 15 >>", "/Filter /FlateDecode",
         0},
        {"issue20513.pdf", 973, false, "FlateDecode << /Colors 4 /Columns 1435 /Predictor 2 >>",
         "/DecodeParms << /Colors 4 /Columns 1435 /Predictor 2 >> /Filter /FlateDecode", 0},
        {"issue4379.pdf", 2, false, "FlateDecode << /BitsPerComponent 1 /Columns 1000 /Predictor 15 >>",
         "/Filter /FlateDecode", 0},
        {"bug864847.pdf", 6, false, "LZWDecode << >>", "/Filter /FlateDecode", 0},
        {"asciihexdecode.pdf", 4, false, "ASCIIHexDecode << >>", "/Filter /ASCIIHexDecode", 0},
        {"issue9713.pdf", 13, false, "ASCIIHexDecode << >>", "/Filter /ASCIIHexDecode", 0},
        {"cmykjpeg.pdf", 37, true, "DCTDecode << /ColorTransform 0 >>",
         "/DecodeParms << /ColorTransform 0 >> /Filter /DCTDecode", 4},
        {"canvas.pdf", 28, true, "DCTDecode << >>", "/Filter /DCTDecode", 3},
        {"issue12706.pdf", 51, true, "DCTDecode << >>", "/Filter /DCTDecode", 3},
        {"tracemonkey_with_editable_annotations.pdf", 1010, true, "FlateDecode << >>; DCTDecode << >>",
         "/Filter [ /FlateDecode /DCTDecode ]", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.object));
        const filterobjtest::Qpdf qpdf(fCorpus + "/" + c.file, fScratch.File("out"));
        const GADict dict = StreamDict(qpdf, c.object);
        ASSERT_TRUE(dict.IsValid());
        ByteString raw;
        ByteString expected;
        ASSERT_TRUE(qpdf.Raw(c.object, raw));
        // For the image cases the last argument makes qpdf undo the JPEG coding as well, so both
        // sides end in samples.
        ASSERT_TRUE(qpdf.Filtered(c.object, expected, c.images));
        GTable<GAFilter> list;
        Factory().GetFilters(dict, list);
        // The description is taken before anything is encoded, while a predictor of 15 still
        // shows.
        EXPECT_EQ(Describe(list), c.read);
        for (int32_t i = 0; i < list.Count(); ++i)
            if (list[i].GetType() == kGAFilterDCT) {
                EXPECT_EQ(list[i].GetImp()->AsDCTFilter()->GetColors(), c.colors);
            }
        const ByteString decoded = ReadAllAndDelete(DecodeChain(Source(raw), list), 4096);
        EXPECT_EQ(decoded.size(), expected.size());
        // Compared as a plain truth value, so a mismatch does not print whole images; the sizes
        // are checked apart to give a first hint.
        EXPECT_TRUE(decoded == expected);

        // Lossless lists encode the decoded data again; qpdf reads them back
        // with the entries written from the list.
        ByteString again;
        // JPEG coding loses detail, so those lists are checked by their entries only. For the
        // others the encoding has to come before SetFilters: it alters a predictor of 15, and the
        // entries must describe the data as they were encoded.
        if (!c.images) again = Encode(decoded, Reversed(list));
        const GADict fresh = Dict("<< >>");
        Factory().SetFilters(fresh, Reversed(list));
        EXPECT_EQ(Entries(fresh), c.written);
        if (!c.images) ExpectQpdfDecodes(fresh, again, decoded);
    }
}

TEST_F(GAFilterChainCorpusTest, ImageCodecsOfRealStreamsDescribeTheirImages) {
    // CCITT: qpdf keeps it encoded; the rows coded again decode the same.
    {
        const filterobjtest::Qpdf qpdf(fCorpus + "/issue4379.pdf", fScratch.File("out"));
        const GADict dict = StreamDict(qpdf, 1);
        ByteString raw;
        ASSERT_TRUE(qpdf.Raw(1, raw));
        GTable<GAFilter> list;
        Factory().GetFilters(dict, list);
        ASSERT_EQ(Describe(list), "CCITTFaxDecode << /Columns 1000 /K -1 /Rows 800 >>");
        const ByteString rows = ReadAllAndDelete(DecodeChain(Source(raw), list));
        // 1000 columns of one bit are 125 bytes a row, times 800 rows.
        EXPECT_EQ(rows.size(), 125u * 800u);
        // A list of one filter reads the same in both directions, so it needs no reversal here.
        // The coded bytes may differ from the file's; only the decoded rows have to agree.
        const ByteString again = Encode(rows, list);
        EXPECT_EQ(ReadAllAndDelete(DecodeChain(Source(again), list)), rows);
    }
    // JPX: decoding fills the filter with the image of the dictionary.
    {
        const filterobjtest::Qpdf qpdf(fCorpus + "/jp2k-resetprob.pdf", fScratch.File("out"));
        const GADict dict = StreamDict(qpdf, 6);
        ByteString raw;
        ASSERT_TRUE(qpdf.Raw(6, raw));
        GTable<GAFilter> list;
        Factory().GetFilters(dict, list);
        ASSERT_EQ(list.Count(), 1);
        // The pointer goes into the filter held by the list, so the list must stay alive and
        // unchanged while it is used. Through it the test sees what decoding writes into the
        // filter.
        const GAJPXFilterImp* jpx = list[0].GetImp()->AsJPXFilter();
        EXPECT_EQ(jpx->GetColors(), -1);
        const ByteString samples = ReadAllAndDelete(DecodeChain(Source(raw), list));
        // 40 by 27 pixels of 3 colours at 8 bits make 3240 bytes. The dictionary did not give the
        // number of colours; it comes from the image data.
        EXPECT_EQ(samples.size(), 40u * 27u * 3u);
        EXPECT_EQ(jpx->GetWidth(), 40);
        EXPECT_EQ(jpx->GetHeight(), 27);
        EXPECT_EQ(jpx->GetColors(), 3);
        EXPECT_EQ(jpx->GetBitsPerComponent(), 8);
        // Encoded again without loss, the samples come back.
        const ByteString again = Encode(samples, list);
        EXPECT_EQ(ReadAllAndDelete(DecodeChain(Source(again), list)), samples);
    }
}

namespace {

// Moves the dictionary segments (symbols, patterns, tables) of embedded
// JBIG2 data into globals, as encoders that share dictionaries write them:
// their page association becomes 0. False when the data hold no such
// segment or a header this helper does not take apart.
bool SplitGlobals(const ByteString& data, ByteString& globals, ByteString& page) {
    size_t at = 0;
    globals.clear();
    page.clear();
    // The shortest segment header has 11 bytes: 4 for the number, 1 of flags, 1 for the count of
    // referred segments, 1 for the page and 4 for the length.
    while (at + 11 <= data.size()) {
        const auto u8 = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
        const uint32_t number = (u8(at) << 24) | (u8(at + 1) << 16) | (u8(at + 2) << 8) | u8(at + 3);
        const uint8_t flags = u8(at + 4);
        // The top three bits count the segments referred to. Values up to 4 are the short form,
        // with the count in this single byte; larger ones announce a longer header, which is
        // turned down.
        const int referred = u8(at + 5) >> 5;
        if (referred > 4) return false;
        // The width of the referred numbers depends on this segment's own number: one byte up to
        // 256, two up to 65536, else four. Segment 3 with two references has its page field at
        // offset 8 and its length at offset 9.
        const size_t referredSize = number <= 256 ? 1 : number <= 65536 ? 2 : 4;
        const size_t pageAt = at + 6 + referred * referredSize;
        // Flag 0x40 says that the page field takes four bytes instead of one, which moves the
        // length field along.
        const size_t pageSize = (flags & 0x40) ? 4 : 1;
        const size_t lengthAt = pageAt + pageSize;
        // The first check covered only the shortest header. References and a wide page field can
        // push the length past the end, so this must be tested before it is read.
        if (lengthAt + 4 > data.size()) return false;
        const uint32_t length = (u8(lengthAt) << 24) | (u8(lengthAt + 1) << 16) | (u8(lengthAt + 2) << 8) |
                                u8(lengthAt + 3);
        const size_t end = lengthAt + 4 + length;
        // A length of 0xFFFFFFFF means unknown in JBIG2, so the next segment could not be found.
        // In the example above a length of 20 ends the segment at offset 33.
        if (length == 0xFFFFFFFF || end > data.size()) return false;
        ByteString segment = data.substr(at, end - at);
        const int type = flags & 0x3F;
        // The low six bits are the type: 0 is a symbol dictionary, 16 a pattern dictionary and 53
        // a code table. Other segments stay with the page in their old order.
        if (type == 0 || type == 16 || type == 53) {
            // The field is located in the whole data, so the segment's start is taken off to index
            // the copy. Its width stays as it was, and the header keeps its size.
            for (size_t i = 0; i < pageSize; ++i) segment[pageAt - at + i] = 0;
            globals += segment;
        } else {
            page += segment;
        }
        at = end;
    }
    // A tail too short for a header goes into neither result. After false the two outputs may be
    // partly filled and are of no use.
    return !globals.empty();
}

}  // namespace

TEST_F(GAFilterChainCorpusTest, JBIG2GlobalsOfTheDecodeParmsReachTheDecoder) {
    const filterobjtest::Qpdf qpdf(fCorpus + "/bitmap-symbol-symhuff-texthuff.pdf", fScratch.File("out"));
    const GADict dict = StreamDict(qpdf, 5);
    ByteString raw;
    ASSERT_TRUE(qpdf.Raw(5, raw));
    GTable<GAFilter> plain;
    Factory().GetFilters(dict, plain);
    // Decoded from the data as embedded in the file, this is the image that the divided data have
    // to reproduce.
    const ByteString page = ReadAllAndDelete(DecodeChain(Source(raw), plain));
    ASSERT_EQ(page.size(), 50u * 400u);
    // MakeDecodeStream borrows its source and DecodeChain takes it over, so both ways of opening a
    // decoder are tried and only this one needs an owner here.
    std::unique_ptr<GInStream> borrowed(Source(raw));
    EXPECT_EQ(ReadAllAndDelete(plain[0].MakeDecodeStream(*borrowed)), page);

    ByteString globals;
    ByteString rest;
    ASSERT_TRUE(SplitGlobals(raw, globals, rest));
    // The control: without the globals the remaining segments must not give the page. Otherwise
    // the matches below would prove nothing about the globals.
    EXPECT_NE(ReadAllAndDelete(DecodeChain(Source(rest), plain)), page);

    const GTable<GAFilter> none;
    const GADict parms = Dict("<< >>");
    parms.Put(GName("JBIG2Globals"), GAStream(fDoc, Dict("<< >>"), Buf(globals), none, kGAIndirect));
    // Changes the dictionary only. The filter in the first list was made without globals, so a new
    // list has to be read from the dictionary.
    dict.Put(kGAKeyDecodeParms, parms);
    GTable<GAFilter> list;
    Factory().GetFilters(dict, list);
    ASSERT_EQ(list.Count(), 1);
    // Every decoder of the filter reads the globals whole.
    for (int i = 0; i < 2; ++i) {
        // The second round would fail if a decoder used up the globals and left nothing for the
        // next one.
        EXPECT_EQ(ReadAllAndDelete(DecodeChain(Source(rest), list)), page);
        std::unique_ptr<GInStream> source(Source(rest));
        EXPECT_EQ(ReadAllAndDelete(list[0].MakeDecodeStream(*source)), page);
    }
    // Written back, the globals become a stream of their own.
    const GADict written = Dict("<< >>");
    // Only the parameters are written here, without a filter name, since the filter itself and not
    // SetFilters is asked.
    list[0].WriteDecodeParms(written);
    GAStream copy;
    written.GetStream(copy, GName("JBIG2Globals"));
    GBuffer copied;
    copy.GetData(copied);
    // The bytes must equal what SplitGlobals collected, with the page fields still 0.
    EXPECT_EQ(filterobjtest::Str(copied), globals);
}
