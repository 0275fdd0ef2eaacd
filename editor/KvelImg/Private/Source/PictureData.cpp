/*
 * Serves a picture as tiles of ink values at five zoom levels. The first tile request reads the
 * source through a chain of streams that converts its colours and keeps the result as the
 * separation; later requests read from that copy, or from tiles that already cover part of the
 * area. Tiles are shared with the process-wide cache, which calls back when it evicts one. The
 * separation and the tile lists depend on the source and the target profile, so they are dropped
 * together when either changes. When cloning or an eviction fails, a placeholder of the same size
 * takes the source's place.
 */
#include "PictureData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "BoxReducer.h"
#include "BufferedPictureSource.h"
#include "ChannelRoutines.h"
#include "ClonedPictureSource.h"
#include "ColorSpace.h"
#include "CopyBufferedPictureSource.h"
#include "FilePictureSource.h"
#include "FileSpecFunctions.h"
#include "ICCProfile.h"
#include "RawPictureSource.h"
#include "Separation.h"
#include "StreamConverters.h"

namespace KvelImg {

namespace {

constexpr int32_t kLevels = 5;
// Tile edges lie on multiples of this, except at the picture's right and bottom edge, so that
// nearby requests tend to find the same tile.
constexpr int64_t kTileStep = 256;

int32_t LevelOf(int32_t factor) {
    switch (factor) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    default: throw std::logic_error("<KvelImg::PictureData> zoom factor not implemented");
    }
}

// Integer division rounds towards zero, so negative values take their own branch: with step 256,
// -1 gives -256 and 257 gives 256. CeilTo mirrors it, so 257 gives 512.
int64_t FloorTo(int64_t v, int64_t step) { return (v >= 0 ? v / step : -((-v + step - 1) / step)) * step; }
int64_t CeilTo(int64_t v, int64_t step) { return -FloorTo(-v, step); }

bool Meets(const PictureRect& a, const PictureRect& b) {
    // Edges count as meeting, so two tiles that only touch, such as 0 to 256 and 256 to 512, are
    // taken together.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

PictureRect Union(const PictureRect& a, const PictureRect& b) {
    return PictureRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

int64_t Area(const PictureRect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); }

int64_t OverlapArea(const PictureRect& a, const PictureRect& b) {
    const int64_t w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const int64_t h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    // Both sides are tested because two negative ones would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

std::shared_ptr<KvelColor::ICCProfile> DefaultCmyk() {
    std::shared_ptr<KvelColor::ICCProfile> profile =
        KvelColor::DefaultProfiles::Instance().GetDefaultProfile(KvelColor::Cmyk, KvelColor::kDestinationSide);
    if (!profile)
        throw std::logic_error("<KvelImg::PictureData> no default CMYK profile");
    return profile;
}

// Lines of the placeholder: 255 on the first and last line and at both ends
// of every other line, 64 within.
class InvalidPictureGetter {
public:
    // The line number is not passed to the call, so it is counted here. The counter is shared, so
    // copies of this object, such as one stored in a std::function, go on with the same count.
    InvalidPictureGetter(int32_t width, int32_t height, int32_t channels)
        : fWidth(width), fHeight(height), fChannels(channels), fLine(std::make_shared<int32_t>(0)) {}
    void operator()(uint8_t* line) const {
        const size_t pixel = static_cast<size_t>(fChannels);
        const size_t size = static_cast<size_t>(fWidth) * pixel;
        const int32_t y = (*fLine)++;
        if (y == 0 || y == fHeight - 1) {
            std::fill(line, line + size, uint8_t(255));
            return;
        }
        std::fill(line, line + size, uint8_t(64));
        // Without this test a width of 0 would write a pixel before the start of the line.
        if (fWidth > 0) {
            std::fill(line, line + pixel, uint8_t(255));
            std::fill(line + size - pixel, line + size, uint8_t(255));
        }
    }

private:
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    std::shared_ptr<int32_t> fLine;
};

}  // namespace

struct PictureData::Impl {
    PictureData* owner = nullptr;
    std::shared_ptr<PictureSource> source;
    // The picture in ink values. Null until the first tile is made, unless the source can serve as
    // its own separation.
    std::shared_ptr<RandomAccessPictureSource> separation;
    // Mutable because GetName fills it on demand; empty means not yet derived.
    mutable uni16string name;
    // One list per zoom level. A tile here is normally held twice, by this list and by the cache,
    // and that count of two is what lets the cache evict it.
    std::vector<std::shared_ptr<PictureBuffer>> tiles[kLevels];
    std::shared_ptr<KvelSys::FileSpec> file;
    PictureLinkedObject linked;

    // Whether the view converts the source's colours.
    bool Converts() const {
        // CMYK is converted only when it brings its own profile; gray and ink pictures are not
        // converted through profiles.
        const PictureColorSpace kind = source->GetColorSpace();
        return kind == kPictureRgb || kind == kPictureHsb || kind == kPictureLab ||
               (kind == kPictureCmyk && source->GetIccProfile());
    }
    std::shared_ptr<KvelColor::ICCProfile> SourceProfile() const {
        // The picture's own profile comes first, then the default source profile of its colour
        // space.
        if (std::shared_ptr<KvelColor::ICCProfile> own = source->GetIccProfile())
            return own;
        std::shared_ptr<KvelColor::ICCProfile> profile = KvelColor::DefaultProfiles::Instance().GetDefaultProfile(
            MapToKvelColorColorSpace(source->GetColorSpace()), KvelColor::kSourceSide);
        if (!profile)
            throw std::logic_error("<KvelImg::PictureData> no profile for the picture's colour space");
        return profile;
    }
    void ClearTiles() {
        // Gives up only the references held here; the cache frees the tiles at its next purge
        // unless somebody else holds them.
        for (auto& list : tiles)
            list.clear();
    }
    // An empty target is the default CMYK space, also when matching: the
    // copy made for it must serve the next request without a target.
    bool Matches(const std::shared_ptr<KvelColor::ICCProfile>& target) const {
        // A separation with a profile must equal the target. One without a profile is judged by
        // its colour space alone, whatever the target.
        if (std::shared_ptr<KvelColor::ICCProfile> profile = separation->GetIccProfile())
            return *profile == *(target ? target : DefaultCmyk());
        const PictureColorSpace kind = separation->GetColorSpace();
        return kind == kPictureCmyk || kind == kPictureInks || kind == kPictureGray;
    }
    void FillFromSeparation(PictureBuffer& tile, int32_t factor,
                            const std::vector<std::shared_ptr<PictureBuffer>>& collected);
    void MakeSeparation(PictureBuffer& tile, int32_t factor, const std::shared_ptr<KvelColor::ICCProfile>& target);
};

// Reads the source once from the start, converts it to inks and keeps the result as the
// separation. The requested tile is handed to the copy as well, since nothing else fills it on
// this path.
void PictureData::Impl::MakeSeparation(PictureBuffer& tile, int32_t factor,
                                       const std::shared_ptr<KvelColor::ICCProfile>& target) {
    std::shared_ptr<PictureStream> stream = source->CreateStream();
    PictureColorSpace kind = source->GetColorSpace();
    int32_t colorChannels = source->GetColorChannelCount();
    std::shared_ptr<KvelColor::ICCProfile> profile;
    // Gray needs no profile: its values are inverted and then count as amounts of one ink.
    if (kind == kPictureGray) {
        stream = std::make_shared<InvertColorChannelsStream>(stream, colorChannels);
        kind = kPictureInks;
    } else if (Converts()) {
        const std::shared_ptr<KvelColor::ICCProfile> to = target ? target : DefaultCmyk();
        const std::shared_ptr<KvelColor::ICCProfile> from = SourceProfile();
        // With equal profiles the stream is passed on unconverted, and no profile is recorded for
        // the copy.
        if (!(*from == *to)) {
            auto converter = std::make_shared<ColorSpaceConverter>(stream, from, to, 2);
            kind = converter->GetTargetColorSpace();
            colorChannels = converter->GetTargetColorChannelCount();
            stream = converter;
            // Recorded so that Matches can compare a later target with the one used here.
            profile = to;
        }
    }
    const int32_t alpha = source->GetAlphaChannelCount();
    std::shared_ptr<CopyBufferedPictureSource> copy;
    if (factor == 1) {
        copy = std::make_shared<CopyBufferedPictureSource>(*source, 8, kind, colorChannels, alpha, stream, nullptr,
                                                           profile, tile);
    } else {
        const PictureRect& r = tile.GetRectangle();
        // The source pixels under the tile, cut at the source's right edge: a tile from 0 to 251
        // at factor 4 over a source 1001 wide covers 1001 pixels and not 1004.
        const int64_t regionWidth =
            std::min<int64_t>(static_cast<int64_t>(factor) * r.x1, source->GetWidth()) -
            static_cast<int64_t>(factor) * r.x0;
        BoxReducer reducer(factor, static_cast<int32_t>(regionWidth), colorChannels + alpha);
        copy = std::make_shared<CopyBufferedPictureSource>(*source, 8, kind, colorChannels, alpha, stream, nullptr,
                                                           profile, tile, reducer, factor);
    }
    // Assigned only once the copy is complete, so an exception above leaves no separation behind.
    separation = copy;
}

// Fills the tile line by line, copying pixels from the collected tiles where they reach and
// reading the gaps from the separation. The collected tiles must belong to the same level and have
// the same depth as the new one.
void PictureData::Impl::FillFromSeparation(PictureBuffer& tile, int32_t factor,
                                           const std::vector<std::shared_ptr<PictureBuffer>>& collected) {
    const PictureRect& r = tile.GetRectangle();
    const int32_t n = tile.GetBytesPerPixel();
    const int32_t width = separation->GetWidth();
    const int32_t height = separation->GetHeight();
    std::shared_ptr<RandomAccessPictureStream> stream = separation->CreateRandomAccessStream();
    // Assembled from the tiles met only when they hold enough of it.
    int64_t covered = 0;
    for (const auto& t : collected)
        covered += OverlapArea(t->GetRectangle(), r);
    // Copying pays only from a tenth of the area on: for 512 by 512 pixels the overlaps must add
    // up to at least 26215.
    const bool assemble = covered * 10 >= Area(r);
    std::vector<uint8_t> block;
    std::unique_ptr<BoxReducer> reducer;
    // Fills the pixels from xa up to but not including xb of line y, in level coordinates. Runs
    // that cannot be read become zero.
    const auto fillRun = [&](int32_t y, int32_t xa, int32_t xb) {
        uint8_t* out = tile.GetPixel(xa - r.x0, y - r.y0);
        if (factor == 1) {
            if (!stream->ReadRun(xa, y, out, xb - xa))
                std::fill(out, out + static_cast<size_t>(xb - xa) * n, uint8_t(0));
            return;
        }
        const int64_t sx0 = static_cast<int64_t>(factor) * xa;
        const int32_t count = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(factor) * xb, width) - sx0);
        const int64_t sy0 = static_cast<int64_t>(factor) * y;
        const int32_t lines = static_cast<int32_t>(std::min<int64_t>(factor, height - sy0));
        const size_t stride = static_cast<size_t>(count) * n;
        block.resize(stride * static_cast<size_t>(factor));
        for (int32_t j = 0; j < lines; ++j)
            if (!stream->ReadRun(static_cast<int32_t>(sx0), static_cast<int32_t>(sy0 + j), block.data() + j * stride,
                                 count))
                std::fill(block.begin() + static_cast<std::ptrdiff_t>(j * stride),
                          block.begin() + static_cast<std::ptrdiff_t>((j + 1) * stride), uint8_t(0));
        // A reducer is made for one run width, so it is kept while the width stays the same and
        // replaced when a gap of another width comes.
        if (!reducer || reducer->GetWidth() != count)
            reducer = BoxReducer::Create(factor, count, n);
        reducer->Reduce(block.data(), static_cast<int64_t>(stride), lines, out);
    };
    struct Span {
        int32_t x0, x1;
        const PictureBuffer* from;
    };
    std::vector<Span> spans;
    for (int32_t y = r.y0; y < r.y1; ++y) {
        spans.clear();
        if (assemble)
            for (const auto& t : collected) {
                const PictureRect& tr = t->GetRectangle();
                const int32_t a = std::max(tr.x0, r.x0), b = std::min(tr.x1, r.x1);
                // Only tiles that cross this line and share columns with the new tile contribute.
                if (y >= tr.y0 && y < tr.y1 && a < b)
                    spans.push_back(Span{a, b, t.get()});
            }
        // The pass below goes from left to right and finds gaps by comparing each start with x, so
        // the spans must be in order.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        int32_t x = r.x0;
        for (const Span& s : spans) {
            if (s.x1 <= x)
                continue;
            // Where tiles overlap, the part already written is skipped: after a span from 0 to
            // 300, one from 256 to 512 is copied from 300 on, which is column 44 of its own tile.
            const int32_t a = std::max(s.x0, x);
            if (a > x)
                fillRun(y, x, a);
            const PictureRect& tr = s.from->GetRectangle();
            std::memcpy(tile.GetPixel(a - r.x0, y - r.y0), s.from->GetPixel(a - tr.x0, y - tr.y0),
                        static_cast<size_t>(s.x1 - a) * n);
            x = s.x1;
        }
        // The rest of the line. When nothing is assembled there are no spans, and this reads the
        // whole line.
        if (x < r.x1)
            fillRun(y, x, r.x1);
    }
}

