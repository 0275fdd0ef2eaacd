/*
 * Turns image pictures into rows of one byte per component and answers pixel queries given in page
 * coordinates. A query maps its page position through the inverted image matrix, asks the region
 * reader for the pixels around it, and clamps into that region, so positions off the image repeat
 * its edge pixels. The reader decodes forwards only and keeps a window of rows, so queries that
 * move down the picture are cheap and a jump back above the window decodes again from the top. The
 * list owns its samplers until they are removed or the list is cleared.
 */
#include "ImageSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ChannelRoutines.h"
#include "EmbeddedPictureSource.h"
#include "GGeometryValues.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "ICCProfile.h"
#include "InlinePictureSource.h"
#include "PictureBuffer.h"
#include "PictureSource.h"
#include "StreamConverters.h"

namespace {

// A pixel coordinate as an integer within [low, high]; not-a-number gives low.
int32_t ClampToInt(double v, int32_t low, int32_t high) {
    // The range tests come before the cast because converting a double outside the range of
    // int32_t is undefined.
    if (!(v > low)) return low;
    if (!(v < high)) return high;
    return static_cast<int32_t>(v);
}

int32_t ClampIndex(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// Pictures of these kinds go through the CMYK conversion in Restart; other kinds keep their own
// channels.
bool IsColourKind(KvelImg::PictureColorSpace kind) {
    return kind == KvelImg::kPictureRgb || kind == KvelImg::kPictureLab || kind == KvelImg::kPictureHsb;
}

}  // namespace

// PictureRegionReader

PictureRegionReader::PictureRegionReader(std::shared_ptr<KvelImg::PictureSource> source) : fSource(std::move(source)) {
    if (!fSource) throw std::invalid_argument("no picture to sample");
    fWidth = std::max(0, fSource->GetWidth());
    fHeight = std::max(0, fSource->GetHeight());
    // Opening the stream here makes the component count known before the first read, which
    // ImageSampler::Setup relies on.
    Restart();
}

PictureRegionReader::~PictureRegionReader() = default;

// Builds the whole decoding chain anew and empties the window, since a stream cannot be moved back
// to an earlier row. It throws when the source gives no stream or a colour picture lacks a
// profile.
void PictureRegionReader::Restart() {
    std::shared_ptr<KvelImg::PictureStream> stream = fSource->CreateStream();
    if (!stream) throw std::runtime_error("the picture cannot be read");
    // Expansion to whole bytes precedes the colour conversion, so the converter and the row copies
    // below see one byte per component.
    if (stream->GetBitsPerComponent() != 8) stream = std::make_shared<KvelImg::BitToOneByteStreamConverter>(stream);
    const KvelImg::PictureColorSpace kind = fSource->GetColorSpace();
    if (IsColourKind(kind)) {
        KvelColor::DefaultProfiles& defaults = KvelColor::DefaultProfiles::Instance();
        std::shared_ptr<KvelColor::ICCProfile> from = fSource->GetIccProfile();
        if (!from) from = defaults.GetDefaultProfile(KvelImg::MapToKvelColorColorSpace(kind), KvelColor::kSourceSide);
        std::shared_ptr<KvelColor::ICCProfile> to = defaults.GetCmykProfile(KvelColor::kDestinationSide);
        if (!from || !to) throw std::runtime_error("no profile converts the picture to CMYK");
        stream = std::make_shared<KvelImg::ColorSpaceConverter>(stream, from, to, 4);
    }
    fStream = stream;
    // The count is taken from the end of the chain: a converted RGB picture has 4 components here,
    // not 3.
    fComponents = stream->GetChannelCount();
    fRowBytes = static_cast<int64_t>(fWidth) * fComponents;
    // The longer of the two lengths is used, so ReadLine has room for its full line and Row can
    // copy fRowBytes without running past the buffer.
    fLine.assign(static_cast<size_t>(std::max<int64_t>(stream->GetBytesPerLine(), fRowBytes)), 0);
    // A CMYK picture 4000 pixels wide has rows of 16000 bytes, so 16777216 / 16000 keeps 1048
    // rows. The lower limit of 4 also covers a picture of no width.
    fWindowRows = static_cast<size_t>(std::max<int64_t>(4, fRowBytes > 0 ? kWindowBytes / fRowBytes : 4));
    fRows.clear();
    fFirst = fNext = 0;
}

// Returns row y, decoding up to it if needed. The pointer holds only until the next call, which
// may reuse or drop the row's storage. With a window of 4 rows, asking for row 5 leaves rows 2 to
// 5 held, and row 1 then forces a restart.
const uint8_t* PictureRegionReader::Row(int32_t y) {
    if (y < fFirst) Restart();
    while (fNext <= y) {
        if (!fStream->ReadLine(fLine.data(), fLine.data() + fLine.size()))
            throw std::runtime_error("the picture's data ends before its last row");
        if (fRows.size() >= fWindowRows) {
            // The oldest row's memory is reused for the new one. fFirst must advance with the
            // removal, as the index y - fFirst at the end depends on it.
            std::vector<uint8_t> reused = std::move(fRows.front());
            fRows.pop_front();
            ++fFirst;
            reused.assign(fLine.begin(), fLine.begin() + fRowBytes);
            fRows.push_back(std::move(reused));
        } else {
            fRows.emplace_back(fLine.begin(), fLine.begin() + fRowBytes);
        }
        ++fNext;
    }
    return fRows[static_cast<size_t>(y - fFirst)].data();
}

PictureRegion PictureRegionReader::ReadRegion(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    PictureRegion region;
    region.components = fComponents;
    region.left = ClampIndex(x0, 0, fWidth);
    region.right = ClampIndex(x1, 0, fWidth);
    region.top = ClampIndex(y0, 0, fHeight);
    region.bottom = ClampIndex(y1, 0, fHeight);
    // Ends that are reversed or wholly outside collapse to zero size with no bytes, so callers
    // must test IsEmpty before they take a pixel.
    if (region.IsEmpty()) {
        region.right = region.left;
        region.bottom = region.top;
        return region;
    }
    region.stride = static_cast<int64_t>(region.right - region.left) * fComponents;
    region.bytes.resize(static_cast<size_t>(region.stride * (region.bottom - region.top)));
    for (int32_t y = region.top; y < region.bottom; ++y) {
        const uint8_t* row = Row(y);
        // The pixels are copied out because the next call of Row may overwrite this row.
        std::memcpy(region.bytes.data() + (y - region.top) * region.stride, row + int64_t(region.left) * fComponents,
                    static_cast<size_t>(region.stride));
    }
    return region;
}

// ImageSampler

ImageSampler::ImageSampler(GOElement& image, ImageSamplerList* owner) : fOwner(owner) {
    std::shared_ptr<KvelImg::PictureSource> source;
    GOImageInterface* placed = nullptr;
    if (auto* xobject = dynamic_cast<GOImage*>(&image)) {
        source = std::make_shared<KvelImg::EmbeddedPictureSource>(*xobject, false);
        placed = xobject;
    } else if (auto* inlined = dynamic_cast<GOInlineImage*>(&image)) {
        source = std::make_shared<KvelImg::InlinePictureSource>(*inlined);
        placed = inlined;
    } else {
        throw std::invalid_argument("the element is no image");
    }
    // The matrix must be filled before Setup, which inverts it.
    placed->GetMatrix(fImageMatrix);
    int32_t width = 0, height = 0;
    placed->GetSize(width, height);
    Setup(source, width, height, placed->GetBitsPerComponent());
}

ImageSampler::ImageSampler(std::shared_ptr<KvelImg::PictureSource> source, const Matrix& imageMatrix,
                           ImageSamplerList* owner)
    : fImageMatrix(imageMatrix), fOwner(owner) {
    // The check must come first, because the arguments of the Setup call already dereference the
    // source.
    if (!source) throw std::invalid_argument("no picture to sample");
    Setup(source, source->GetWidth(), source->GetHeight(), source->GetBitsPerComponent());
}

ImageSampler::~ImageSampler() = default;

void ImageSampler::Setup(std::shared_ptr<KvelImg::PictureSource> source, int32_t width, int32_t height, int32_t bits) {
    fReader = std::make_unique<PictureRegionReader>(std::move(source));
    fComponents = fReader->GetComponentCount();
    // The smaller of the stated size and the reader's size is kept, so no query asks for pixels
    // the reader lacks; negative sizes become 0.
    fWidth = static_cast<uint32_t>(std::max(0, std::min(width, fReader->GetWidth())));
    fHeight = static_cast<uint32_t>(std::max(0, std::min(height, fReader->GetHeight())));
    fWidthValue = fWidth;
    fHeightValue = fHeight;
    fBitsPerComponent = bits;
    // Rounded up to whole bytes: 10 pixels of one component at 1 bit give (10 + 7) / 8 = 2.
    fBytesPerRow = (static_cast<int64_t>(fWidth) * fComponents * bits + 7) / 8;
    // The inverse takes the page to the unit square of the image, and the second matrix scales
    // that to pixels and turns it over, since rows count downwards. Unit point (0, 1) becomes
    // pixel position (0, 0), and (0, 0) becomes (0, height).
    fPageToPixel = fImageMatrix;
    fPageToPixel.Invert();
    fPageToPixel.Concat(Matrix(fWidthValue, 0, 0, -fHeightValue, 0, fHeightValue));
    GPointBase<double> origin(0, 0), across(1, 0), up(0, 1);
    origin.Transform(fImageMatrix);
    across.Transform(fImageMatrix);
    up.Transform(fImageMatrix);
    // The lengths of the transformed unit edges give pixels per inch at 72 page units to the inch,
    // whatever the rotation: 600 pixels over 144 units are 600 * 72 / 144 = 300. An edge of no
    // length gives 0.
    const double acrossLength = std::hypot(across.x - origin.x, across.y - origin.y);
    const double upLength = std::hypot(up.x - origin.x, up.y - origin.y);
    fHorizontalResolution = acrossLength > 0 ? fWidthValue * 72 / acrossLength : 0;
    fVerticalResolution = upLength > 0 ? fHeightValue * 72 / upLength : 0;
}

// Pixel x covers positions from x up to x + 1, so 3.7 truncates to pixel 3. The region must not be
// empty, or the upper limits fall below the lower ones.
const uint8_t* ImageSampler::Nearest(const PictureRegion& region, double px, double py) {
    const int32_t x = ClampToInt(std::trunc(px), region.left, region.right - 1);
    const int32_t y = ClampToInt(std::trunc(py), region.top, region.bottom - 1);
    return region.Pixel(x, y);
}

// Writes the columns first to last, both included, so out needs room for last - first + 1 pixels.
// With a width of 10, columns -2 to 3 write six pixels, the first three all from column 0.
void ImageSampler::SampleRow(int32_t row, int32_t first, int32_t last, uint8_t* out) {
    if (last < first) return;
    const size_t n = static_cast<size_t>(fComponents);
    if (fWidth == 0 || fHeight == 0) {
        std::memset(out, 0, (static_cast<size_t>(last) - first + 1) * n);
        return;
    }
    row = ClampIndex(row, 0, static_cast<int32_t>(fHeight) - 1);
    const int32_t w = static_cast<int32_t>(fWidth);
    // The columns asked for, or the nearest column when none lies inside.
    const int32_t x0 = ClampIndex(first, 0, w - 1);
    const int32_t x1 = ClampIndex(last, 0, w - 1);
    const PictureRegion region = fReader->ReadRegion(x0, row, x1 + 1, row + 1);
    // The 64-bit counter lets the loop end even when last is the greatest int32_t.
    for (int64_t x = first; x <= last; ++x) {
        const int32_t column = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(x, region.left), region.right - 1));
        std::memcpy(out, region.Pixel(column, row), n);
        out += n;
    }
}

