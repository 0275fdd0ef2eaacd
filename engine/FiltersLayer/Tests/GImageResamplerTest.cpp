// Image rows: expanding packed samples to one byte each, and the six
// resampling methods, checked against a reference model that computes every
// target sample straight from the source image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GImageBitExpander.h"
#include "GImageResampler.h"

using namespace filtertest;

namespace {

using Size = GSizeBase<int32_t>;

// ---------------------------------------------------------------------------
// The reference model

struct ResamplerImage {
    // samples must hold width * height * components values, each at most MaxSample(bits); At
    // indexes it without a check, so a builder that fills it short makes At read past the end.
    int32_t width = 0, height = 0, components = 1, bits = 8;
    std::vector<uint32_t> samples;  // row after row, pixel after pixel, component after component

    // The sample at (col, row), the nearest edge pixel standing in for
    // pixels outside the image.
    uint32_t At(int64_t col, int64_t row, int k) const {
        // Clamping is done on 64-bit values because the methods ask for neighbours as far as one
        // pixel before and two after their position. In an image 1 pixel wide, columns -1, 0, 1
        // and 2 all become 0. The image needs at least one pixel each way, since a width of 0
        // would clamp to -1.
        col = std::min<int64_t>(std::max<int64_t>(col, 0), width - 1);
        row = std::min<int64_t>(std::max<int64_t>(row, 0), height - 1);
        return samples[static_cast<size_t>((row * width + col) * components + k)];
    }
};

// 32 bits are a case of their own because shifting a 32-bit 1 by 32 is undefined. For 4 bits this
// gives 15.
uint32_t MaxSample(int32_t bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// The same seed gives the same image on every run, so a failing case can be repeated. Masking
// keeps the low bits of each random number, which makes every value of the depth possible.
ResamplerImage RandomImage(int32_t width, int32_t height, int32_t components, int32_t bits, uint32_t seed) {
    std::mt19937 rng(seed);
    ResamplerImage image{width, height, components, bits, {}};
    image.samples.resize(static_cast<size_t>(width) * height * components);
    for (uint32_t& s : image.samples) s = rng() & MaxSample(bits);
    return image;
}

// The bytes of an image as a PDF stream holds them: rows start on byte
// boundaries; below 8 bits the samples are packed most significant bits
// first, above they take bits / 8 bytes, most significant first.
Bytes ResamplerEncode(const ResamplerImage& image) {
    Bytes out;
    const size_t perRow = static_cast<size_t>(image.width) * image.components;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* row = image.samples.data() + y * perRow;
        if (image.bits >= 8) {
            // A 16-bit sample 0x1234 goes out as 0x12, then 0x34.
            for (size_t i = 0; i < perRow; ++i)
                for (int b = image.bits / 8 - 1; b >= 0; --b) out.push_back(static_cast<uint8_t>(row[i] >> (8 * b)));
        } else {
            // The accumulator starts afresh on each row, so no byte holds samples of two rows.
            uint32_t acc = 0;
            int used = 0;
            for (size_t i = 0; i < perRow; ++i) {
                acc = (acc << image.bits) | row[i];
                used += image.bits;
                // The count meets 8 exactly only because 1, 2 and 4 divide 8; a depth such as 3
                // would step over it and never put out a byte.
                if (used == 8) {
                    out.push_back(static_cast<uint8_t>(acc));
                    acc = 0;
                    used = 0;
                }
            }
            // The last samples of a row move to the top of their byte and the rest stays 0. Ten
            // 1-bit samples, all set, leave two in the accumulator, written as 0xC0. The
            // resampler's output is compared byte for byte, so its padding has to be zero too.
            if (used > 0) out.push_back(static_cast<uint8_t>(acc << (8 - used)));
        }
    }
    return out;
}

// The image those bytes hold; missing bytes read as 0.
ResamplerImage ResamplerDecode(Bytes bytes, int32_t width, int32_t height, int32_t components, int32_t bits) {
    // The bytes are taken by value because they are resized below. This undoes ResamplerEncode and
    // also defines what an image cut short looks like to the model.
    ResamplerImage image{width, height, components, bits, {}};
    const size_t perRow = static_cast<size_t>(width) * components;
    // Packed rows round up to whole bytes: 10 samples of 1 bit take (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = bits >= 8 ? perRow * (bits / 8) : (perRow * bits + 7) / 8;
    // Filling up with zeros gives missing samples the value 0; bytes beyond the last row are cut
    // off.
    bytes.resize(rowBytes * height, 0);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = bytes.data() + y * rowBytes;
        for (size_t i = 0; i < perRow; ++i) {
            uint32_t v = 0;
            if (bits >= 8) {
                for (int b = 0; b < bits / 8; ++b) v = (v << 8) | row[i * (bits / 8) + b];
            } else {
                const size_t bit = i * bits;
                // With 4 bits, sample 0 is shifted down by 4 and sample 1, at bit 4, by 8 - 4 - 4
                // = 0; the mask then removes the samples to the left.
                v = (row[bit / 8] >> (8 - bits - bit % 8)) & MaxSample(bits);
            }
            image.samples.push_back(v);
        }
    }
    return image;
}

