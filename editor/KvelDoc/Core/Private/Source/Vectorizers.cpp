/*
 * Turns the pixels of a picture that pass a test into outlines. Run traces row by row: FetchRow
 * takes a line from PictureStrips, asks the subclass's Matches about each pixel and reports the
 * columns where the answer changes, while finished contours arrive in EmitContour and gather in
 * one compound. Alpha tracing tests single channels and gives up on pictures with too many
 * regions; colour tracing collects what differs from a reference colour and remembers its last
 * answer. Lines are read downwards only, so a vectorizer serves one Run, followed by TakeResult.
 */
#include "Vectorizers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "ContentClasses.h"
#include "KvelDB.h"
#include "GBuffer.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "PictureSource.h"
#include "PictureSourceGInStream.h"

namespace KvelDoc {

namespace {

// Database rows and columns of an editor point (x, y): row 30,000,000 - y,
// column x + 10,000,000.
constexpr double kColumnOrigin = 10000000.0;
constexpr double kRowOrigin = 30000000.0;
// Bytes a strip holds at most (a line at least).
constexpr int64_t kStripBytes = int64_t(1) << 20;
// The region test waits until this many lines lie behind the first region.
constexpr int32_t kRegionLines = 10;
constexpr double kRegionsPerLine = 2.0;

// Halves round away from zero before the range is clamped: 127.5 gives 128, 260 gives 255 and -3
// gives 0.
int32_t RoundToByte(double v) {
    const double r = std::round(v);
    return static_cast<int32_t>(std::min(255.0, std::max(0.0, r)));
}

// Every pixel corner kept: outlines follow the pixel grid exactly.
class PlainTracing {
public:
    // The settings belong to the Vectorizer class and not to one tracer, so Run makes them anew
    // before each trace.
    PlainTracing() { KvelSetop::Vectorizer::SetSmoothing(0, 0, 1, 1); }
};

const std::shared_ptr<KvelImg::PictureSource>& SourceOf(const KvelPaint::PicturePaint& picture) {
    static const std::shared_ptr<KvelImg::PictureSource> none;
    return picture.GetPicture() ? picture.GetPicture()->GetSource() : none;
}

int32_t WidthOf(const std::shared_ptr<KvelImg::PictureSource>& source) {
    return source ? std::max(source->GetWidth(), 0) : 0;
}

}  // namespace

// Strips

struct PictureStrips::Impl {
    std::unique_ptr<KvelImg::PictureSourceGInStream> stream;
    std::vector<uint8_t> strip;
    int64_t lineBytes = 0;
    int32_t linesPerStrip = 1;
    int32_t first = 0;
    int32_t count = 0;
    bool failed = false;
};

PictureStrips::PictureStrips(std::shared_ptr<KvelImg::PictureSource> source) : fImpl(std::make_unique<Impl>()) {
    if (!source || source->IsUnreadable()) {
        fImpl->failed = true;
        return;
    }
    fWidth = std::max(source->GetWidth(), 0);
    fHeight = std::max(source->GetHeight(), 0);
    fBytesPerPixel = std::max(source->GetChannelCount(), 0);
    // Worked out in 64 bits, since width times channels may pass the 32-bit range; the test below
    // refuses such lines, as the stream's read size is a 32-bit number. A zero width or no
    // channels fail there as well.
    fImpl->lineBytes = int64_t(fWidth) * fBytesPerPixel;
    if (fImpl->lineBytes <= 0 || fImpl->lineBytes > std::numeric_limits<int32_t>::max()) {
        fImpl->failed = true;
        return;
    }
    // Lines of 3000 bytes give strips of 349 lines, while a line longer than the limit is read on
    // its own. Either way the size of a strip fits in 32 bits.
    fImpl->linesPerStrip = static_cast<int32_t>(std::max<int64_t>(1, kStripBytes / fImpl->lineBytes));
    try {
        fImpl->stream = std::make_unique<KvelImg::PictureSourceGInStream>(std::move(source));
    } catch (const std::exception&) {
        fImpl->failed = true;
    }
}

PictureStrips::~PictureStrips() = default;

bool PictureStrips::IsReadable() const { return !fImpl->failed; }

// The pointer is good until a call loads the next strip into the same buffer. A line of the
// present strip may be asked for again, one before it may not.
const uint8_t* PictureStrips::Line(int32_t y) {
    Impl& impl = *fImpl;
    if (impl.failed || y < 0 || y >= fHeight) return nullptr;
    if (y >= impl.first && y < impl.first + impl.count)
        return impl.strip.data() + size_t(y - impl.first) * size_t(impl.lineBytes);
    // Lines come in order; the stream stands at the strip's end.
    if (y != impl.first + impl.count) return nullptr;
    const int32_t lines = std::min(impl.linesPerStrip, fHeight - y);
    GBuffer bytes;
    int32_t got = -1;
    try {
        got = impl.stream->Read(bytes, static_cast<int32_t>(lines * impl.lineBytes));
    } catch (const std::exception&) {
        got = -1;
    }
    const int32_t whole = got > 0 ? static_cast<int32_t>(got / impl.lineBytes) : 0;
    // Fewer lines than asked for make a shorter strip; none at all, as after an exception, ends
    // the reading for good.
    if (whole == 0) {
        impl.failed = true;
        return nullptr;
    }
    impl.strip.assign(bytes.Data(), bytes.Data() + size_t(whole) * size_t(impl.lineBytes));
    impl.first = y;
    impl.count = whole;
    return impl.strip.data();
}

// The tracer over a picture

PictureVectorizer::PictureVectorizer(const std::shared_ptr<KvelImg::PictureSource>& source, bool limitRegions)
    // A line of alternating pixels has a boundary at every pixel, the width
    // after the last one, then the terminator: width + 2 values.
    : KvelSetop::Vectorizer(0, WidthOf(source) + 2), fStrips(source), fLimitRegions(limitRegions) {}

PictureVectorizer::~PictureVectorizer() = default;

// Writes the columns where matching starts and stops, in turn. In a line of 5 pixels with 1, 2 and
// 4 matching, that is 1, 3, 4, 5 and the terminator; the 5 closes the run that reaches the right
// edge. Once stopped, each further row answers -1.
int32_t PictureVectorizer::FetchRow(int32_t* runs) {
    if (fStopped) {
        ++fLine;
        return -1;
    }
    const uint8_t* line = fStrips.Line(fLine);
    if (line == nullptr) {
        fStopped = true;
        ++fLine;
        return -1;
    }
    const int32_t width = fStrips.GetWidth();
    const size_t step = size_t(fStrips.GetBytesPerPixel());
    bool inside = false;
    int32_t n = 0;
    for (int32_t x = 0; x < width; ++x) {
        const bool match = Matches(line + size_t(x) * step);
        if (match != inside) {
            runs[n++] = x;
            inside = match;
        }
    }
    if (inside) runs[n++] = width;
    runs[n] = KvelSetop::kRowEnd;
    ++fLine;
    return 0;
}

void PictureVectorizer::EmitContour(KvelDB::Path* path) {
    KvelObj::Outline* outline = KvelObj::AsOutline(path);
    // AsOutline may answer a different object, and only then is the path deleted; otherwise the
    // path is itself the outline that goes into the result.
    if (outline != path) KvelDB::objdel(path);
    if (!fResult) fResult = std::make_unique<KvelObj::Compound>();
    fResult->Append(outline);
    fRegionCount += 1;
    if (fStopped || !fLimitRegions) return;
    if (fFirstRegionLine < 0) fFirstRegionLine = fLine;
    const int32_t lines = fLine - fFirstRegionLine;
    // With 11 lines since the first region, 22 contours (2 per line) are accepted and 33 stop the
    // trace. Up to 10 lines nothing is judged, so a dense start alone does not end it.
    if (lines > kRegionLines && fRegionCount / lines > kRegionsPerLine) fStopped = true;
}

bool PictureVectorizer::Run() {
    const PlainTracing plain;
    if (!fStrips.IsReadable()) fStopped = true;
    // A readable picture without lines counts as success with an empty result, unlike an
    // unreadable one.
    if (fStopped || fStrips.GetHeight() == 0) return !fStopped;
    try {
        TraceRows(fStrips.GetHeight());
    } catch (int) {
        // The tracer ran out of boundary slots or memory: a picture this
        // fragmented is not worth outlining.
        fStopped = true;
    }
    // A trace cut short has only part of the contours, so none are handed out.
    if (fStopped) fResult.reset();
    return !fStopped;
}

// The caller owns the answer, which is never null: without contours, or on a second call, it is an
// empty compound.
KvelObj::Compound* PictureVectorizer::TakeResult() {
    if (!fResult) return new KvelObj::Compound();
    return fResult.release();
}

// Alpha

AlphaVectorizer::AlphaVectorizer(Document* holder, const KvelPaint::PicturePaint& picture, const ChannelTests* tests,
                                 SampleTest test)
    : PictureVectorizer(SourceOf(picture), true), fTests(tests), fTest(std::move(test)) {}

// One passing test is enough. Tests of channels the picture lacks are passed over, and an empty
// list matches no pixel. With invert set, a sample of 200 is tested as 55.
bool AlphaVectorizer::Matches(const uint8_t* pixel) const {
    const int32_t bytes = GetBytesPerPixel();
    for (const ChannelTest& t : *fTests) {
        if (t.channel < 0 || t.channel >= bytes) continue;
        const uint8_t v = pixel[t.channel];
        if (fTest(t.invert ? uint8_t(255 - v) : v)) return true;
    }
    return false;
}

KvelObj::Compound* VectorizeAlpha(Document* holder, const KvelPaint::PicturePaint& picture, const ChannelTests& tests,
                                  const SampleTest& test) {
    // Said at once, not only at the first pixel.
    if (test.empty()) throw boost::bad_function_call();
    // The vectorizer keeps the address of the tests, so it must not outlive them; here it ends
    // with the call.
    AlphaVectorizer vectorizer(holder, picture, &tests, test);
    // Null tells the caller that the trace was given up, an empty compound that nothing matched.
    if (!vectorizer.Run()) return nullptr;
    return vectorizer.TakeResult();
}

// Takes ownership of the compound, which passes on to the new path; the caller owns the path.
Path* MakePathFromAlphaCompound(const KvelPaint::PicturePaint& picture, KvelObj::Compound* compound) {
    std::unique_ptr<KvelObj::Compound> owned(compound);
    const std::shared_ptr<KvelImg::PictureSource>& source = SourceOf(picture);
    const double width = source ? std::max(source->GetWidth(), 1) : 1;
    const double height = source ? std::max(source->GetHeight(), 1) : 1;
    KvelObj::Transformation m(picture.GetTransformation().a, picture.GetTransformation().b,
                              picture.GetTransformation().c, picture.GetTransformation().d,
                              picture.GetTransformation().tx, picture.GetTransformation().ty);
    // Applied first to last: outline to pixels, pixels to the unit square,
    // the unit square onto the page.
    m *= KvelObj::Transformation(1.0 / width, 0, 0, -1.0 / height, 0, 1);
    // Turns editor points back into columns and rows. In a picture of 200 by 100, column 50 and
    // row 25 then land at (0.25, 0.75) in the unit square, because rows count downwards.
    m *= KvelObj::Transformation(1, 0, 0, -1, kColumnOrigin, kRowOrigin);
    auto* path = new Path(owned.release());
    path->SetTransformation(m, Transformable::kGeometryOnly);
    return path;
}

// Colour

ColorVectorizer::ColorVectorizer(Document* holder, const KvelPaint::PicturePaint& picture,
                                 const KvelColor::TintList& reference, double tolerance)
    : PictureVectorizer(SourceOf(picture), false) {
    // The tolerance is a fraction of full tint and becomes steps of a byte: 0.02 gives 5.
    fTolerance = static_cast<int32_t>(std::round(tolerance * 255.0));
    for (const auto& entry : picture.GetChannelMapping()) {
        // An entry without a separation is refused by the list itself.
        const KvelColor::Separation& separation = entry.GetSeparation();
        if (entry.value.channel < 0) continue;
        fChannels.push_back(Compared{entry.value.channel, RoundToByte(reference.GetValue(separation) * 255.0)});
    }
    fAlphaChannel = picture.GetMaskChannel();
    fAlphaInverted = picture.IsMaskInverted();
}

// A pixel matches when one channel, weighted by the mask, lies further from the reference than the
// tolerance. With reference 128, tolerance 5 and a mask of 153 (0.6), a sample of 200 counts as
// 120, is 8 off and matches; a difference of exactly 5 would not.
bool ColorVectorizer::Matches(const uint8_t* pixel) const {
    const int32_t bytes = GetBytesPerPixel();
    double alpha = 1.0;
    if (fAlphaChannel >= 0 && fAlphaChannel < bytes) {
        alpha = pixel[fAlphaChannel] / 255.0;
        if (fAlphaInverted) alpha = 1.0 - alpha;
    }
    for (const Compared& c : fChannels) {
        if (c.channel >= bytes) continue;
        if (std::fabs(double(c.reference) - alpha * pixel[c.channel]) > fTolerance) return true;
    }
    return false;
}

namespace {

// The last colour request and its answer. A picture paint compares equal to
// another over the same picture data even after that picture's source was
// replaced, so the source and the placement are matched too.
struct ColorRequest {
    std::shared_ptr<const KvelPaint::PicturePaint> picture;
    // Held weakly beside the plain address: once the source is gone the lock fails, so a new
    // source at the same address cannot pass for it.
    std::weak_ptr<KvelImg::PictureSource> source;
    const KvelImg::PictureSource* sourceAddress = nullptr;
    KvelObj::Transformation placement;
    KvelColor::TintList reference;
    bool firstFlag = false;
    bool secondFlag = false;
    float value = 0;
    double tolerance = 0;
    std::unique_ptr<KvelObj::Compound> result;