void ImageSampler::SampleAt(double x, double y, uint8_t* out) {
    const size_t n = static_cast<size_t>(fComponents);
    if (fWidth == 0 || fHeight == 0) {
        std::memset(out, 0, n);
        return;
    }
    GPointBase<double> p(x, y);
    p.Transform(fPageToPixel);
    // A point off the image takes its nearest pixel: the region is read
    // around the clamped position.
    const double px = !(p.x > 0) ? 0.0 : (p.x < fWidthValue - 0.5 ? p.x : fWidthValue - 0.5);
    // Size minus 0.5 is the centre of the last pixel, so truncation stays on a valid index. The
    // negated test sends not-a-number to 0.
    const double py = !(p.y > 0) ? 0.0 : (p.y < fHeightValue - 0.5 ? p.y : fHeightValue - 0.5);
    const int32_t w = static_cast<int32_t>(fWidth), h = static_cast<int32_t>(fHeight);
    // A margin of one pixel around a position already inside the image means the region cannot be
    // empty, as Nearest requires.
    const PictureRegion region =
        fReader->ReadRegion(std::max(ClampToInt(std::floor(px - 1), 0, w), 0), std::max(ClampToInt(std::floor(py - 1), 0, h), 0),
                            std::min(ClampToInt(std::ceil(px + 1), 0, w), w), std::min(ClampToInt(std::ceil(py + 1), 0, h), h));
    std::memcpy(out, Nearest(region, px, py), n);
}