PictureData::PictureData() : fImpl(std::make_unique<Impl>()) { fImpl->owner = this; }

// A tile a renderer still holds stays in the cache after the picture is
// gone; its eviction must not reach the picture.
PictureData::~PictureData() { PictureBufferCache::Instance().ForgetOwner(this); }

std::shared_ptr<PictureData> PictureData::Create(std::shared_ptr<PictureSource> source) {
    if (!source)
        throw std::logic_error("<KvelImg::PictureData> no picture source");
    std::shared_ptr<PictureData> data(new PictureData());
    const PictureColorSpace kind = source->GetColorSpace();
    // A buffered CMYK or ink source without a profile already holds what a separation would, so it
    // serves as one and no copy is made.
    if ((kind == kPictureCmyk || kind == kPictureInks) && !source->GetIccProfile())
        if (auto buffered = std::dynamic_pointer_cast<BufferedPictureSource>(source))
            data->fImpl->separation = buffered;
    data->fImpl->source = std::move(source);
    return data;
}

const std::shared_ptr<PictureSource>& PictureData::GetSource() const { return fImpl->source; }

void PictureData::SetSource(std::shared_ptr<PictureSource> source) {
    if (!source)
        throw std::logic_error("<KvelImg::PictureData> no picture source");
    // A file brings its own name, so the old one is forgotten and derived again on demand; with
    // another kind of source the name stays.
    if (dynamic_cast<FilePictureSource*>(source.get()))
        fImpl->name.clear();
    fImpl->source = std::move(source);
    fImpl->ClearTiles();
    fImpl->separation.reset();
    fImpl->linked = PictureLinkedObject();
}