    bool Matches(const std::shared_ptr<const KvelPaint::PicturePaint>& p, const KvelColor::TintList& r, bool f1,
                 bool f2, float v, double t) const {
        if (!picture || !p || !result) return false;
        if (picture != p && !(*picture == *p)) return false;
        const std::shared_ptr<KvelImg::PictureSource>& current = SourceOf(*p);
        const std::shared_ptr<KvelImg::PictureSource> kept = source.lock();
        if (!kept || kept != current || current.get() != sourceAddress) return false;
        if (!(placement == p->GetTransformation())) return false;
        return r == reference && r.IsSparse() == reference.IsSparse() && r.IsAll() == reference.IsAll() &&
               f1 == firstFlag && f2 == secondFlag && v == value && t == tolerance;
    }
};

ColorRequest& LastColorRequest() {
    static ColorRequest request;
    return request;
}

}  // namespace

KvelObj::Compound* VectorizeColor(Document* holder, const std::shared_ptr<const KvelPaint::PicturePaint>& picture,
                                  const KvelColor::TintList& reference, bool firstFlag, bool secondFlag, float value,
                                  double tolerance) {
    if (!picture) return new KvelObj::Compound();
    ColorRequest& cached = LastColorRequest();
    // A hit answers a clone, so the caller can own and change it without touching the kept one.
    if (cached.Matches(picture, reference, firstFlag, secondFlag, value, tolerance)) return cached.result->Clone();
    std::unique_ptr<KvelObj::Compound> result;
    {
        ColorVectorizer vectorizer(holder, *picture, reference, tolerance);
        // The answer of Run is not needed: a trace given up leaves no result, and TakeResult then
        // makes an empty compound, so null is not answered here.
        vectorizer.Run();
        result.reset(vectorizer.TakeResult());
    }
    // Cloned before the record is touched, so that a throw here leaves the earlier request paired
    // with its own answer.
    std::unique_ptr<KvelObj::Compound> copy(result->Clone());
    cached.picture = picture;
    cached.source = SourceOf(*picture);
    cached.sourceAddress = SourceOf(*picture).get();
    cached.placement = picture->GetTransformation();
    cached.reference = reference;
    cached.firstFlag = firstFlag;
    cached.secondFlag = secondFlag;
    cached.value = value;
    cached.tolerance = tolerance;
    cached.result = std::move(copy);
    return result.release();
}

}  // namespace KvelDoc