// Splits the segment into count equal parts and samples the middle of each; note that the y pair
// comes before the x pair.
void ImageSampler::SampleLine(double y0, double y1, double x0, double x1, uint8_t* out, int32_t count, double step) {
    if (count <= 0) return;
    const size_t n = static_cast<size_t>(fComponents);
    if (fWidth == 0 || fHeight == 0) {
        std::memset(out, 0, static_cast<size_t>(count) * n);
        return;
    }
    const int32_t w = static_cast<int32_t>(fWidth), h = static_cast<int32_t>(fHeight);
    GPointBase<double> a(x0, y0), b(x1, y1);
    a.Transform(fPageToPixel);
    b.Transform(fPageToPixel);
    // The loaded box is widened by the full step, which exceeds the largest grid offset of step/3,
    // so grid points do not fall on clamped edges inside the image.
    const double reach = std::isfinite(step) ? std::fabs(step) : 0;
    const PictureRegion region = fReader->ReadRegion(
        ClampToInt(std::floor(std::min(a.x, b.x) - reach), 0, w), ClampToInt(std::floor(std::min(a.y, b.y) - reach), 0, h),
        ClampToInt(std::ceil(std::max(a.x, b.x) + reach) + 1, 0, w),
        ClampToInt(std::ceil(std::max(a.y, b.y) + reach) + 1, 0, h));
    if (region.IsEmpty()) {
        // The segment lies off the image: its nearest edge pixels.
        for (int32_t i = 0; i < count; ++i) {
            // These are the same part centres as in the main loop below, so both paths sample the
            // same points.
            const double t = (i + 0.5) / count;
            SampleAt(x0 + t * (x1 - x0), y0 + t * (y1 - y0), out + i * n);
        }
        return;
    }
    const Matrix& m = fPageToPixel;
    int32_t grid = 1;
    double spacing = 0;
    if (step > 0) {
        // True for a slanted or skewed image only. A quarter turn has a and d at 0, keeps pixel
        // edges parallel to the axes and does not need the larger grid.
        if ((m.b != 0 || m.c != 0) && (m.a != 0 || m.d != 0)) {
            grid = 3;
            spacing = step / 3;
        } else if (fHorizontalResolution >= 400 || fVerticalResolution >= 400) {
            grid = 2;
            spacing = step / 2;
        }
    }
    std::vector<uint32_t> sums(n);
    for (int32_t i = 0; i < count; ++i) {
        // For 4 points over x from 0 to 8 the centres are 1, 3, 5 and 7.
        GPointBase<double> p(x0 + (i + 0.5) * (x1 - x0) / count, y0 + (i + 0.5) * (y1 - y0) / count);
        p.Transform(m);
        if (grid == 1) {
            std::memcpy(out, Nearest(region, p.x, p.y), n);
        } else {
            std::fill(sums.begin(), sums.end(), 0u);
            // Offsets -step/3, 0, +step/3 for the 3 × 3 grid; -step/4 and
            // +step/4 for the 2 × 2 grid.
            const double start = grid == 3 ? -spacing : -spacing / 2;
            for (int32_t gy = 0; gy < grid; ++gy)
                for (int32_t gx = 0; gx < grid; ++gx) {
                    const uint8_t* pixel = Nearest(region, p.x + start + gx * spacing, p.y + start + gy * spacing);
                    for (size_t k = 0; k < n; ++k) sums[k] += pixel[k];
                }
            const uint32_t cells = static_cast<uint32_t>(grid * grid);
            // The sum of at most 9 * 255 = 2295 divides back into a byte; fractions are dropped,
            // so 41 / 4 gives 10.
            for (size_t k = 0; k < n; ++k) out[k] = static_cast<uint8_t>(sums[k] / cells);
        }
        out += n;
    }
}

