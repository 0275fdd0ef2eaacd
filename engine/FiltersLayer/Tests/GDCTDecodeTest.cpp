#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DCTTestSupport.h"
#include "GDCTDecode.h"
#include "OvTestSupport.h"

using namespace dcttest;

namespace {

#define REQUIRE_PILLOW() \
    if (!HavePillow()) GTEST_SKIP() << "Python imaging library missing (Debian package python3-pil)"

int MaxDifference(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return 1000;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

uint8_t Clamp(double v) { return static_cast<uint8_t>(std::lround(std::min(255.0, std::max(0.0, v)))); }

// What the library's YCCK to CMYK conversion makes of coded samples.
Bytes YCCKToCMYK(const Bytes& ycck) {
    Bytes out(ycck.size());
    for (size_t i = 0; i + 3 < ycck.size(); i += 4) {
        const double y = ycck[i], cb = ycck[i + 1] - 128.0, cr = ycck[i + 2] - 128.0;
        out[i] = 255 - Clamp(y + 1.402 * cr);
        out[i + 1] = 255 - Clamp(y - 0.344136 * cb - 0.714136 * cr);
        out[i + 2] = 255 - Clamp(y + 1.772 * cb);
        out[i + 3] = ycck[i + 3];
    }
    return out;
}

Bytes YCbCrToRGB(const Bytes& ycc) {
    Bytes out(ycc.size());
    for (size_t i = 0; i + 2 < ycc.size(); i += 3) {
        const double y = ycc[i], cb = ycc[i + 1] - 128.0, cr = ycc[i + 2] - 128.0;
        out[i] = Clamp(y + 1.402 * cr);
        out[i + 1] = Clamp(y - 0.344136 * cb - 0.714136 * cr);
        out[i + 2] = Clamp(y + 1.772 * cb);
    }
    return out;
}

// Offset just past the header segments, where the first scan's data begins.
size_t ScanDataStart(const Bytes& jpeg) {
    const size_t sos = FindSegment(jpeg, 0xDA);
    return sos + 2 + ((static_cast<size_t>(jpeg[sos + 2]) << 8) | jpeg[sos + 3]);
}

void PatchDimensions(Bytes& jpeg, uint8_t sofCode, int width, int height) {
    const size_t sof = FindSegment(jpeg, sofCode);
    ASSERT_NE(sof, std::string::npos);
    jpeg[sof + 5] = static_cast<uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<uint8_t>(height);
    jpeg[sof + 7] = static_cast<uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<uint8_t>(width);
}

class DCTDecodeTest : public JPEGToolFixture {
protected:
    void SetUp() override { gDCTDataComplete = true; }

    Bytes Pillow(const Bytes& jpeg, const std::string& mode) {
        const std::string file = fDir.File("pillow.jpg");
        filtertest::WriteFile(file, jpeg);
        return DecodeWithPillow(file, mode, fDir.File("pillow.raw"));
    }

    Bytes PillowCMYK(const Image& image) {
        const std::string jpeg = fDir.File("cmyk.jpg");
        EXPECT_TRUE(EncodeCMYKWithPillow(image, fDir.File("cmyk.raw"), jpeg, 90));
        return filtertest::ReadFile(jpeg);
    }
};

struct DCTToolCase {
    const char* name;
    int components;
    std::vector<std::string> options;
};

TEST_F(DCTDecodeTest, DecodesCjpegFilesToTheSamePixelsAsDjpeg) {
    REQUIRE_JPEG_TOOLS();
    const std::vector<DCTToolCase> cases = {
        {"grey", 1, {"-quality", "85"}},
        {"grey progressive", 1, {"-progressive"}},
        {"colour, 2x2 chroma sampling", 3, {}},
        {"colour, 2x1 chroma sampling", 3, {"-sample", "2x1"}},
        {"colour, no chroma sampling", 3, {"-sample", "1x1", "-quality", "95"}},
        {"colour progressive", 3, {"-progressive"}},
        {"colour, restart marker every MCU", 3, {"-restart", "1B"}},
        {"colour, optimised Huffman tables", 3, {"-optimize"}},
        {"colour, arithmetic coding", 3, {"-arithmetic"}},
        {"colour, quality 5", 3, {"-quality", "5"}},
        {"colour made grey", 3, {"-grayscale"}},
        {"colour stored as RGB with Adobe marker", 3, {"-rgb"}},
    };
    for (const DCTToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = MakeImage(37, 23, c.components, 7);
        const Bytes jpeg = Cjpeg(image, c.options);
        const Image expected = Djpeg(jpeg);
        ASSERT_GT(expected.components, 0);
        ASSERT_EQ(expected.samples.size(), static_cast<size_t>(37 * 23 * expected.components));
        EXPECT_EQ(DecodeJPEG(jpeg, -1), expected.samples);
        // Three components are transformed by default; the explicit parameter
        // agrees.
        if (expected.components == 3) {
            EXPECT_EQ(DecodeJPEG(jpeg, 1), expected.samples);
        }
    }
    EXPECT_TRUE(gDCTDataComplete);
}

TEST_F(DCTDecodeTest, AdobeMarkerDecidesOverTheParameterForThreeComponents) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(37, 23, 3, 3);
    const Bytes jpeg = Cjpeg(image, {"-rgb", "-quality", "95"});
    ASSERT_NE(FindSegment(jpeg, 0xEE), std::string::npos);
    const Bytes expected = Djpeg(jpeg).samples;
    for (int32_t transform : {-1, 0, 1}) EXPECT_EQ(DecodeJPEG(jpeg, transform), expected) << transform;
    // Stored untransformed, the samples are close to the image itself.
    EXPECT_LE(MaxDifference(expected, image.samples), 24);
}

TEST_F(DCTDecodeTest, ColorTransformZeroDeliversTheCodedYCbCrSamples) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(37, 23, 3, 5);
    const Bytes jpeg = Cjpeg(image, {"-quality", "90"});
    ASSERT_EQ(FindSegment(jpeg, 0xEE), std::string::npos);
    const Bytes raw = DecodeJPEG(jpeg, 0);
    ASSERT_EQ(raw.size(), image.samples.size());
    // Converted by the textbook formula, the coded samples give djpeg's RGB.
    EXPECT_LE(MaxDifference(YCbCrToRGB(raw), Djpeg(jpeg).samples), 2);
    if (HavePillow()) {
        EXPECT_EQ(raw, Pillow(jpeg, "YCbCr"));
    }
}