// A cubic through p1 at t = 0 and p2 at t = 1, with p0 and p3 shaping the slopes. It can leave the
// range of its inputs: 0, 255, 255, 255 at t = 0.5 gives about 270.9, which is why the callers
// clamp.
double CubicConvolution(double p0, double p1, double p2, double p3, double t) {
    return -0.5 * ((p0 - 3 * p1 + 3 * p2 - p3) * t * t * t - (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                   (p0 - p2) * t - 2 * p1);
}

// The building block of CubicBSpline: a cube that is 0 for negative values, so each term there
// sets in at its own knot.
double PositiveCube(double v) { return v > 0 ? v * v * v : 0; }

// The weight of a sample at distance u: 4/6 at 0, 1/6 at 1 or -1, and 0 from 2 on. Four weights
// one apart add up to 1, so flat areas keep their value. Unlike CubicConvolution, it smooths even
// at a whole position, because the neighbours still count.
double CubicBSpline(double u) {
    return (PositiveCube(u + 2) - 4 * PositiveCube(u + 1) + 6 * PositiveCube(u) - 4 * PositiveCube(u - 1)) / 6;
}

// Clamping has to come before the conversion, as converting a negative or too large double to an
// unsigned integer is undefined. The conversion cuts off the fraction, so callers add 0.5 first to
// round.
uint32_t Settle(double v, double max) { return static_cast<uint32_t>(std::min(std::max(v, 0.0), max)); }

// One resampling step, sample by sample. clampTo is the largest result the
// interpolating methods may give (the unclamped overshoot is wanted by one
// test).
ResamplerImage Resample(const ResamplerImage& src, int32_t tw, int32_t th, int method, double clampTo) {
    ResamplerImage dst{tw, th, src.components, src.bits, {}};
    // Source pixels per target pixel, for each axis on its own; one axis may be enlarged while the
    // other is reduced.
    const double rx = static_cast<double>(src.width) / tw, ry = static_cast<double>(src.height) / th;
    // When reducing, the offset moves the position to the middle of the source pixels a target
    // pixel covers: a ratio of 2 gives 0.5, a ratio of 4 gives 1.5. At a ratio of 1 it is 0, and
    // enlarging also starts at 0.
    const double ox = rx < 1 ? 0 : rx * 0.5 - 0.5, oy = ry < 1 ? 0 : ry * 0.5 - 0.5;
    // Block sizes are rounded up, so the blocks cover the whole source: 10 to 4 gives 3. They may
    // cover it before the target is full, which case 5 has to handle.
    const int64_t bw = (src.width + tw - 1) / tw, bh = (src.height + th - 1) / th;
    for (int32_t y = 0; y < th; ++y) {
        const double gy = y * ry + oy;
        // Positions are never negative, so cutting off the fraction is the same as rounding down,
        // and fy lies in [0, 1).
        const int64_t cy = static_cast<int64_t>(gy);
        const double fy = gy - cy;
        for (int32_t x = 0; x < tw; ++x) {
            const double gx = x * rx + ox;
            const int64_t cx = static_cast<int64_t>(gx);
            const double fx = gx - cx;
            for (int k = 0; k < src.components; ++k) {
                uint32_t value = 0;
                switch (method) {
                    // The mean of the 3 x 3 pixels around the position; the fraction of the
                    // position plays no part. At repeats edge pixels, so there are nine values
                    // even in a corner. The sum is 64 bits wide because nine 32-bit samples
                    // overflow 32.
                    case 0: {
                        uint64_t sum = 0;
                        for (int j = -1; j <= 1; ++j)
                            for (int i = -1; i <= 1; ++i) sum += src.At(cx + i, cy + j, k);
                        value = static_cast<uint32_t>(static_cast<double>(sum) / 9 + 0.5);
                        break;
                    }
                    // Takes the pixel the position falls in, without rounding to the nearest: 0.5
                    // gives column 0.
                    case 1:
                        value = src.At(cx, cy, k);
                        break;
                    case 2: {
                        double r[4];
                        // Four rows are interpolated across first, then their results down the
                        // column. The row results stay unclamped and unrounded; settling them
                        // early would change the final value.
                        for (int j = 0; j < 4; ++j) {
                            const int64_t row = cy - 1 + j;
                            r[j] = CubicConvolution(src.At(cx - 1, row, k), src.At(cx, row, k), src.At(cx + 1, row, k),
                                                    src.At(cx + 2, row, k), fx);
                        }
                        value = Settle(CubicConvolution(r[0], r[1], r[2], r[3], fy) + 0.5, clampTo);
                        break;
                    }
                    // The four weights are not negative and add up to 1, so the result stays
                    // between the samples and needs no clamp. On the last column or row, At gives
                    // the edge pixel again for the missing neighbour.
                    case 3: {
                        const double s00 = src.At(cx, cy, k), s01 = src.At(cx + 1, cy, k);
                        const double s10 = src.At(cx, cy + 1, k), s11 = src.At(cx + 1, cy + 1, k);
                        value = static_cast<uint32_t>((1 - fy) * ((1 - fx) * s00 + fx * s01) +
                                                      fy * ((1 - fx) * s10 + fx * s11) + 0.5);
                        break;
                    }
                    case 4: {
                        // The weights of the rows cy - 1 to cy + 2, by their distance from the
                        // position. With fy = 0 they are 1/6, 4/6, 1/6 and 0.
                        const double wy[4] = {CubicBSpline(fy + 1), CubicBSpline(fy), CubicBSpline(fy - 1),
                                              CubicBSpline(fy - 2)};
                        // The last two arguments have the opposite sign to those of wy. The kernel
                        // is symmetric, so the weights agree up to floating-point rounding; that
                        // rounding can still decide a result close to .5, and the tests compare
                        // exactly.
                        const double wx[4] = {CubicBSpline(fx + 1), CubicBSpline(fx), CubicBSpline(1 - fx),
                                              CubicBSpline(2 - fx)};
                        double v = 0;
                        for (int j = 0; j < 4; ++j) {
                            double r = 0;
                            for (int i = 0; i < 4; ++i) r += wx[i] * src.At(cx - 1 + i, cy - 1 + j, k);
                            v += wy[j] * r;
                        }
                        value = Settle(v + 0.5, clampTo);
                        break;
                    }
                    case 5: {
                        // A block past the edge takes the edge pixel.
                        int64_t c0 = x * bw, c1 = std::min<int64_t>(c0 + bw, src.width);
                        int64_t r0 = y * bh, r1 = std::min<int64_t>(r0 + bh, src.height);
                        // Without this a block starting at or past the edge would hold no samples,
                        // or a negative count, and the mean below would divide by it. For 10 to 6,
                        // the block size is 2 and block 5 starts at column 10; it becomes column 9
                        // alone.
                        if (c0 >= src.width) c0 = src.width - 1, c1 = src.width;
                        if (r0 >= src.height) r0 = src.height - 1, r1 = src.height;
                        uint64_t sum = 0;
                        for (int64_t r = r0; r < r1; ++r)
                            for (int64_t c = c0; c < c1; ++c) sum += src.At(c, r, k);
                        // The divisor is the number of samples really inside the image, so a block
                        // cut off by the edge is not darkened.
                        value = static_cast<uint32_t>(static_cast<double>(sum) / static_cast<double>((r1 - r0) * (c1 - c0)) + 0.5);
                        break;
                    }
                }
                // The loops run by row, pixel and component, the order At relies on.
                dst.samples.push_back(value);
            }
        }
    }
    return dst;
}

// The size an axis has after the block-averaging pass, or a itself when none is needed. A factor
// of 0 means never to reduce first, and has to be ruled out before the division below.
int32_t ReducedSize(int32_t a, int32_t b, double factor) {
    if (factor == 0 || a < b || !(a > factor * b)) return a;
    // The block size that brings the axis down without going below factor * b. For 40 to 9 with
    // 1.5 it is floor(40 / 13.5) = 2, giving 20. Just over the factor it is 1 and the size stays
    // as it was: 31 to 12 gives floor(31 / 18) = 1.
    const int64_t d = static_cast<int64_t>(std::floor(a / (factor * b)));
    return static_cast<int32_t>(std::ceil(static_cast<double>(a) / d));
}

// The whole resampler: a block-averaging pass first when the method would
// reduce too far, then the method.
ResamplerImage Model(const ResamplerImage& src, int32_t tw, int32_t th, int method) {
    // Indexed by method. Methods 1 and 5 have 0 and go straight to the target; averaging 3 x 3
    // pixels bears a ratio of 2 before a pass is considered, the interpolating methods 1.5.
    const double factors[6] = {2.0, 0, 1.5, 1.5, 1.5, 0};
    const int32_t rw = ReducedSize(src.width, tw, factors[method]);
    const int32_t rh = ReducedSize(src.height, th, factors[method]);
    // One axis changing is enough for the pass; the other then has blocks of 1. The clamp of 0 has
    // no effect, as method 5 does not use it.
    const ResamplerImage reduced = (rw != src.width || rh != src.height) ? Resample(src, rw, rh, 5, 0) : src;
    return Resample(reduced, tw, th, method, MaxSample(src.bits));
}

// Takes raw bytes next to a declared size, so the tests can hand over less data than the size
// calls for, or set padding bits.
Bytes Resampled(const Bytes& data, Size source, int32_t components, int32_t bits, Size target, int32_t method,
                int32_t max) {
    GImageResampler resampler(MemorySource(data), source, components, bits, target, method);
    return ReadToFinalEnd(resampler, max);
}

// Encodes the image first, so results are packed bytes and must be compared with an encoded image,
// not with its samples.
Bytes Resampled(const ResamplerImage& src, int32_t tw, int32_t th, int32_t method, int32_t max = 4096) {
    return Resampled(ResamplerEncode(src), Size(src.width, src.height), src.components, src.bits, Size(tw, th), method,
                     max);
}

}  // namespace