// Each output needs one slot per component. Where nothing can be measured the start values stay:
// lowest 255, highest 0 and mean 0.
void ImageSampler::RegionStatistics(const Rect& rectangle, uint8_t* lowest, uint8_t* highest, double* mean) {
    const size_t n = static_cast<size_t>(fComponents);
    for (size_t k = 0; k < n; ++k) {
        lowest[k] = 255;
        highest[k] = 0;
        mean[k] = 0;
    }
    if (fWidth == 0 || fHeight == 0) return;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    // All four corners are needed because a rotated image can put any of them outermost. The
    // statistics cover the upright pixel box around them, which is larger than a slanted
    // rectangle.
    for (GPointBase<double> p : {GPointBase<double>(rectangle.left, rectangle.bottom),
                                 GPointBase<double>(rectangle.left, rectangle.top),
                                 GPointBase<double>(rectangle.right, rectangle.top),
                                 GPointBase<double>(rectangle.right, rectangle.bottom)}) {
        p.Transform(fPageToPixel);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int32_t w = static_cast<int32_t>(fWidth), h = static_cast<int32_t>(fHeight);
    constexpr int32_t kFar = 1 << 30;
    const int32_t bx0 = ClampToInt(std::trunc(left), -kFar, kFar), bx1 = ClampToInt(std::trunc(right), -kFar, kFar);
    const int32_t by0 = ClampToInt(std::trunc(top), -kFar, kFar), by1 = ClampToInt(std::trunc(bottom), -kFar, kFar);
    // Corners that transform to not-a-number leave the limits at their infinite start values,
    // which end up reversed and return here.
    if (bx1 < bx0 || by1 < by0) return;
    // Positions beyond the image repeat its edge pixels: each clamped
    // column and row is visited once with the number of positions it
    // stands for, so a huge rectangle costs no more than the image.
    const int32_t cx0 = ClampIndex(bx0, 0, w - 1), cx1 = ClampIndex(bx1, 0, w - 1);
    const int32_t cy0 = ClampIndex(by0, 0, h - 1), cy1 = ClampIndex(by1, 0, h - 1);
    const PictureRegion region = fReader->ReadRegion(cx0, cy0, cx1 + 1, cy1 + 1);
    if (region.IsEmpty()) return;
    // With a width of 10 and positions -3 to 12, column 0 stands for 4 positions, column 9 for 4
    // and the eight between for 1 each, 16 in all. When both ends clamp to one column, it stands
    // for the whole span.
    const auto weight = [](int32_t c, int32_t low, int32_t high, int32_t b0, int32_t b1) -> double {
        if (low == high) return static_cast<double>(b1) - b0 + 1;
        if (c == low) return static_cast<double>(low) - b0 + 1;
        if (c == high) return static_cast<double>(b1) - high + 1;
        return 1;
    };
    std::vector<double> sums(n, 0.0);
    double positions = 0;
    for (int32_t y = region.top; y < region.bottom; ++y) {
        const double wy = weight(y, cy0, cy1, by0, by1);
        for (int32_t x = region.left; x < region.right; ++x) {
            const double wx = weight(x, cx0, cx1, bx0, bx1);
            const uint8_t* pixel = region.Pixel(x, y);
            for (size_t k = 0; k < n; ++k) {
                // Repeating a pixel cannot change the extremes, so only the sum takes the weights.
                lowest[k] = std::min(lowest[k], pixel[k]);
                highest[k] = std::max(highest[k], pixel[k]);
                sums[k] += pixel[k] * wx * wy;
            }
            positions += wx * wy;
        }
    }
    for (size_t k = 0; k < n; ++k) mean[k] = positions > 0 ? sums[k] / positions : 0;
}

// ImageSamplerList

ImageSamplerList::~ImageSamplerList() { Clear(); }

// The list owns the result, and callers must not delete it while it is listed. The unique_ptr
// frees the sampler if push_back throws. An element that is no image raises the constructor's
// exception.
ImageSampler* ImageSamplerList::AddForImage(GOElement* image) {
    if (image == nullptr) return nullptr;
    auto sampler = std::make_unique<ImageSampler>(*image, this);
    fSamplers.push_back(sampler.get());
    return sampler.release();
}

ImageSampler* ImageSamplerList::AddForPicture(std::shared_ptr<KvelImg::PictureSource> source,
                                              const GMatrixBase<double>& imageMatrix) {
    // A missing source gives null here, not the exception the constructor would throw.
    if (!source) return nullptr;
    auto sampler = std::make_unique<ImageSampler>(std::move(source), imageMatrix, this);
    fSamplers.push_back(sampler.get());
    return sampler.release();
}

// Only empties the slot: the sampler is not deleted and becomes the caller's. A sampler must be
// removed before it is deleted elsewhere, or Clear deletes it again. Size still counts the empty
// slot.
void ImageSamplerList::Remove(ImageSampler* sampler) {
    for (ImageSampler*& slot : fSamplers)
        if (slot == sampler) slot = nullptr;
}

void ImageSamplerList::Clear() {
    for (ImageSampler* sampler : fSamplers) delete sampler;
    fSamplers.clear();
    fCounter = 0;
    // Trimming comes last, when the deleted samplers no longer hold their picture sources.
    KvelImg::PictureBufferCache::Instance().Trim();
}