TEST_F(DCTDecodeTest, FourComponentsFollowTheAdobeMarkerOrTheParameter) {
    REQUIRE_PILLOW();
    const Image image = MakeImage(29, 19, 4, 11);
    const Bytes adobe = PillowCMYK(image);
    const size_t app14 = FindSegment(adobe, 0xEE);
    ASSERT_NE(app14, std::string::npos);
    ASSERT_EQ(adobe[app14 + 15], 0) << "expected an untransformed Adobe CMYK file";

    // Adobe CMYK is stored inverted: the filter delivers the samples as
    // stored, whatever the parameter says.
    Bytes inverted = Pillow(adobe, "CMYK");
    ASSERT_EQ(inverted.size(), image.samples.size());
    for (uint8_t& b : inverted) b = static_cast<uint8_t>(255 - b);
    for (int32_t transform : {-1, 0, 1}) EXPECT_EQ(DecodeJPEG(adobe, transform), inverted) << transform;
    EXPECT_LE(MaxDifference(inverted, [&] {
                  Bytes v = image.samples;
                  for (uint8_t& b : v) b = static_cast<uint8_t>(255 - b);
                  return v;
              }()),
              16);

    // Without the marker: by default (and with 0) as coded, with 1 converted
    // from YCCK.
    const Bytes bare = RemoveSegment(adobe, app14);
    ASSERT_EQ(FindSegment(bare, 0xEE), std::string::npos);
    EXPECT_EQ(DecodeJPEG(bare, -1), inverted);
    EXPECT_EQ(DecodeJPEG(bare, 0), inverted);
    const Bytes converted = DecodeJPEG(bare, 1);
    EXPECT_LE(MaxDifference(converted, YCCKToCMYK(inverted)), 1);

    // An Adobe marker that declares YCCK converts even when the parameter
    // says 0.
    Bytes ycck = adobe;
    ycck[app14 + 15] = 2;
    EXPECT_EQ(DecodeJPEG(ycck, 0), converted);
}

