// Inline images: full and abbreviated keys, the colour space held rather
// than written, the end of the data found by decoding candidates (sizes,
// DCT data cut short, "EI" inside the samples, sizes beyond reason), data
// read from streams, copies sharing the dictionary; inline PostScript.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GABool.h"
#include "GADCTFilter.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOColorTestSupport.h"
#include "GOImageTestSupport.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOObjectFactory.h"
#include "GOSimpleContentLexer.h"
#include "GSizeBase.h"

namespace {

// Builds inline images from small dictionaries and checks how entries, colour space, data and
// copies behave, with a last test for inline PostScript. Inline() fills the dictionary the image
// already has, so a test starts from entries rather than from parsed content, and Encoded() makes
// compressed candidates by running samples through a filter's encode stream. The bytes are then
// offered to AcceptData, read by ReadData from a lexer or a stream, or stored by SetData. The
// getters afterwards show what the image kept and what it wrote into its dictionary.
class GOInlineImageTest : public gocolortest::ColorTest {
protected:
    // An inline image whose dictionary holds `entries`.
    std::unique_ptr<GOInlineImage> Inline(std::initializer_list<std::pair<const char*, GAObject>> entries) {
        std::unique_ptr<GOInlineImage> image(new GOInlineImage());
        const GADict dict = image->GetDict();
        for (const auto& e : entries) {
            // The elements of an initializer list are const, so the value is copied before its
            // mode changes.
            GAObject value(e.second);
            // The flags arrive as kGADirect objects; each value is made inline, for the
            // dictionary's own document, before it goes in.
            value.ChangeMode(kGAInline, dict.GetDoc());
            dict.Put(GName(e.first), value);
        }
        return image;
    }
    static GBuffer Encoded(const GAFilter& filter, const GBuffer& plain) {
        GMemoryInStream source(plain);
        // The encoder draws on `source` while it is read, so `source` is declared first and
        // destroyed last.
        std::unique_ptr<GInStream> encoder(filter.MakeEncodeStream(source));
        return goimgtest::ReadAll(*encoder);
    }
};

// Hands back the very clip and resource it is given, so a clone made with it refers to the same
// ones as its source. No document is needed, since nothing is copied into one.
class GOInlineKeepAll : public GOCloneStrategy {
public:
    GOInlineKeepAll() : GOCloneStrategy(GADoc(), nullptr) {}
    GOClippingObject* CloneClip(GOClippingObject* clip) override { return clip; }
    GOResource* CloneResource(GOResource* resource) override { return resource; }
};

TEST_F(GOInlineImageTest, TheFullKeyIsReadFirstExceptForTheStencilAndInterpolationFlags) {
    auto image = Inline({{"Width", Num(10)}, {"W", Num(20)}, {"H", Num(4)}, {"BPC", Num(8)}, {"BitsPerComponent", Num(2)},
                         {"IM", GABool(fDoc, false, kGADirect)}, {"ImageMask", GABool(fDoc, true, kGADirect)},
                         {"Interpolate", Name("yes")}, {"I", GABool(fDoc, true, kGADirect)}});
    int32_t w = 0, h = 0;
    image->GetSize(w, h);
    EXPECT_EQ(w, 10);
    // The height has no full key here, so the abbreviated "H" supplies it.
    EXPECT_EQ(h, 4);
    EXPECT_EQ(image->GetBitsPerComponent(), 2);
    EXPECT_FALSE(image->IsImageMask());  // "IM" holds a boolean and wins
    // The only boolean is under "I"; the name under "Interpolate" does not get in its way.
    EXPECT_TRUE(image->GetInterpolate());
    image->SetSize(30, 5);
    const GADict dict = image->GetDict();
    // The full keys have to go when a size is set: "Width" is read before "W", so a leftover 10
    // would hide the new 30.
    EXPECT_FALSE(dict.Has(GName("Width")));
    EXPECT_FALSE(dict.Has(GName("Height")));
    image->GetSize(w, h);
    // Checks both values at once: 30 * 10 + 5 = 305.
    EXPECT_EQ(w * 10 + h, 305);
    image->SetBitsPerComponent(8);
    EXPECT_FALSE(dict.Has(GName("BitsPerComponent")));
    EXPECT_EQ(image->GetBitsPerComponent(), 8);
    auto stencil = Inline({{"IM", GABool(fDoc, true, kGADirect)}, {"ImageMask", GABool(fDoc, false, kGADirect)}});
    EXPECT_TRUE(stencil->IsImageMask());
    // A stencil has one bit per component even though neither key for it is present.
    EXPECT_EQ(stencil->GetBitsPerComponent(), 1);
}

TEST_F(GOInlineImageTest, TheColourSpaceIsHeldNotWritten) {
    auto image = Inline({{"CS", Name("RGB")}, {"BPC", Num(8)}});
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Compared by pointer: the abbreviated name leads to the factory's own device space, not to a
    // new object.
    EXPECT_EQ(image->GetColorSpace(), factory->GetDeviceRGBSpace());
    image->SetColorSpace(factory->GetDeviceCMYKSpace());
    // Setting a space removes the old entry under either key, so the next getter can only answer
    // from the space the image holds.
    EXPECT_FALSE(image->GetDict().Has(GName("CS")));
    EXPECT_FALSE(image->GetDict().Has(GName("ColorSpace")));
    EXPECT_EQ(image->GetColorSpace(), factory->GetDeviceCMYKSpace());
    EXPECT_EQ(image->GetNumberOfComponents(), 4);
    // An indexed array with abbreviated names.
    auto indexed = Inline({{"CS", Arr({Name("I"), Name("G"), Num(1), Str(std::string("\x00\xff", 2))})}, {"BPC", Num(1)}});
    // The lookup string is built with an explicit length because its first byte is zero. A highest
    // index of 1 over one gray component takes two bytes.
    EXPECT_EQ(indexed->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kIndexed);
    GTable<double> decode;
    // False means that the dictionary has no decode array, yet the table is filled with the
    // default. For one-bit indexed samples that is 0 to 2^1 - 1, so the second value is 1.
    EXPECT_FALSE(indexed->GetDecode(decode));
    ASSERT_EQ(decode.Count(), 2);
    EXPECT_EQ(decode[1], 1.0);
}

TEST_F(GOInlineImageTest, UnfilteredCandidatesAreAcceptedFromTheDecodedSizeOn) {
    auto image = Inline({{"W", Num(4)}, {"H", Num(2)}, {"BPC", Num(8)}, {"CS", Name("G")}});
    // Four by two samples of one byte take 8 bytes, so 7 are too few. The refusal leaves the image
    // without data.
    EXPECT_FALSE(image->AcceptData(GBuffer("1234567")));
    EXPECT_EQ(image->GetEncodedLength(), 0);
    EXPECT_TRUE(image->AcceptData(GBuffer("12345678")));
    EXPECT_EQ(image->GetData(), GBuffer("12345678"));
    // A surplus byte is no reason to refuse, so white space ahead of "EI" may stay in the data.
    EXPECT_TRUE(image->AcceptData(GBuffer("123456789")));
    // Sizes beyond reason are refused without an allocation of that size.
    auto huge = Inline({{"W", Num(2147483647.0)}, {"H", Num(2147483647.0)}, {"BPC", Num(16)}, {"CS", Name("CMYK")}});
    // About 2^62 samples of 4 components with 2 bytes each come to roughly 2^65 bytes. That does
    // not fit into 64 bits, so the size stops at the largest value.
    EXPECT_EQ(huge->GetDecodedSize(), INT64_MAX);
    EXPECT_FALSE(huge->AcceptData(GBuffer("12345678")));
    auto hugeFlate = Inline({{"W", Num(2147483647.0)}, {"H", Num(2147483647.0)}, {"BPC", Num(8)}, {"CS", Name("G")},
                             {"F", Name("Fl")}});
    // With one byte a sample the size, about 2^62, still fits into 64 bits; the candidate is
    // refused because it decodes to only 5000 bytes.
    EXPECT_FALSE(hugeFlate->AcceptData(Encoded(GAFlateFilter(1, 1, 1, 8), GBuffer(std::string(5000, 'x').c_str()))));
    // A dictionary without a size refuses, it does not throw.
    auto bare = Inline({});
    EXPECT_FALSE(bare->AcceptData(GBuffer("anything")));
}

TEST_F(GOInlineImageTest, FilteredCandidatesDecodeToTheSizeAndDCTDataMustBeComplete) {
    std::string plain;
    // As 7 is odd, the samples run through all 256 byte values before they repeat, 16 times over
    // the 4096 samples.
    for (int i = 0; i < 64 * 64; ++i) plain += static_cast<char>((i * 7) & 0xFF);
    const GBuffer samples(plain.data(), static_cast<int32_t>(plain.size()));
    auto flate = Inline({{"W", Num(64)}, {"H", Num(64)}, {"BPC", Num(8)}, {"CS", Name("G")}, {"F", Name("Fl")}});
    const GBuffer deflated = Encoded(GAFlateFilter(1, 1, 1, 8), samples);
    // Half of the compressed bytes cannot yield all 4096 samples.
    EXPECT_FALSE(flate->AcceptData(deflated.Mid(0, deflated.Length() / 2)));
    EXPECT_TRUE(flate->AcceptData(deflated));
    std::unique_ptr<GInStream> decoded(flate->GetSampleStream(false));
    EXPECT_EQ(goimgtest::ReadAll(*decoded), samples);

    auto dct = Inline({{"W", Num(64)}, {"H", Num(64)}, {"BPC", Num(8)}, {"CS", Name("G")}, {"F", Name("DCT")}});
    const GBuffer jpeg = Encoded(GADCTFilter(-1, 64, 64, 1, 75), samples);
    // Keeps the cut below meaningful: taking 40 bytes off must leave a good part of the data.
    ASSERT_GT(jpeg.Length(), 100);
    // A JPEG decoder can fill in rows for missing data, so the decoded size alone would not show
    // that the end is gone.
    EXPECT_FALSE(dct->AcceptData(jpeg.Mid(0, jpeg.Length() - 40)));
    // Only acceptance is checked, as DCT coding is lossy and the samples need not come back
    // exactly.
    EXPECT_TRUE(dct->AcceptData(jpeg));
}

TEST_F(GOInlineImageTest, ReadingFromTheLexerStepsOverAnEIInsideTheSamples) {
    auto image = Inline({{"W", Num(4)}, {"H", Num(2)}, {"BPC", Num(8)}, {"CS", Name("G")}});
    // The samples are 8 bytes with " EI " after the first. Stopping there would give at most 2
    // bytes where 8 are needed, so the search has to go on to the second "EI".
    const std::string content = std::string("ID ") + std::string("\x01 EI \x02\x03\x04", 8) + "\nEI\nQ\n";
    const GTable<GAFilter> none;
    GTable<GAStream> streams;
    streams.Append(GAStream(fDoc, Dict({}), GBuffer(content.data(), static_cast<int32_t>(content.size())), none, 0));
    GOSimpleContentLexer lexer(streams);
    // The image data follow the ID operator, so that token is taken before ReadData gets the
    // lexer.
    ASSERT_EQ(lexer.NextToken(), kGOTokID);
    image->ReadData(lexer);
    // Nine bytes: the 8 samples and the line feed before the closing "EI".
    EXPECT_EQ(image->GetData(), GBuffer("\x01 EI \x02\x03\x04\n", 9));
    // ReadData has consumed "EI" as well, so the next token is the operator after the image.
    EXPECT_EQ(lexer.NextToken(), kGOTokQ);
    // The content ends inside the data.
    auto longer = Inline({{"W", Num(40)}, {"H", Num(2)}, {"BPC", Num(8)}, {"CS", Name("G")}});
    GOSimpleContentLexer again(streams);
    ASSERT_EQ(again.NextToken(), kGOTokID);
    // The image needs 40 * 2 = 80 bytes, but the whole content is 17 bytes long, so no candidate
    // can be enough.
    EXPECT_EQ(gocolortest::ThrownId([&] { longer->ReadData(again); }), 1110003);
}

TEST_F(GOInlineImageTest, SettersRewriteTheAbbreviatedKeys) {
    auto stencil = Inline({{"IM", GABool(fDoc, true, kGADirect)}, {"D", Numbers({1, 0})}, {"Decode", Numbers({0, 1})}});
    GTable<double> decode;
    EXPECT_TRUE(stencil->GetDecode(decode));
    EXPECT_EQ(decode[0], 0.0);  // "Decode" first
    // An empty table stands for no decode array and clears both keys; the getter then returns
    // false with the two default values.
    stencil->SetDecode(GTable<double>());
    EXPECT_FALSE(stencil->GetDict().Has(GName("D")));
    EXPECT_FALSE(stencil->GetDict().Has(GName("Decode")));
    EXPECT_FALSE(stencil->GetDecode(decode));
    EXPECT_EQ(decode.Count(), 2);
    // Turning the stencil off leaves an image that needs a colour space, and here gray is written
    // to the dictionary under its short name.
    stencil->SetImageMask(false);
    GAName cs;
    stencil->GetDict().GetName(cs, GName("CS"));
    EXPECT_TRUE(cs.Equals("G"));
    EXPECT_FALSE(stencil->GetDict().Has(GName("IM")));
    stencil->SetInterpolate(true);
    EXPECT_TRUE(stencil->GetInterpolate());
    EXPECT_TRUE(stencil->GetDict().Has(GName("I")));
}

TEST_F(GOInlineImageTest, ACopySharesTheDictionaryAndCopiesTheData) {
    auto image = Inline({{"W", Num(1)}, {"H", Num(1)}, {"BPC", Num(8)}, {"CS", Name("G")}});
    ASSERT_TRUE(image->AcceptData(GBuffer("z")));
    GOInlineKeepAll keep;
    std::unique_ptr<GOInlineImage> copy(image->Clone(keep));
    // The new size shows up in the original, 7 where it had 1, so whoever changes the entries of a
    // copy changes its source too.
    copy->SetSize(7, 7);
    int32_t w = 0, h = 0;
    image->GetSize(w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(copy->GetData(), GBuffer("z"));
    EXPECT_TRUE(copy->GetTypeSet().Intersects(GOTypeSet(GOImageInterface::kKind)));
}

TEST_F(GOInlineImageTest, DataAreReadFromStreamsToTheirEnd) {
    // Without any entries there is no size to test against: reading from a stream takes all bytes
    // up to its end.
    auto image = Inline({});
    const GBuffer exact(std::string(16384, 'a').c_str());
    GMemoryInStream stream(exact);
    image->ReadData(stream);
    EXPECT_EQ(image->GetEncodedLength(), 16384);
    goimgtest::TrickleStream trickle(new GMemoryInStream(new GBuffer("abcdef")));
    // A second read replaces the data of the first: 6 bytes remain, not 16384 + 6.
    image->ReadData(trickle);
    EXPECT_EQ(image->GetData(), GBuffer("abcdef"));
    std::unique_ptr<GInStream> back(image->GetEncodedDataStream());
    EXPECT_EQ(goimgtest::ReadAll(*back), GBuffer("abcdef"));
}

TEST_F(GOInlineImageTest, StoredDataAreEncodedAndTheirEntriesWritten) {
    auto image = Inline({{"CS", Name("G")}});
    const GBuffer plain(std::string(600, 'q').c_str());
    GMemoryInStream stream(plain);
    GTable<GAFilter> flate;
    flate.Append(GAFlateFilter(1, 1, 1, 8));
    // The numbers agree with the input: 30 * 20 samples of one 8-bit component are the 600 bytes
    // of `plain`.
    image->SetData(stream, flate, 30, 20, 1, 8, false, true);
    // A run of one repeated byte compresses well, so a length below 600 shows that the data were
    // encoded when stored.
    EXPECT_LT(image->GetEncodedLength(), 600);
    GTable<GAFilter> filters;
    image->GetFilters(filters);
    ASSERT_EQ(filters.Count(), 1);
    EXPECT_EQ(filters[0].GetType(), kGAFilterFlate);
    std::unique_ptr<GInStream> decoded(image->GetSampleStream(false));
    EXPECT_EQ(goimgtest::ReadAll(*decoded), plain);
    int32_t w = 0, h = 0;
    image->GetSize(w, h);
    EXPECT_EQ(w * 100 + h, 3020);
}

TEST_F(GOInlineImageTest, KeepsItsTextAndCopiesIt) {
    GOInlinePS ps(GBuffer("0 0 moveto"));
    GOInlineKeepAll keep;
    std::unique_ptr<GOInlinePS> copy(ps.Clone(keep));
    EXPECT_EQ(copy->GetText(), GBuffer("0 0 moveto"));
    // The copy must also answer its own kind, not just carry the text.
    EXPECT_TRUE(copy->GetTypeSet().Intersects(GOTypeSet(GOInlinePS::kKind)));
}

}  // namespace
