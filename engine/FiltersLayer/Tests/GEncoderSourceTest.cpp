// Every encoder reads its source until the source reports its end, however
// the source cuts its data into reads: over a source that hands out one byte
// per Read, or the steps of a decoder, the output is the output over a
// source that fills every Read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FilterChainTestSupport.h"
#include "GAESEnDeCrypt.h"
#include "GASCII85Encode.h"
#include "GCCITTEncode.h"
#include "GDCTEncode.h"
#include "GFlateDecode.h"
#include "GFlateEncode.h"
#include "GHexEncode.h"
#include "GPNGPaethEncode.h"
#include "GPNGSubEncode.h"
#include "GRC4EnDeCrypt.h"
#include "GRunLengthEncode.h"
#include "GTIFFPred2Encode.h"
#include "OvTestSupport.h"

using namespace chaintest;
using namespace filtertest;

namespace {

struct EncoderSourceCase {
    const char* name;
    // The encoder over the source it adopts.
    std::function<GInStream*(GInStream*)> make;
    Bytes input;
};

// Rows of `rowBytes` with runs, so that the run-length, fax and predictor
// coders have something to find.
Bytes EncoderSourceImage(int32_t rowBytes, int32_t rows) {
    Bytes image = SampleBytes(static_cast<size_t>(rowBytes) * rows, 7);
    for (size_t i = 0; i < image.size(); i += 97) image[i] = 0;
    return image;
}

std::vector<EncoderSourceCase> EncoderSourceCases() {
    const GBuffer key("0123456789abcdef", 16);
    const GBuffer iv("fedcba9876543210", 16);
    return {
        // More than two of the encoder's 102,400-byte pieces.
        {"Flate", [](GInStream* s) { return new GFlateEncode(s, 6); }, SampleBytes(250000, 3)},
        {"ASCII85", [](GInStream* s) { return new GASCII85Encode(s); }, SampleBytes(70001, 4)},
        {"ASCIIHex", [](GInStream* s) { return new GHexEncode(s, true); }, SampleBytes(40001, 5)},
        {"RunLength", [](GInStream* s) { return new GRunLengthEncode(s); }, EncoderSourceImage(64, 300)},
        {"CCITT Group 4, rows given",
         [](GInStream* s) { return new GCCITTEncode(s, -1, false, false, 64 * 8, 300, true, false, 0); },
         EncoderSourceImage(64, 300)},
        {"CCITT Group 3 2-D, rows until the end",
         [](GInStream* s) { return new GCCITTEncode(s, 4, true, true, 64 * 8, 0, false, true, 0); },
         EncoderSourceImage(64, 300)},
        {"DCT", [](GInStream* s) { return new GDCTEncode(s, 40, 30, 3, -1, 75); }, EncoderSourceImage(40 * 3, 30)},
        {"PNG Paeth", [](GInStream* s) { return new GPNGPaethEncode(s, 40, 3, 8); }, EncoderSourceImage(120, 50)},
        // A last row shorter than the others.
        {"PNG Sub", [](GInStream* s) { return new GPNGSubEncode(s, 40, 3, 8); }, SampleBytes(120 * 50 + 17, 8)},
        {"TIFF predictor 2", [](GInStream* s) { return new GTIFFPred2Encode(s, 40, 3, 8); },
         EncoderSourceImage(120, 50)},
        {"AES encryption", [key, iv](GInStream* s) { return new GAESEnDeCrypt(s, key, 0, 1, iv); },
         SampleBytes(10007, 9)},
    };
}

// The whole output; an engine exception fails the case (and gives no
// bytes) without ending the test.
Bytes EncoderSourceEncode(const EncoderSourceCase& c, GInStream* source) {
    std::unique_ptr<GInStream> encoder(c.make(source));
    try {
        return ReadToFinalEnd(*encoder, 4096);
    } catch (const GException& e) {
        ADD_FAILURE() << "engine exception " << e.GetID();
        return Bytes();
    }
}

TEST(GEncoderSourceTest, ShortReadsOfTheSourceGiveTheSameOutput) {
    for (const EncoderSourceCase& c : EncoderSourceCases()) {
        SCOPED_TRACE(c.name);
        const Bytes filled = EncoderSourceEncode(c, MemorySource(c.input));
        ASSERT_FALSE(filled.empty());
        EXPECT_EQ(EncoderSourceEncode(c, new TricklingStream(c.input, 1)), filled) << "one byte per Read";
        EXPECT_EQ(EncoderSourceEncode(c, new TricklingStream(c.input, 1000)), filled) << "pieces of 1,000 bytes";
    }
}

TEST(GEncoderSourceTest, DecoderStepsAsSourceGiveTheSameOutput) {
    const GBuffer key("a key of sixteen", 16);
    for (const EncoderSourceCase& c : EncoderSourceCases()) {
        SCOPED_TRACE(c.name);
        GRC4EnDeCrypt encrypt(MemorySource(c.input), key);
        const Bytes encrypted = ReadAll(encrypt);
        // The decrypter hands out what each step gave: here what each Read
        // of its source gave, 7 bytes at most.
        const Bytes decoded = EncoderSourceEncode(c, new GRC4EnDeCrypt(new TricklingStream(encrypted, 7), key));
        EXPECT_EQ(decoded, EncoderSourceEncode(c, MemorySource(c.input)));
    }
}

TEST(GEncoderSourceTest, FlateOverOneByteReadsRoundTrips) {
    const Bytes raw = SampleBytes(300000, 11);
    GFlateEncode encoder(new TricklingStream(raw, 1), 6);
    const Bytes compressed = ReadAll(encoder);
    GFlateDecode decoder(MemorySource(compressed));
    EXPECT_EQ(ReadAll(decoder), raw);
}

}  // namespace