TEST_F(DCTDecodeTest, TruncatedDataIsFilledInLikeDjpegAndClearsTheCompleteFlag) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(61, 47, 3, 9);
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const Bytes jpeg = Cjpeg(image, progressive ? std::vector<std::string>{"-progressive"}
                                                    : std::vector<std::string>{});
        const size_t cut = ScanDataStart(jpeg) + (jpeg.size() - ScanDataStart(jpeg)) / 2;
        const Bytes truncated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut));
        const Image expected = Djpeg(truncated);
        ASSERT_EQ(expected.samples.size(), image.samples.size());

        gDCTDataComplete = true;
        EXPECT_EQ(DecodeJPEG(truncated, -1), expected.samples);
        EXPECT_FALSE(gDCTDataComplete);

        gDCTDataComplete = true;
        EXPECT_EQ(DecodeJPEG(jpeg, -1), Djpeg(jpeg).samples);
        EXPECT_TRUE(gDCTDataComplete);
    }
}

TEST_F(DCTDecodeTest, DamagedScanDataIsNotAnError) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(61, 47, 3, 13);
    Bytes jpeg = Cjpeg(image, {});
    const size_t start = ScanDataStart(jpeg);
    for (size_t i = start + 40; i < start + 80; ++i) jpeg[i] = static_cast<uint8_t>(i * 37 % 255);
    // A stray restart marker inside the scan data, too.
    jpeg[start + 100] = 0xFF;
    jpeg[start + 101] = 0xD5;
    const Image expected = Djpeg(jpeg);
    ASSERT_EQ(expected.samples.size(), image.samples.size());
    EXPECT_EQ(DecodeJPEG(jpeg, -1), expected.samples);
}

TEST_F(DCTDecodeTest, RowsAreDeliveredAcrossReadsOfAnySize) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(37, 23, 3, 17);
    const Bytes jpeg = Cjpeg(image, {});
    const Bytes whole = DecodeJPEG(jpeg, -1);
    ASSERT_EQ(whole.size(), static_cast<size_t>(37 * 23 * 3));
    const int32_t row = 37 * 3;
    for (int32_t max : {1, 7, row - 1, row, row + 1, 3 * row + 5, 1 << 20}) {
        SCOPED_TRACE(max);
        GDCTDecode decoder(new ProbeStream(jpeg, 100), -1);
        Bytes all;
        GBuffer out;
        int32_t n;
        while ((n = decoder.Read(out, max)) > 0) {
            ASSERT_EQ(n, out.Length());
            ASSERT_LE(n, max);
            // Only the last piece may be short.
            if (all.size() + n < whole.size()) {
                ASSERT_EQ(n, max);
            }
            all.insert(all.end(), out.Data(), out.Data() + n);
        }
        EXPECT_EQ(n, -1);
        EXPECT_EQ(out.Length(), 0);
        EXPECT_EQ(all, whole);
        EXPECT_EQ(decoder.Read(out, max), -1);
    }
    GDCTDecode decoder(new ProbeStream(jpeg), -1);
    GBuffer out;
    EXPECT_EQ(decoder.Read(out, 0), 0);
    EXPECT_EQ(ReadDCTOutput(decoder), whole);
}

