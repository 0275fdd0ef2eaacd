/*
 * Runs small raw pictures through DataStream and compares the bytes that come out with expected
 * lists. RawPicture holds the samples and makes the opener through which a stream gets its source;
 * Sequence numbers the samples and ReadAll drains a stream. One test takes a table of channel
 * selections, bit depths and inversions through reading, rewinding and cloning, the other covers
 * the end of the data and refused arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "PictureDataStream.h"
#include "RawPictureStream.h"

namespace {

using KvelDoc::DataStream;
using Bytes = std::vector<uint8_t>;

// The opener captures this and the stream gets a bare pointer to data, so a RawPicture must
// outlive the openers, streams and clones made from it.
struct RawPicture {
    Bytes data;
    int32_t width, height, channels, bits;
    KvelDoc::PictureStreamOpener Opener() const {
        return [this]() {
            return std::make_shared<KvelImg::RawPictureStream>(data.data(), width, height, channels, bits);
        };
    }
};

Bytes ReadAll(DataStream& stream, int32_t chunk = 3) {
    Bytes out;
    GBuffer buffer;
    // Chunks of three bytes straddle pixels and lines: a line of cmyk16 has 2 * 4 * 2 = 16 bytes.
    for (int32_t got; (got = stream.Read(buffer, chunk)) > 0;)
        out.insert(out.end(), buffer.Data(), buffer.Data() + got);
    return out;
}

// Byte i is i * step + 1 modulo 256: with step 7 the last of 32 bytes is 31 * 7 + 1 = 218, so none
// repeats.
Bytes Sequence(size_t count, uint8_t step = 1) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i * step + 1);
    return out;
}

TEST(PictureDataStreamTest, ChannelsAsTheImageWantsThem) {
    // Two by two pixels.
    const RawPicture cmyk16{Sequence(2 * 2 * 4 * 2, 7), 2, 2, 4, 16};
    const RawPicture cmyka{Sequence(2 * 2 * 5), 2, 2, 5, 8};
    const RawPicture kcmy{{40, 10, 20, 30, 41, 11, 21, 31}, 2, 1, 4, 8};
    const RawPicture wide16{{0x12, 0x34, 0xAB, 0xCD, 0x56, 0x78, 0x9A, 0xBC}, 2, 1, 2, 16};
    struct Case {
        const char* what;
        const RawPicture* picture;
        int32_t bits;
        std::vector<int32_t> channels;
        bool invert;
        int32_t kind;
        Bytes expected;
    };
    // Kind 0 goes with all channels in order, 1 with a selection that starts at channel 0 and
    // leaves some out, 2 with one that starts elsewhere. In the last case the K samples 40 and 41
    // are 0x28 and 0x29; their high halves share one byte, 0x22.
    const Case cases[] = {
        {"all four channels pass unchanged, 16 bits stay 16", &cmyk16, 16, {0, 1, 2, 3}, false, 0, cmyk16.data},
        {"inverted", &cmyka, 8, {0, 1, 2, 3, 4}, true, 0, [&] {
             Bytes b = cmyka.data;
             for (uint8_t& v : b) v = static_cast<uint8_t>(255 - v);
             return b;
         }()},
        {"without alpha, four bytes a pixel", &cmyka, 8, {0, 1, 2, 3}, false, 1,
         {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19}},
        {"K, C, M, Y delivered as C, M, Y, K", &kcmy, 8, {1, 2, 3, 0}, false, 2, {10, 20, 30, 40, 11, 21, 31, 41}},
        {"the soft mask: alpha alone", &cmyka, 8, {4}, false, 2, {5, 10, 15, 20}},
        {"inverted mask", &cmyka, 8, {4}, true, 2, {250, 245, 240, 235}},
        // Through 8 bits: the high byte twice.
        {"16 bits picked keep 8 bits of precision", &wide16, 16, {1}, false, 2, {0xAB, 0xAB, 0x9A, 0x9A}},
        {"packed to 4 bits", &kcmy, 4, {0}, false, 1, {0x22}},
    };
    for (const Case& c : cases) {
        DataStream stream(c.picture->Opener(), c.bits, c.picture->width, c.picture->channels, c.channels, c.invert);
        EXPECT_EQ(stream.GetGetterKind(), c.kind) << c.what;
        EXPECT_EQ(ReadAll(stream), c.expected) << c.what;
        // A rewind starts again at the first line, also in mid-line.
        stream.Rewind();
        GBuffer first;
        ASSERT_EQ(stream.Read(first, 1), 1) << c.what;
        stream.Rewind();
        EXPECT_EQ(ReadAll(stream, 1000), c.expected) << c.what;
        // The stream stands at its end here, yet the clone must deliver everything: it does not
        // take over the position.
        std::unique_ptr<GInStream> clone(stream.Clone());
        EXPECT_EQ(ReadAll(static_cast<DataStream&>(*clone)), c.expected) << c.what;
    }
}

TEST(PictureDataStreamTest, ReadsAndRefusals) {
    const RawPicture gray{Sequence(4), 2, 2, 1, 8};
    DataStream stream(gray.Opener(), 8, 2, 1, {0}, false);
    GBuffer out;
    // A count of zero or less gives -1, as the end does, and consumes nothing: the next read still
    // gets all four bytes.
    EXPECT_EQ(stream.Read(out, 0), -1);
    EXPECT_EQ(stream.Read(out, -5), -1);
    EXPECT_EQ(stream.Read(out, 100), 4);
    EXPECT_EQ(stream.Read(out, 100), -1);

    // A picture that ends early delivers what it had.
    const RawPicture shortPicture{Sequence(2), 2, 1, 1, 8};
    const KvelDoc::PictureStreamOpener lies = [&shortPicture]() {
        return std::make_shared<KvelImg::RawPictureStream>(shortPicture.data.data(), 2, 1, 1, 8);
    };
    DataStream early(lies, 8, 2, 1, {0}, false);
    EXPECT_EQ(early.Read(out, 100), 2);

    struct Refusal {
        const char* what;
        int32_t bits, width;
        std::vector<int32_t> channels;
    };
    const Refusal refusals[] = {
        {"a channel the picture lacks", 8, 2, {1}},
        {"a negative channel", 8, 2, {-1}},
        {"another width", 8, 3, {0}},
        {"a line past 32 bits", 32, 1 << 30, {0, 0, 0, 0}},
        {"a negative width", 8, -1, {0}},
    };
    // Reading is part of the attempt, so a refusal may come from the constructor or from the first
    // read. The overlong line would need 2^30 * 4 * 32 = 2^37 bits.
    for (const Refusal& r : refusals) {
        bool refused = false;
        try {
            DataStream bad(gray.Opener(), r.bits, r.width, 1, r.channels, false);
            ReadAll(bad);
        } catch (const std::invalid_argument&) {
            refused = true;
        } catch (const std::length_error&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << r.what;
    }
    try {
        DataStream odd(gray.Opener(), 3, 2, 1, {0, 0}, false);
        ReadAll(odd);
        ADD_FAILURE() << "three bits packed";
    } catch (const std::logic_error& error) {
        // invalid_argument and length_error are logic_errors too, so only the text tells this
        // refusal from those above.
        EXPECT_STREQ(error.what(), "<KvelImg::OneByteToBitConverter> bps not implemented");
    }
    EXPECT_THROW(DataStream(KvelDoc::PictureStreamOpener(), 8, 2, 1, {0}, false), std::exception);
}

}  // namespace