int32_t PictureData::GetWidth() const { return fImpl->source->GetWidth(); }
int32_t PictureData::GetHeight() const { return fImpl->source->GetHeight(); }
PictureColorSpace PictureData::GetColorSpace() const { return fImpl->source->GetColorSpace(); }
int32_t PictureData::GetAlphaChannelCount() const { return fImpl->source->GetAlphaChannelCount(); }
int32_t PictureData::GetCompression() const { return fImpl->source->GetCompression(); }
bool PictureData::IsUnreadable() const { return fImpl->source->IsUnreadable(); }
void PictureData::ReportErrors(const PictureSource::ErrorCallback& callback) const {
    fImpl->source->ReportErrors(callback);
}

// The tile is allocated with this count before the separation exists, so the prediction made here
// has to agree with what MakeSeparation produces.
int32_t PictureData::GetColorChannelCount() const {
    if (fImpl->separation)
        return fImpl->separation->GetColorChannelCount();
    if (fImpl->Converts())
        return KvelColor::GetComponentCount(DefaultCmyk()->GetColorSpace());
    return fImpl->source->GetColorChannelCount();
}

int32_t PictureData::GetChannelCount() const { return GetColorChannelCount() + GetAlphaChannelCount(); }

uni16string PictureData::GetChannelName(int32_t index) const {
    if (fImpl->separation)
        return fImpl->separation->GetChannelName(index);
    if (fImpl->Converts() && fImpl->source->GetColorSpace() != kPictureCmyk) {
        const int32_t colors = GetColorChannelCount();
        if (index < colors)
            return DefaultChannelName(kPictureCmyk, index);
        // Alpha channels follow the colours on both sides, but the number of colours differs: for
        // RGB shown as CMYK, index 4 becomes 4 - 4 + 3 = 3, the source's first alpha channel.
        return fImpl->source->GetChannelName(index - colors + fImpl->source->GetColorChannelCount());
    }
    return fImpl->source->GetChannelName(index);
}