TEST_F(DCTDecodeTest, DataTheLibraryCannotDecodeRaises2456) {
    REQUIRE_JPEG_TOOLS();
    const Bytes jpeg = Cjpeg(MakeImage(16, 16, 3), {});
    auto patched = [&](size_t offsetInSOF, uint8_t value) {
        Bytes b = jpeg;
        b.at(FindSegment(b, 0xC0) + offsetInSOF) = value;
        return b;
    };
    Bytes badTable = jpeg;
    badTable[FindSegment(badTable, 0xDB) + 4] = 0x07;  // quantisation table number 7
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty source", {}},
        {"not a JPEG", Bytes{'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'}},
        {"start marker only", Bytes{0xFF, 0xD8}},
        {"cut before the first scan", Bytes(jpeg.begin(), jpeg.begin() + 200)},
        {"12-bit precision", patched(4, 12)},
        {"zero width", [&] { Bytes b = jpeg; PatchDimensions(b, 0xC0, 0, 16); return b; }()},
        {"no components", patched(9, 0)},
        {"bad quantisation table number", badTable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        GDCTDecode decoder(new ProbeStream(c.second), -1);
        GBuffer out;
        EXPECT_EQ(filtertest::RaisedID([&] { decoder.Read(out, 1000); }), 2456);
        // It stays failed until rewound.
        EXPECT_EQ(filtertest::RaisedID([&] { decoder.Read(out, 1000); }), 2456);
    }
}

TEST_F(DCTDecodeTest, HugeProgressiveImagesAreRefusedWithoutAllocatingThem) {
    REQUIRE_JPEG_TOOLS();
    // Progressive data is held whole as coefficients: 65,500 x 65,500 would
    // take about 8 GB for a grey image, declared in a file of a few hundred
    // bytes.
    Bytes jpeg = Cjpeg(MakeImage(16, 16, 1), {"-progressive"});
    PatchDimensions(jpeg, 0xC2, 65500, 65500);
    gDCTDataComplete = true;
    EXPECT_EQ(filtertest::RaisedID([&] { DecodeJPEG(jpeg, -1); }), 2456);
}

TEST_F(DCTDecodeTest, ProgressiveImagesLargerThanTheirDataCanFillAreRefused) {
    REQUIRE_JPEG_TOOLS();
    // Within the coefficient budget, but a few hundred bytes cannot fill
    // them: refused before the coefficients are allocated (1.2 GB for the
    // colour case).
    struct Case {
        const char* what;
        int components;
        int width;
        int height;
    };
    const Case cases[] = {
        {"grey, 20,000 x 20,000", 1, 20000, 20000},
        {"colour, 12,288 x 16,384", 3, 12288, 16384},
        {"colour, just above the floor", 3, 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes jpeg = Cjpeg(MakeImage(16, 16, c.components), {"-progressive"});
        PatchDimensions(jpeg, 0xC2, c.width, c.height);
        EXPECT_EQ(filtertest::RaisedID([&] { DecodeJPEG(jpeg, -1); }), 2456);
    }
}

TEST_F(DCTDecodeTest, LargeProgressiveImagesWithTheirDataStillDecode) {
    REQUIRE_JPEG_TOOLS();
    // 6,000 x 6,000 grey holds 72 MB of coefficients, above the floor that
    // needs no look at the data: the data is read ahead to vouch for them,
    // then decoded from where the header ended.
    const Image image = MakeImage(6000, 6000, 1, 5, 0);
    const Bytes jpeg = Cjpeg(image, {"-progressive", "-quality", "20"});
    const Image expected = Djpeg(jpeg);
    ASSERT_EQ(expected.samples.size(), image.samples.size());
    EXPECT_TRUE(DecodeJPEG(jpeg, -1) == expected.samples);
    EXPECT_TRUE(gDCTDataComplete);
}

TEST_F(DCTDecodeTest, HugeBaselineImagesAreDecodedRowByRow) {
    REQUIRE_JPEG_TOOLS();
    // Sequential data needs only a band of rows: the first rows come at once.
    // (Without its end marker, the data runs out on the way.)
    Bytes jpeg = Cjpeg(MakeImage(16, 16, 1), {});
    jpeg.resize(jpeg.size() - 2);
    PatchDimensions(jpeg, 0xC0, 65500, 65500);
    GDCTDecode decoder(new ProbeStream(jpeg), -1);
    GBuffer out;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(decoder.Read(out, 65500), 65500);
    EXPECT_FALSE(gDCTDataComplete);
}

// The scans of a progressive file: [start, end) of each scan's SOS segment
// and entropy-coded data.
std::vector<std::pair<size_t, size_t>> Scans(const Bytes& jpeg) {
    std::vector<std::pair<size_t, size_t>> scans;
    size_t pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (jpeg[pos] != 0xFF) return scans;
        const uint8_t code = jpeg[pos + 1];
        if (code == 0xD9) break;
        const size_t length = (static_cast<size_t>(jpeg[pos + 2]) << 8) | jpeg[pos + 3];
        size_t next = pos + 2 + length;
        if (code == 0xDA) {
            while (next + 1 < jpeg.size() &&
                   !(jpeg[next] == 0xFF && jpeg[next + 1] != 0 && (jpeg[next + 1] < 0xD0 || jpeg[next + 1] > 0xD7)))
                ++next;
            scans.emplace_back(pos, next);
        }
        pos = next;
    }
    return scans;
}