// ---------------------------------------------------------------------------
// GImageBitExpander

TEST(GImageBitExpanderTest, DropsThePaddingOfEachRow) {
    // 1 bit, width 10: the 6 padding bits of each row are set and must go.
    GImageBitExpander expander(MemorySource({0xFF, 0xFF, 0x00, 0x7F}), Size(10, 2), 1, 1);
    // The second row is 0x00 and the top two bits of 0x7F: nine zeros and a one. Reads of 3 do not
    // divide the 10 samples of a row, so the fourth read takes its first sample from row one and
    // the others from row two.
    EXPECT_EQ(ReadToFinalEnd(expander, 3), Bytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

    // 4 bits, width 3: one padding sample per row.
    GImageBitExpander four(MemorySource({0x12, 0x3F, 0x45, 0x6F}), Size(3, 2), 1, 4);
    EXPECT_EQ(ReadToFinalEnd(four), Bytes({1, 2, 3, 4, 5, 6}));
}

TEST(GImageBitExpanderTest, AgreesWithTheModelForEveryWidth) {
    for (int32_t bits : {1, 2, 4, 8, 16}) {
        // Width 8 fills whole bytes at every depth, so it has no padding; width 5 with one
        // component leaves 3 bits at 1 bit and 6 at 2 bits.
        for (int32_t width : {1, 3, 5, 8, 11}) {
            for (int32_t components : {1, 3}) {
                const ResamplerImage image = RandomImage(width, 4, components, bits, 100 + width);
                Bytes expected;
                for (uint32_t s : image.samples) {
                    // Only samples below 8 bits are widened. 16-bit samples keep both bytes, the
                    // high one first.
                    if (bits == 16) expected.push_back(static_cast<uint8_t>(s >> 8));
                    expected.push_back(static_cast<uint8_t>(s));
                }
                for (int32_t max : {1, 7, 4096}) {
                    GImageBitExpander expander(MemorySource(ResamplerEncode(image)), Size(width, 4), components, bits);
                    EXPECT_EQ(ReadToFinalEnd(expander, max), expected)
                        << bits << " bits, width " << width << ", components " << components << ", max " << max;
                }
                TricklingStream trickling(ResamplerEncode(image), 1);
                GImageBitExpander expander(trickling, Size(width, 4), components, bits);
                EXPECT_EQ(ReadToFinalEnd(expander, 5), expected)
                    << "short counts, " << bits << " bits, width " << width;
            }
        }
    }
}

TEST(GImageBitExpanderTest, FillsEachReadUpToMax) {
    const ResamplerImage image = RandomImage(5, 6, 1, 2, 9);  // 30 samples
    GImageBitExpander expander(MemorySource(ResamplerEncode(image)), Size(5, 6), 1, 2);
    // Rows hold 5 samples, so a read of 7 has to go on into the next row instead of stopping at
    // its end. Four reads take 28 of the 30 samples and leave 2.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadOnce(expander, 7).size(), 7u);
    EXPECT_EQ(ReadOnce(expander, 7).size(), 2u);
    GBuffer out;
    // The end is reported as -1, and a read of 0 gives the same.
    EXPECT_EQ(expander.Read(out, 7), -1);
    EXPECT_EQ(expander.Read(out, 0), -1);

    // Also over a source that delivers a byte at a time.
    for (int32_t bits : {2, 8}) {
        const ResamplerImage image8 = RandomImage(5, 6, 1, bits, 10);
        TricklingStream trickling(ResamplerEncode(image8), 1);
        GImageBitExpander whole(trickling, Size(5, 6), 1, bits);
        // The 12 samples span three rows and many one-byte deliveries, so a single read has to
        // keep asking the source until it is full.
        EXPECT_EQ(ReadOnce(whole, 12).size(), 12u) << bits;
    }
}

TEST(GImageBitExpanderTest, CloneAndRewindInsideARow) {
    const ResamplerImage image = RandomImage(7, 5, 3, 1, 4);
    // At 1 bit the samples are 0 or 1 and fit a byte each, so they are already the expected
    // output.
    const Bytes all(image.samples.begin(), image.samples.end());
    GImageBitExpander expander(MemorySource(ResamplerEncode(image)), Size(7, 5), 3, 1);
    // A row has 7 * 3 = 21 samples, so the read stops at sample 9 of the second row. The clone has
    // to take over this place within the row, not only the position of the source.
    const Bytes first = ReadOnce(expander, 30);  // ends inside the second row
    ASSERT_EQ(first, Bytes(all.begin(), all.begin() + 30));
    std::unique_ptr<GInStream> clone(expander.Clone());
    ASSERT_TRUE(clone);
    // The clone is read to its end first; the original must still deliver the same rest
    // afterwards, which shows that they share no position.
    EXPECT_EQ(ReadToFinalEnd(*clone, 4), Bytes(all.begin() + 30, all.end()));
    EXPECT_EQ(ReadToFinalEnd(expander, 6), Bytes(all.begin() + 30, all.end()));
    expander.Rewind();
    EXPECT_EQ(ReadToFinalEnd(expander), all);

    TricklingStream uncloneable(ResamplerEncode(image), 4, false);
    GImageBitExpander over(uncloneable, Size(7, 5), 3, 1);
    // A source that cannot be cloned makes the expander uncloneable too, reported by null.
    EXPECT_EQ(over.Clone(), nullptr);
}

TEST(GImageBitExpanderTest, ShortDataEndsWithWhatCame) {
    // 1 bit, width 10: one whole row, then one byte of the second.
    GImageBitExpander expander(MemorySource({0xFF, 0xC0, 0xA5}), Size(10, 3), 1, 1);
    // The second row begins at 0xA5, after the padding of 0xC0, and gives 10100101. Nothing stands
    // in for its last two samples or for the third row; GImageResampler, by contrast, reads
    // missing data as zeros.
    EXPECT_EQ(ReadToFinalEnd(expander, 4),
              Bytes({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1}));

    // A row longer than any buffer costs nothing until data comes.
    GImageBitExpander huge(MemorySource({0x0F}), Size(std::numeric_limits<int32_t>::max(), 1), 4, 1);
    EXPECT_EQ(ReadToFinalEnd(huge), Bytes({0, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(GImageBitExpanderTest, RefusesSenselessParameters) {
    struct Case {
        int32_t width, height, components, bits;
    };
    // Each case has a single bad value, so each check of the constructor is tested alone.
    const Case cases[] = {{0, 1, 1, 1}, {-3, 1, 1, 8}, {1, -1, 1, 1}, {1, 1, 0, 1},
                          {1, 1, 1, 3}, {1, 1, 1, 0}, {1, 1, 1, 12}, {1, 1, 1, -8}};
    for (const Case& c : cases) {
        // Nothing is read here: the constructor itself has to raise the error.
        EXPECT_EQ(RaisedID([&c] { GImageBitExpander e(MemorySource({1}), Size(c.width, c.height), c.components, c.bits); }),
                  2452)
            << c.width << " " << c.height << " " << c.components << " " << c.bits;
    }
}

// ---------------------------------------------------------------------------
// GImageResampler against the model

TEST(GImageResamplerTest, EveryMethodAgreesWithTheModel) {
    struct Geometry {
        int32_t sw, sh, tw, th;
    };
    const Geometry geometries[] = {
        {7, 5, 5, 4},    // mild reduction
        {5, 3, 11, 7},   // enlarging
        {40, 30, 9, 7},  // reduction with a block-averaging pass first
        {13, 1, 4, 1},   {1, 1, 3, 2},   {1, 6, 1, 2},   {6, 6, 6, 6},
        {10, 10, 4, 4},  // blocks of 3 x 3, the last ones 1 wide
        {10, 10, 6, 6},  // more blocks than fit: the last ones take the edge
        {2, 9, 5, 3},    // enlarging across, reducing down
        {31, 17, 12, 11},
    };
    // Pairs of bits and components. 32 bits is the depth at which a sum or a clamp done in 32-bit
    // or signed numbers would go wrong.
    const int32_t depths[][2] = {{1, 1}, {2, 3}, {4, 1}, {8, 1}, {8, 3}, {16, 1}, {16, 4}, {32, 2}};
    uint32_t seed = 1;
    for (const Geometry& g : geometries) {
        for (const auto& depth : depths) {
            // A new seed for each pair of geometry and depth, while all six methods see the same
            // image.
            const ResamplerImage src = RandomImage(g.sw, g.sh, depth[1], depth[0], seed++);
            for (int32_t method = 0; method <= 5; ++method) {
                SCOPED_TRACE(testing::Message() << g.sw << "x" << g.sh << " -> " << g.tw << "x" << g.th << ", "
                                                << depth[0] << " bits x " << depth[1] << ", method " << method);
                const Bytes expected = ResamplerEncode(Model(src, g.tw, g.th, method));
                EXPECT_EQ(Resampled(src, g.tw, g.th, method), expected);
                // Reads of 5 bytes stop inside target rows, so the rest of a row has to be kept
                // from one read to the next.
                EXPECT_EQ(Resampled(src, g.tw, g.th, method, 5), expected);
            }
        }
    }
}

TEST(GImageResamplerTest, SmoothImagesOfManySizes) {
    // Gradients with noise, where rounding at .5 is frequent.
    std::mt19937 rng(21);
    for (int trial = 0; trial < 40; ++trial) {
        // Adding 1 keeps every size above 0. The four numbers are drawn in this order, so the
        // trials are the same on every run.
        const int32_t sw = 1 + rng() % 60, sh = 1 + rng() % 40, tw = 1 + rng() % 50, th = 1 + rng() % 30;
        ResamplerImage src{sw, sh, 1, 8, {}};
        for (int32_t y = 0; y < sh; ++y)
            for (int32_t x = 0; x < sw; ++x) src.samples.push_back(static_cast<uint32_t>((x * 8 + y * 3) % 256));
        for (int32_t method = 0; method <= 5; ++method) {
            EXPECT_EQ(Resampled(src, tw, th, method), ResamplerEncode(Model(src, tw, th, method)))
                << sw << "x" << sh << " -> " << tw << "x" << th << ", method " << method;
        }
    }
}

// ---------------------------------------------------------------------------
// GImageResampler cases worked out by hand

TEST(GImageResamplerTest, SubsamplingTakesEveryOtherColumn) {
    // Ratio 2, offset 0.5: columns 0 and 2.
    EXPECT_EQ(Resampled({10, 20, 30, 40}, Size(4, 1), 1, 8, Size(2, 1), 1, 100), Bytes({10, 30}));
    // Enlarging uses offset 0 and never reduces first.
    EXPECT_EQ(Resampled({10, 20}, Size(2, 1), 1, 8, Size(4, 1), 1, 100), Bytes({10, 10, 20, 20}));
}

TEST(GImageResamplerTest, BlockAverageOfTenByTenToFourByFour) {
    Bytes data;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) data.push_back(static_cast<uint8_t>(x + 10 * y));
    // The blocks are 3, 3, 3 and 1 wide. The last corner is the single sample 9 + 90 = 99;
    // dividing it by 9 would give 11.
    const Bytes out = Resampled(data, Size(10, 10), 1, 8, Size(4, 4), 5, 100);
    // Blocks of 3 x 3 (mean of x + 10 y at the block's centre); the last
    // column and row of blocks are one sample wide.
    const Bytes expected = {11, 14, 17, 19,  41, 44, 47, 49,  71, 74, 77, 79,  91, 94, 97, 99};
    EXPECT_EQ(out, expected);
}

TEST(GImageResamplerTest, LargeReductionsAverageBlocksFirst) {
    // 1000 to 100 by 3 x 3 averages: a block-averaging pass first makes 200
    // of the 1000 (blocks of 5), then the averages halve it.
    const ResamplerImage src = RandomImage(1000, 3, 1, 8, 77);
    const Bytes out = Resampled(src, 100, 3, 0);
    // The two steps are written out instead of calling Model, so this also checks the size in
    // between: floor(1000 / (2 * 100)) = 5, and 1000 / 5 = 200. The height of 3 is not reduced.
    EXPECT_EQ(out, ResamplerEncode(Resample(Resample(src, 200, 3, 5, 0), 100, 3, 0, 255)));
    EXPECT_NE(out, ResamplerEncode(Resample(src, 100, 3, 0, 255)));  // the pass makes a difference

    // Bicubic from 300 to 100: blocks of 2 make 150 first.
    const ResamplerImage wide = RandomImage(300, 2, 1, 8, 78);
    const Bytes cubic = Resampled(wide, 100, 2, 2);
    // Here the factor is 1.5: floor(300 / 150) = 2, and 300 / 2 = 150.
    EXPECT_EQ(cubic, ResamplerEncode(Resample(Resample(wide, 150, 2, 5, 0), 100, 2, 2, 255)));
    EXPECT_NE(cubic, ResamplerEncode(Resample(wide, 100, 2, 2, 255)));

    // Subsampling and block averaging never reduce first.
    EXPECT_EQ(Resampled(src, 100, 3, 1), ResamplerEncode(Resample(src, 100, 3, 1, 255)));
    EXPECT_EQ(Resampled(src, 100, 3, 5), ResamplerEncode(Resample(src, 100, 3, 5, 255)));
}

TEST(GImageResamplerTest, OneBitRowsArePackedWithZeroPadding) {
    // 1 bit, width 10 to 5: columns 0, 2, 4, 6 and 8 of each row, 3 zero bits.
    const Bytes data = {0xAA, 0xBF, 0x55, 0x7F};  // rows 1010101010 and 0101010101, padding set
    // The even columns of the first row are all 1, giving 11111 and three zero bits, 0xF8; those
    // of the second are all 0. A set padding bit of the source must not show up in either.
    EXPECT_EQ(Resampled(data, Size(10, 2), 1, 1, Size(5, 2), 1, 100), Bytes({0xF8, 0x00}));
    // Each target row is one byte whatever the method.
    for (int32_t method = 0; method <= 5; ++method) {
        const Bytes out = Resampled(data, Size(10, 2), 1, 1, Size(5, 2), method, 1);
        ASSERT_EQ(out.size(), 2u) << method;
        EXPECT_EQ(out[0] & 0x07, 0) << method;
        EXPECT_EQ(out[1] & 0x07, 0) << method;
    }
}

TEST(GImageResamplerTest, BicubicStaysInsideTheSampleRange) {
    // A sharp edge makes the cubic kernel overshoot on both sides.
    ResamplerImage edge{8, 2, 1, 8, {}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) edge.samples.push_back(x < 4 ? 0 : 255);
    // The limit of 1e9 lets values above 255 through; those below 0 are still raised to 0.
    const ResamplerImage unclamped = Resample(edge, 29, 2, 2, 1e9);
    bool overshoots = false;
    for (uint32_t v : unclamped.samples) overshoots = overshoots || v > 255;
    // Makes sure the image does overshoot; otherwise the checks below would pass without any
    // clamping.
    ASSERT_TRUE(overshoots);
    const Bytes out = Resampled(edge, 29, 2, 2);
    EXPECT_EQ(out, ResamplerEncode(Model(edge, 29, 2, 2)));
    bool reachesTop = false;
    for (uint8_t v : out) reachesTop = reachesTop || v == 255;
    // Together with the comparison this shows that the clamp is at 255 and not below it.
    EXPECT_TRUE(reachesTop);

    // Below 8 bits the clamp is the largest value of the bits, so an
    // overshoot is not wrapped round to a small value.
    ResamplerImage four{8, 1, 1, 4, {0, 0, 0, 0, 15, 15, 15, 15}};
    const Bytes packed = Resampled(four, 29, 1, 2);
    const ResamplerImage back = ResamplerDecode(packed, 29, 1, 1, 4);
    for (size_t x = 0; x < back.samples.size(); ++x) {
        // Target x lies at source column x * 8 / 29. From 16 (column 4.41) on, the cubic is at or
        // above 15 and gets clamped; up to 11 (column 3.03) it rounds to 0 or is clamped there.
        // Columns 12 to 15 are on the slope and are not checked.
        if (x >= 16) {
            EXPECT_EQ(back.samples[x], 15u) << x;  // right of the edge
        } else if (x < 12) {
            EXPECT_EQ(back.samples[x], 0u) << x;  // left of it
        }
    }
}

TEST(GImageResamplerTest, BilinearRepeatsTheLastColumnAndRow) {
    // Enlarging 2 to 4: the last target pixel lies half-way past the last
    // column; its value is that column's, not half of it.
    EXPECT_EQ(Resampled({0, 200}, Size(2, 1), 1, 8, Size(4, 1), 3, 100), Bytes({0, 100, 200, 200}));
    // The same values in a column, to test the interpolation between rows.
    EXPECT_EQ(Resampled({0, 200}, Size(1, 2), 1, 8, Size(1, 4), 3, 100), Bytes({0, 100, 200, 200}));
}

TEST(GImageResamplerTest, BlocksPastTheEdgeTakeTheEdgePixel) {
    // 10 to 6 in blocks of 2: the sixth block would start at column 10.
    const Bytes out = Resampled({0, 2, 4, 6, 8, 10, 12, 14, 16, 90}, Size(10, 1), 1, 8, Size(6, 1), 5, 100);
    // The fifth block is (16 + 90) / 2 = 53; the sixth repeats column 9, so 90 appears whole.
    EXPECT_EQ(out, Bytes({1, 5, 9, 13, 53, 90}));
}

// ---------------------------------------------------------------------------
// GImageResampler streaming, short data and damaged sizes

TEST(GImageResamplerTest, ShortDataReadsAsZeroSamples) {
    const struct {
        int32_t bits, components;
    } depths[] = {{1, 1}, {4, 3}, {8, 1}, {16, 2}};
    for (const auto& d : depths) {
        const ResamplerImage src = RandomImage(23, 17, d.components, d.bits, 40 + d.bits);
        const Bytes data = ResamplerEncode(src);
        // No data, a single byte, cuts in the middle, and only the last byte missing. Most cuts
        // fall inside a row, whose first part still has to count.
        for (size_t keep : {size_t{0}, size_t{1}, data.size() / 3, data.size() / 2 + 1, data.size() - 1}) {
            const Bytes cut(data.begin(), data.begin() + keep);
            // The model gets the image with zeros for what is missing, so the resampler must
            // deliver a full target whatever the cut.
            const ResamplerImage seen = ResamplerDecode(cut, 23, 17, d.components, d.bits);
            for (int32_t method = 0; method <= 5; ++method) {
                for (const Size& target : {Size(7, 5), Size(30, 20)}) {
                    EXPECT_EQ(Resampled(cut, Size(23, 17), d.components, d.bits, target, method, 64),
                              ResamplerEncode(Model(seen, target.width, target.height, method)))
                        << d.bits << " bits, " << keep << " bytes, method " << method << ", " << target.width;
                }
            }
        }
    }
}

TEST(GImageResamplerTest, ShortCountsOfTheSourceChangeNothing) {
    const ResamplerImage src = RandomImage(19, 23, 3, 2, 5);
    for (int32_t method = 0; method <= 5; ++method) {
        // A source row has 57 samples of 2 bits, 15 bytes, so pieces of 3 never complete a row at
        // once.
        TricklingStream trickling(ResamplerEncode(src), 3);
        GImageResampler resampler(trickling, Size(19, 23), 3, 2, Size(7, 6), method);
        EXPECT_EQ(ReadToFinalEnd(resampler, 10), ResamplerEncode(Model(src, 7, 6, method))) << method;
    }
}

TEST(GImageResamplerTest, CloneContinuesWhereTheOriginalIs) {
    const ResamplerImage src = RandomImage(50, 40, 1, 4, 8);
    for (int32_t method = 0; method <= 5; ++method) {
        const Bytes expected = ResamplerEncode(Model(src, 9, 7, method));
        GImageResampler resampler(MemorySource(ResamplerEncode(src)), Size(50, 40), 1, 4, Size(9, 7), method);
        // A target row is 9 samples of 4 bits, padded to 5 bytes, so 13 bytes are two rows and
        // three bytes of the third.
        const Bytes first = ReadOnce(resampler, 13);  // inside the third target row
        ASSERT_EQ(first, Bytes(expected.begin(), expected.begin() + 13)) << method;
        std::unique_ptr<GInStream> clone(resampler.Clone());
        ASSERT_TRUE(clone);
        const Bytes rest(expected.begin() + 13, expected.end());
        EXPECT_EQ(ReadToFinalEnd(*clone, 3), rest) << method;
        EXPECT_EQ(ReadToFinalEnd(resampler, 4), rest) << method;

        // Read once: Rewind does not start again.
        resampler.Rewind();
        GBuffer out;
        EXPECT_EQ(resampler.Read(out, 10), -1);
    }

    TricklingStream uncloneable(ResamplerEncode(src), 100, false);
    GImageResampler over(uncloneable, Size(50, 40), 1, 4, Size(9, 7), 2);
    EXPECT_EQ(over.Clone(), nullptr);
}

TEST(GImageResamplerTest, ReadWithMaxZeroDeliversNothing) {
    GImageResampler resampler(MemorySource({1, 2, 3, 4}), Size(2, 2), 1, 8, Size(1, 1), 5);
    // The buffer starts with contents to show that Read empties it even when it delivers nothing.
    GBuffer out("junk");
    EXPECT_EQ(resampler.Read(out, 0), -1);
    EXPECT_EQ(out.Length(), 0);
    // The -1 above was not the end of the stream. The mean of 1, 2, 3 and 4 is 2.5, rounded up to
    // 3.
    EXPECT_EQ(ReadToFinalEnd(resampler), Bytes({3}));
}

TEST(GImageResamplerTest, RefusesDamagedSizesAndParameters) {
    struct Case {
        const char* what;
        int32_t sw, sh, components, bits, tw, th, method;
    };
    // Four components of this width are 8,589,934,588 samples, which cut to 32 bits would be -4;
    // the check has to be done in wider numbers.
    const int32_t big = std::numeric_limits<int32_t>::max();
    // The limit shows in the pair of 2^22 + 1 pixels here and 2^22 pixels after the loop: at 4
    // components of 8 bits, a row of 2^24 bytes is accepted and one pixel more is refused. Target
    // rows are limited as well.
    const Case cases[] = {
        {"row of 2^30 samples", 1 << 30, 1, 1, 8, 10, 1, 1},
        {"components times width overflowing 32 bits", big, 1, 4, 8, 1, 1, 5},
        {"row just over the limit", (1 << 22) + 1, 1, 4, 8, 1, 1, 1},
        {"target row over the limit", 10, 10, 3, 8, 1 << 23, 10, 1},
        {"zero width", 0, 5, 1, 8, 1, 1, 1},
        {"negative height", 5, -5, 1, 8, 1, 1, 1},
        {"zero target", 5, 5, 1, 8, 0, 1, 1},
        {"negative target", 5, 5, 1, 8, 2, -1, 1},
        {"no components", 5, 5, 0, 8, 1, 1, 1},
        {"3 bits", 5, 5, 1, 3, 1, 1, 1},
        {"24 bits", 5, 5, 1, 24, 1, 1, 1},
        {"method 6", 5, 5, 1, 8, 1, 1, 6},
        {"method -1", 5, 5, 1, 8, 1, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedID([&c] {
                      GImageResampler r(MemorySource({1, 2, 3}), Size(c.sw, c.sh), c.components, c.bits,
                                        Size(c.tw, c.th), c.method);
                  }),
                  2452)
            << c.what;
    }
    // Right at the limit is accepted.
    GImageResampler atLimit(MemorySource({7}), Size(1 << 22, 1), 4, 8, Size(1, 1), 1);
}

TEST(GImageResamplerTest, AHugeDeclaredHeightWithLittleDataEndsQuickly) {
    // Two rows of data behind a height of 2^31 - 1: the rest reads as zeros
    // and is never stepped through row by row.
    const int32_t tall = std::numeric_limits<int32_t>::max();
    for (int32_t bits : {1, 8}) {
        for (int32_t method = 0; method <= 5; ++method) {
            const Bytes out = Resampled({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Size(4, tall), 1, bits,
                                        Size(2, 3), method, 100);
            // Three target rows of two samples: 6 bytes at 8 bits, and one padded byte per row at
            // 1 bit. The set samples are too few among over 700 million source rows per target row
            // to lift any result above 0.
            EXPECT_EQ(out, Bytes(bits == 8 ? 6 : 3, 0)) << bits << " bits, method " << method;
        }
    }
    // Wide and tall with no data at all.
    for (int32_t method = 0; method <= 5; ++method) {
        // 3 x 2 samples of 16 bits make 12 bytes, all of them delivered although the source has
        // none.
        EXPECT_EQ(Resampled(Bytes(), Size(1 << 20, 1 << 30), 1, 16, Size(3, 2), method, 100), Bytes(12, 0))
            << method;
    }
}