ChannelInfo PictureData::GetChannelInfo(int32_t index) const {
    if (fImpl->separation)
        return fImpl->separation->GetChannelInfo(index);
    // Mirrors GetChannelName: after a conversion the source's own channel descriptions no longer
    // fit, so the type follows from the position.
    if (fImpl->Converts() && fImpl->source->GetColorSpace() != kPictureCmyk)
        return ChannelInfo(GetChannelName(index), index < GetColorChannelCount() ? ChannelInfo::kColor
                                                                                 : ChannelInfo::kAlpha);
    return fImpl->source->GetChannelInfo(index);
}

const uni16string& PictureData::GetName() const {
    // The linked file comes first if it exists, then the file of a file source. Only the part
    // after the last dot is cut, so scan.v2.tif becomes scan.v2. With neither file the name stays
    // empty and is looked for again on the next call.
    if (fImpl->name.empty()) {
        uni16string name;
        if (fImpl->file && fImpl->file->IsSet() && fImpl->file->Exists())
            fImpl->file->GetName(name);
        else if (auto* file = dynamic_cast<FilePictureSource*>(fImpl->source.get()))
            file->GetFileSpec().GetName(name);
        const size_t dot = name.rfind(u'.');
        if (dot != uni16string::npos)
            name.erase(dot);
        fImpl->name = name;
    }
    return fImpl->name;
}