TEST_F(DCTDecodeTest, ProgressiveFilesWithEndlesslyRepeatedScansAreRefused) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(16, 16, 1, 21);
    const Bytes jpeg = Cjpeg(image, {"-progressive"});
    const auto scans = Scans(jpeg);
    ASSERT_GE(scans.size(), 2u);

    // A valid progression in 100 scans (the most jpegtran writes): the DC and
    // the first eight AC coefficients each in 11 steps of successive
    // approximation, the rest in one scan. It decodes as djpeg decodes it.
    std::string script;
    for (int k = 0; k < 9; ++k) {
        const std::string band = std::to_string(k) + "-" + std::to_string(k);
        script += "0: " + band + ", 0, 10;\n";
        for (int a = 10; a >= 1; --a)
            script += "0: " + band + ", " + std::to_string(a) + ", " + std::to_string(a - 1) + ";\n";
    }
    script += "0: 9-63, 0, 0;\n";
    const std::string scriptFile = fDir.File("scans.txt");
    filtertest::WriteFile(scriptFile, script);
    const std::string source = fDir.File("source.jpg");
    const std::string many = fDir.File("many.jpg");
    filtertest::WriteFile(source, jpeg);
    ASSERT_EQ(filtertest::RunTool({"jpegtran", "-scans", scriptFile, "-outfile", many, source}), 0);
    const Bytes manyScans = filtertest::ReadFile(many);
    ASSERT_EQ(Scans(manyScans).size(), 100u);
    EXPECT_EQ(DecodeJPEG(manyScans, -1), Djpeg(manyScans).samples);

    // The last scan repeated a thousand times is more than any valid grey
    // progression can hold.
    const auto last = scans.back();
    Bytes repeated(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(last.second));
    for (int i = 0; i < 1000; ++i)
        repeated.insert(repeated.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(last.first),
                        jpeg.begin() + static_cast<std::ptrdiff_t>(last.second));
    repeated.insert(repeated.end(), {0xFF, 0xD9});
    EXPECT_EQ(filtertest::RaisedID([&] { DecodeJPEG(repeated, -1); }), 2456);
    // The library itself would go through them all, and djpeg refuses them
    // only when told a limit.
    EXPECT_GT(Djpeg(repeated).components, 0);
    const std::string repeatedFile = fDir.File("repeated.jpg");
    filtertest::WriteFile(repeatedFile, repeated);
    EXPECT_NE(filtertest::RunTool({"djpeg", "-maxscans", "896", repeatedFile}), 0);
}

TEST_F(DCTDecodeTest, SourceExceptionsPassThroughUnchanged) {
    REQUIRE_JPEG_TOOLS();
    const Image image = MakeImage(61, 47, 3, 23);
    const Bytes jpeg = Cjpeg(image, {});
    const Bytes whole = DecodeJPEG(jpeg, -1);
    for (int64_t at : {int64_t{0}, int64_t{300}, static_cast<int64_t>(jpeg.size()) - 100}) {
        SCOPED_TRACE(at);
        ProbeStream* source = new ProbeStream(jpeg, 64);
        source->ThrowAt(at, 40018);
        GDCTDecode decoder(source, -1);
        EXPECT_EQ(filtertest::RaisedID([&] { ReadDCTOutput(decoder, 500); }), 40018);
        GBuffer out;
        EXPECT_EQ(filtertest::RaisedID([&] { decoder.Read(out, 500); }), 2456);
        // Rewinding starts over, and the data decodes again.
        source->ThrowAt(-1, 0);
        decoder.Rewind();
        EXPECT_EQ(ReadDCTOutput(decoder), whole);
    }
}