// Setting an empty name makes GetName derive one from the file again.
void PictureData::SetName(const uni16string& name) { fImpl->name = name; }

const std::shared_ptr<KvelSys::FileSpec>& PictureData::GetFileSpec() const { return fImpl->file; }

void PictureData::SetFileSpec(std::shared_ptr<KvelSys::FileSpec> file) {
    // Only a file that exists replaces the name; a missing one leaves the name as it was.
    if (file && file->IsSet() && file->Exists())
        fImpl->name.clear();
    fImpl->file = std::move(file);
}

PictureLinkedObject& PictureData::GetLinkedObject() { return fImpl->linked; }
void PictureData::SetLinkedObject(const PictureLinkedObject& linked) { fImpl->linked = linked; }

const std::shared_ptr<RandomAccessPictureSource>& PictureData::GetSeparationSource() const {
    return fImpl->separation;
}

const std::vector<std::shared_ptr<PictureBuffer>>& PictureData::GetTiles(int32_t level) const {
    if (level < 0 || level >= kLevels)
        throw std::logic_error("<KvelImg::PictureData> no such level");
    return fImpl->tiles[level];
}

// Turns the requested fractions into a rectangle on the tile grid and returns a tile that contains
// it, either a present one or a new one. The tile can be larger than asked for, so callers must go
// by its own rectangle.
std::shared_ptr<PictureBuffer> PictureData::GetTile(const PictureFractionRect& rectangle, int32_t factor,
                                                    const std::shared_ptr<KvelColor::ICCProfile>& target,
                                                    bool merge) {
    const int32_t level = LevelOf(factor);
    Impl& impl = *fImpl;
    // A separation made for another target cannot be reused, and neither can the tiles cut from
    // it.
    if (impl.separation && !impl.Matches(target)) {
        impl.separation.reset();
        impl.ClearTiles();
    }
    const int64_t w = ReducedSize(impl.source->GetWidth(), factor);
    const int64_t h = ReducedSize(impl.source->GetHeight(), factor);
    // NaN and infinities become 0, which keeps the casts to integers below defined.
    const auto clamp01 = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    const double fx0 = clamp01(rectangle.x0), fy0 = clamp01(rectangle.y0);
    const double fx1 = clamp01(rectangle.x1), fy1 = clamp01(rectangle.y1);
    // One pixel of margin is added on each side before snapping to the grid. At a width of 1000,
    // the fractions 0.3 to 0.5 become 299 to 501 and then 256 to 512.
    int64_t x0 = FloorTo(static_cast<int64_t>(std::floor(fx0 * w - 1)), kTileStep);
    int64_t y0 = FloorTo(static_cast<int64_t>(std::floor(fy0 * h - 1)), kTileStep);
    int64_t x1 = CeilTo(static_cast<int64_t>(std::ceil(fx1 * w + 1)), kTileStep);
    int64_t y1 = CeilTo(static_cast<int64_t>(std::ceil(fy1 * h + 1)), kTileStep);
    // Snapping can pass the picture's edge, so at a width of 1000 an end of 1024 comes back to
    // 1000.
    x0 = std::clamp<int64_t>(x0, 0, w);
    y0 = std::clamp<int64_t>(y0, 0, h);
    x1 = std::clamp<int64_t>(x1, 0, w);
    y1 = std::clamp<int64_t>(y1, 0, h);
    // Ends given in reverse order leave nothing, so one column is taken: 768 and 256 become 768 to
    // 769.
    if (x1 <= x0) {
        x0 = std::min(x0, w - 1);
        x1 = x0 + 1;
    }
    if (y1 <= y0) {
        y0 = std::min(y0, h - 1);
        y1 = y0 + 1;
    }
    PictureRect rect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                     static_cast<int32_t>(y1)};
    std::vector<std::shared_ptr<PictureBuffer>>& list = impl.tiles[level];
    for (const auto& tile : list)
        if (tile->GetRectangle().Contains(rect)) {
            // Renews the time of last use, so the cache evicts tiles that are not asked for first.
            tile->Touch();
            return tile;
        }
    std::vector<std::shared_ptr<PictureBuffer>> collected;
    // With merge false the new tile swallows the tiles it meets and grows to their union; with
    // merge true it keeps its size, and only tiles lying wholly inside it are removed.
    if (!merge) {
        // Growing can bring the rectangle up to tiles already passed over, so the pass repeats
        // until one adds nothing: 0 to 256 grows over a tile at 256 to 512 and only then meets one
        // that starts at 512.
        for (bool grown = true; grown;) {
            grown = false;
            for (auto it = list.begin(); it != list.end();) {
                if (Meets((*it)->GetRectangle(), rect)) {
                    rect = Union(rect, (*it)->GetRectangle());
                    collected.push_back(*it);
                    it = list.erase(it);
                    grown = true;
                } else {
                    ++it;
                }
            }
        }
    } else {
        for (auto it = list.begin(); it != list.end();) {
            // A tile that sticks out stays in the list but still lends its pixels. The reference
            // in collected keeps a removed tile alive until its pixels are copied.
            if (Meets((*it)->GetRectangle(), rect))
                collected.push_back(*it);
            if (rect.Contains((*it)->GetRectangle()))
                it = list.erase(it);
            else
                ++it;
        }
    }
    // Above nine tenths of the level the whole level is made instead: at 1000 by 1000, from 900001
    // pixels on. Such a tile contains the others, so they are collected once each as sources and
    // the list is emptied.
    if (Area(rect) * 10 > w * h * 9) {
        rect = PictureRect{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
        for (const auto& tile : list)
            if (std::find(collected.begin(), collected.end(), tile) == collected.end())
                collected.push_back(tile);
        list.clear();
    }
    // Allocating can evict tiles and so call BufferEvicted, which changes these lists; no iterator
    // into them may be held across this call. Collected tiles that are evicted here stay readable
    // through their references.
    std::shared_ptr<PictureBuffer> tile = PictureBufferCache::Instance().Allocate(this, rect, GetChannelCount());
    if (!impl.separation)
        impl.MakeSeparation(*tile, factor, target);
    else
        impl.FillFromSeparation(*tile, factor, collected);
    // Added only when filled, so an exception above leaves no unfinished tile to be found by a
    // later request.
    impl.tiles[level].push_back(tile);
    return tile;
}

void PictureData::MakeIndependent() {
    // Only a source of kind 0 is replaced by a clone; the others stay as they are.
    if (fImpl->source->GetSourceKind() != 0)
        return;
    try {
        // The clone is complete before anything of the picture changes. If making it fails, the
        // picture turns into the placeholder and the caller still gets the exception.
        std::shared_ptr<PictureSource> clone = std::make_shared<ClonedPictureSource>(*fImpl->source);
        fImpl->source = clone;
        fImpl->ClearTiles();
        fImpl->separation.reset();
        fImpl->linked = PictureLinkedObject();
    } catch (...) {
        ReplaceByPlaceholder();
        throw;
    }
}

// Called by the cache during a purge, with a tile it keeps alive until this returns. The tile is
// found by address; one that has already left the lists, as while GetTile replaces it, is simply
// not found.
void PictureData::BufferEvicted(PictureBuffer& buffer) {
    try {
        for (auto& list : fImpl->tiles) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const std::shared_ptr<PictureBuffer>& t) { return t.get() == &buffer; });
            if (it != list.end()) {
                list.erase(it);
                return;
            }
        }
    } catch (...) {
        ReplaceByPlaceholder();
        throw;
    }
}

void PictureData::ReplaceByPlaceholder() {
    const int32_t width = std::max(fImpl->source->GetWidth(), 0);
    const int32_t height = std::max(fImpl->source->GetHeight(), 0);
    int32_t channels = 1;
    try {
        // Counting the channels can throw when no default CMYK profile exists; then the source's
        // own count has to do.
        channels = std::max(GetChannelCount(), 1);
    } catch (...) {
        channels = std::max(fImpl->source->GetChannelCount(), 1);
    }
    auto placeholder = std::make_shared<RawPictureSource>(width, height, 8, 0, channels,
                                                          InvalidPictureGetter(width, height, channels));
    fImpl->source = placeholder;
    fImpl->ClearTiles();
    // The placeholder is its own separation too, so questions about channels go to it directly and
    // need no profile.
    fImpl->separation = placeholder;
}