TEST_F(DCTDecodeTest, SourceFailuresWhileFinishingAreSwallowed) {
    REQUIRE_JPEG_TOOLS();
    // Once all rows are delivered, releasing the decoder reads the data up
    // to its end marker; here the source fails on the way there.
    const Bytes jpeg = Cjpeg(MakeImage(37, 23, 3, 29), {});
    Bytes padded(jpeg.begin(), jpeg.end() - 2);
    padded.resize(padded.size() + 8192, 0);
    padded.insert(padded.end(), {0xFF, 0xD9});
    const Bytes whole = DecodeJPEG(jpeg, -1);
    ProbeStream* source = new ProbeStream(padded);
    source->ThrowAt(static_cast<int64_t>(jpeg.size()) + 6000, 40018);
    {
        GDCTDecode decoder(source, -1);
        EXPECT_EQ(ReadDCTOutput(decoder), whole);
        EXPECT_EQ(source->Throws(), 0);
        EXPECT_NO_THROW(decoder.Rewind());
        EXPECT_EQ(source->Throws(), 1);
        EXPECT_EQ(ReadDCTOutput(decoder), whole);
    }  // and once more on destruction
}

TEST_F(DCTDecodeTest, RewindDecodesAgainFromTheStart) {
    REQUIRE_JPEG_TOOLS();
    const Bytes jpeg = Cjpeg(MakeImage(37, 23, 3, 31), {"-progressive"});
    const Bytes whole = DecodeJPEG(jpeg, -1);
    ProbeStream source(jpeg);
    GDCTDecode decoder(source, -1);
    // Before the first read there is nothing to rewind.
    decoder.Rewind();
    EXPECT_EQ(source.Rewinds(), 0);
    GBuffer out;
    ASSERT_EQ(decoder.Read(out, 1000), 1000);
    decoder.Rewind();
    EXPECT_EQ(source.Rewinds(), 1);
    EXPECT_EQ(ReadDCTOutput(decoder, 333), whole);
    decoder.Rewind();
    EXPECT_EQ(ReadDCTOutput(decoder), whole);
}

TEST_F(DCTDecodeTest, ClonesDeliverTheSameBytesFromTheSamePosition) {
    REQUIRE_JPEG_TOOLS();
    const Bytes jpeg = Cjpeg(MakeImage(37, 23, 3, 37), {});
    const Bytes whole = DecodeJPEG(jpeg, 0);

    // Before the first read.
    GBuffer storage(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    GMemoryInStream memory(storage);
    GDCTDecode fresh(memory, 0);
    std::unique_ptr<GInStream> freshClone(fresh.Clone());
    ASSERT_TRUE(freshClone);
    EXPECT_EQ(ReadDCTOutput(*freshClone), whole);
    EXPECT_EQ(ReadDCTOutput(fresh), whole);

    // Part-way: a row and a half delivered.
    GDCTDecode decoder(new ProbeStream(jpeg), 0);
    GBuffer out;
    const int32_t firstPart = 37 * 3 * 3 / 2;
    ASSERT_EQ(decoder.Read(out, firstPart), firstPart);
    std::unique_ptr<GInStream> clone(decoder.Clone());
    ASSERT_TRUE(clone);
    const Bytes rest(whole.begin() + firstPart, whole.end());
    EXPECT_EQ(ReadDCTOutput(*clone, 100), rest);
    EXPECT_EQ(ReadDCTOutput(decoder), rest);

    // A source that cannot be cloned.
    ProbeStream* fixed = new ProbeStream(jpeg);
    fixed->SetCloneable(false);
    GDCTDecode pinned(fixed, 0);
    EXPECT_EQ(pinned.Clone(), nullptr);
}

}  // namespace