KvelColor::ChannelList MakeChannelList(std::shared_ptr<PictureData> picture) {
    KvelColor::ChannelList list;
    // Separations that get no channel below keep -1.
    list.SetAllValue(-1);
    if (!picture)
        return list;
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    // Ignores a separation the manager does not know, so an ink with an unknown name is left out
    // of the list.
    const auto set = [&](KvelColor::SeparationManager::const_iterator found, int32_t channel) {
        if (found != manager.end() && found->second)
            list.FindOrAdd(*found->second)->value = channel;
    };
    switch (picture->GetColorSpace()) {
    case kPictureInks:
        for (int32_t i = 0; i < picture->GetColorChannelCount(); ++i)
            set(manager.Find(picture->GetChannelName(i)), i);
        break;
    // The single channel goes to index 3, the place the fourth CMYK channel takes below.
    case kPictureGray: set(manager.FindByIndex(3), 0); break;
    case kPictureCmyk:
    case kPictureRgb:
    case kPictureHsb:
    case kPictureLab:
        // RGB, HSB and Lab pictures are served as CMYK, so they get the same four channels as a
        // CMYK picture.
        for (int32_t i = 0; i < 4; ++i)
            set(manager.FindByIndex(i), i);
        break;
    default: break;
    }
    picture.reset();
    return list;
}

}  // namespace KvelImg
