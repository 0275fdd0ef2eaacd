/*
 * Renders the content of a soft or stencil mask with a nested converter and turns each line into
 * mask values. CreateMaskCollector gathers the content first, guarded by IsMaskRefused, with which
 * it shares a static stack of open sources and a static count. MakeSoftMaskGetter then sets up the
 * nested converter over the object's box, together with the scan line it paints into. PrepareLine
 * advances that converter to the wanted line, paints it and lets Resolve replace the alpha row by
 * mask values. MaskValues and Line read that row, so they are valid after PrepareLine and until
 * its next call.
 */
#include "SoftMaskGetter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "Backdrop.h"
#include "ContentClasses.h"
#include "PaintGetter.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "RunMap.h"
#include "ScanLine.h"
#include "Separation.h"
#include "Thresholds.h"
#include "Transparency.h"

namespace KvelSc {

namespace {

std::shared_ptr<const KvelColor::Separation> SharedMaskSeparation(const KvelColor::Separation* separation) {
    if (separation == nullptr) return nullptr;
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    const auto found = manager.Find(separation->GetName());
    // The address is compared as well as the name, because a separation of the same name may be a
    // different object. On a match the caller shares ownership with the registry.
    if (found != manager.end() && found->second.get() == separation) return found->second;
    // A separation outside the registry: held, not owned.
    return std::shared_ptr<const KvelColor::Separation>(std::shared_ptr<const KvelColor::Separation>(), separation);
}

const KvelColor::Separation* ProcessBlackSeparation() {
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    const auto black = manager.FindByIndex(3);
    return black != manager.end() ? black->second.get() : nullptr;
}

bool IsProcessBlack(const KvelColor::Separation& s) { return s.IsProcess() && s.GetIndex() == 3; }

double MaskEdgeTowardZero(double v) { return v >= 0 ? std::floor(v) : std::ceil(v); }

int32_t MaskCoordinate(double v) {
    // Converting a double outside the int32 range is undefined, so both ends are clamped before
    // the cast. NaN fails this first test and becomes the minimum.
    if (!(v > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// The mask sources whose content is being collected, innermost last.
std::vector<const void*>& SourcesInCollection() {
    static std::vector<const void*> sources;
    return sources;
}

const void* MaskSourceOf(const KvelBlend::Transparency& t) {
    if (auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(&t)) return soft->GetMaskSource().get();
    return nullptr;
}

// Mask contents collected since the outermost mask's collection began.
int32_t& MasksInCollection() {
    static int32_t count = 0;
    return count;
}

// Keeps a source on the stack for the length of one collection and removes it even when the visit
// throws. Scopes nest, so pop_back takes off the scope's own source; a copy would pop a second
// time, hence no copying.
struct SourceScope {
    explicit SourceScope(const void* source) { SourcesInCollection().push_back(source); }
    ~SourceScope() { SourcesInCollection().pop_back(); }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;
};

// What each pixel of the rendered mask line turns into.
enum class MaskSource { kLuminosity, kAlpha };

}  // namespace

Options MakeOptions(const KvelColor::SeparationSet& list, bool rgbMode) {
    Options options(rgbMode);
    for (const auto& entry : list) options.colourants.push_back({0.0f, SharedMaskSeparation(entry.separation)});
    options.sparse = list.IsSparse();
    options.all = list.IsAll();
    return options;
}

namespace {

// Each product is narrowed to float before it is added, so regrouping the terms can change the
// last bits. For 0.5, 0.5, 0.5, 0.2 the sum is 0.15 + 0.295 + 0.055 + 0.2 = 0.7, which gives a
// darkness of 0.7 and a luminosity of 0.3.
float MaskWeightedSum(const float* c) {
    const float r = static_cast<float>(0.3 * c[0]);
    const float g = static_cast<float>(0.59 * c[1]);
    const float b = static_cast<float>(0.11 * c[2]);
    return ((r + g) + b) + c[3];
}

}  // namespace

float PixelLuminosity(const float* c) {
    if (c[3] > kOne) return 0.0f;
    const float s = MaskWeightedSum(c);
    return s > 1.0f ? 0.0f : 1.0f - s;
}

float PixelDarkness(const float* c) {
    if (c[3] > kOne) return 1.0f;
    const float s = MaskWeightedSum(c);
    return s > 1.0f ? 1.0f : s;
}

// The state behind one getter. colourRow and maskRow point into scanLine, which therefore has to
// live as long as they are read. maskRow has two meanings in turn: the content's alpha after
// painting, the finished mask values after Resolve.
struct SoftMaskGetter::Impl {
    ObjectInfo::Box boundingBox;
    DeviceRectangle maskRectangle;
    std::shared_ptr<Collector> contentCollector;
    uint8_t singleChannel = 0;
    Options options;
    uint8_t invert = 0;
    std::vector<float> backdropColour = std::vector<float>(4, 0.0f);
    boost::shared_ptr<ConstBackdrop> backdrop;
    boost::shared_ptr<ScanLineAllocator> scanLine;
    std::unique_ptr<ScanConverterImpl> nested;
    float* colourRow = nullptr;
    float* maskRow = nullptr;
    int32_t offset = 0;
    int32_t colourantCount = 0;
    MaskSource source = MaskSource::kLuminosity;
    int32_t rendered = 0;
    // The masked object lies in a knockout group.
    bool inKnockout = false;

    // The result for one pixel depends on the polarity of invert, which is 1 for a soft mask that
    // is not inverted. An alpha of 0.25 then stays 0.25, and a single channel of 0.25 becomes
    // 0.75. With invert at 0 the two results are 0.75 and 0.25.
    float Value(const float* pixel, float alpha) const {
        if (source == MaskSource::kAlpha) return invert ? alpha : 1.0f - alpha;
        if (singleChannel) return invert ? 1.0f - pixel[0] : pixel[0];
        return invert ? PixelLuminosity(pixel) : PixelDarkness(pixel);
    }
    // Where the content leaves the backdrop alone.
    float BackgroundValue() const { return Value(backdropColour.data(), 0.0f); }

    void FillStretch(int32_t kind, int32_t a, int32_t b) {
        if (b <= a) return;
        if (kind == 2) {
            // The alpha is read from the same element that receives the mask value, so a stretch
            // can be converted just once per painted line.
            for (int32_t x = a; x < b; ++x) maskRow[x] = Value(colourRow + static_cast<size_t>(x) * 4, maskRow[x]);
            return;
        }
        // A uniform stretch takes its value from its first pixel, read before the fill overwrites
        // it. Kind 0 reads neither row and uses the backdrop.
        const float v = kind == 1 ? Value(colourRow + static_cast<size_t>(a) * 4, maskRow[a]) : BackgroundValue();
        std::fill(maskRow + a, maskRow + b, v);
    }

    // Walks the runs of the painted line and converts them in stretches as wide as possible. The
    // last map entry marks the end of the line rather than a run, so fewer than two entries leave
    // nothing to convert.
    void Resolve() {
        const RunMap::Map& runs = nested->GetRunMap().Runs();
        if (runs.size() < 2) return;
        const auto closing = std::prev(runs.end());
        int32_t kind = -1, a = 0, b = 0;
        for (auto it = runs.begin(); it != closing; ++it) {
            const int32_t f = it->first, g = std::next(it)->first;
            const int32_t k = ClassifyRun(it->second);
            // Short uniform runs between per-pixel ones join them.
            if (kind == 2 && (k == 2 || (k != 0 && g - f < 5))) {
                b = g;
                continue;
            }
            if (kind >= 0) FillStretch(kind, a, b);
            kind = k, a = f, b = g;
        }
        if (kind >= 0) FillStretch(kind, a, b);
    }
};

SoftMaskGetter::SoftMaskGetter(std::unique_ptr<Impl> impl) : fImpl(std::move(impl)) {}

SoftMaskGetter::~SoftMaskGetter() = default;

void SoftMaskGetter::PrepareLine(double y) {
    Impl& m = *fImpl;
    // The nested converter moves forward, so lines have to be asked for in ascending y. A line at
    // or before the current one leaves the row as it is.
    if (!m.nested || !(m.nested->CurrentY() < y)) return;
    while (m.nested->CurrentY() < y) {
        // The run map is emptied before each step so that it does not carry runs of an earlier
        // line. Lines passed over on the way are advanced but not painted.
        m.nested->GetRunMap().ResetRunMap();
        if (!m.nested->Advance()) {
            // Past the mask's last line nothing of its content shows.
            std::fill(m.maskRow, m.maskRow + m.maskRectangle.Width(), m.BackgroundValue());
            return;
        }
    }
    m.nested->PaintLine();
    // An alpha mask does not read colours, so it needs no blending. Resolve has to come last
    // because it replaces the alpha row.
    if (m.source == MaskSource::kLuminosity) m.scanLine->BlendWithBackdrop();
    m.Resolve();
    ++m.rendered;
}

// The column counts in the masked object's line and has to lie inside the mask. With an offset of
// 40, column 43 reads element 3, and the following columns follow in memory.
const float* SoftMaskGetter::MaskValues(int32_t x) const { return fImpl->maskRow + (x - fImpl->offset); }

MaskLine SoftMaskGetter::Line() const {
    if (!fImpl->nested) return {};
    return {&fImpl->nested->GetRunMap(), fImpl->offset, fImpl->maskRow, fImpl->inKnockout};
}

int32_t SoftMaskGetter::RenderedLines() const { return fImpl->rendered; }

bool IsMaskRefused(const KvelBlend::Transparency* t, int32_t depth) {
    if (t == nullptr || t->GetKind() == KvelBlend::Transparency::Plain) return false;
    if (depth >= kMaxMaskDepth) return true;
    const void* source = MaskSourceOf(*t);
    const std::vector<const void*>& active = SourcesInCollection();
    // The count is tested just while a mask is being collected. It is reset when an outermost mask
    // starts, so a count left by an earlier one must not refuse the next.
    if (!active.empty() && MasksInCollection() >= kMaxMasksPerCollection) return true;
    return source != nullptr && std::find(active.begin(), active.end(), source) != active.end();
}

std::shared_ptr<Collector> CreateMaskCollector(const ConverterGeometry& geometry, const DeviceRectangle& rectangle,
                                               const std::shared_ptr<const KvelBlend::Transparency>& t,
                                               int32_t depth) {
    if (!t) return nullptr;
    switch (t->GetKind()) {
        case KvelBlend::Transparency::Plain:
            return nullptr;
        case KvelBlend::Transparency::Stencil: {
            auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(t.get());
            if (stencil == nullptr) return nullptr;
            return std::make_shared<StencilMaskObjectCollector>(geometry, rectangle, *stencil);
        }
        default:
            break;
    }
    // From here on a collector is returned even when there is no mask source. Its content is then
    // empty and the mask takes the backdrop's value throughout.
    auto collector = std::make_shared<ObjectCollector>(geometry, ObjectCollector::InSamples(), rectangle);
    collector->Impl().SetDepth(depth + 1);
    auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(t.get());
    if (soft != nullptr && soft->GetMaskSource()) {
        // An empty stack means that this is the outermost mask, so counting starts again. The mask
        // counts itself before its content is visited, and nested masks add to the same total.
        if (SourcesInCollection().empty()) MasksInCollection() = 0;
        ++MasksInCollection();
        // The source has to be on the stack before Accept runs, since objects met during the visit
        // are checked against it to stop a mask from containing itself.
        SourceScope scope(soft->GetMaskSource().get());
        BlendableObjectCollectorVisitor visitor(collector->Impl());
        soft->GetMaskSource()->Accept(visitor);
    }
    return collector;
}

std::shared_ptr<SoftMaskGetter> MakeSoftMaskGetter(ScanConverterImpl& converter, const ObjectInfo& info,
                                                   const KvelBlend::Transparency* t,
                                                   const std::shared_ptr<Collector>& content) {
    if (t == nullptr || t->GetKind() == KvelBlend::Transparency::Plain) return nullptr;
    const ConverterSettings& settings = converter.Settings();
    auto m = std::make_unique<SoftMaskGetter::Impl>();
    m->boundingBox = info.boundingBox;
    const ObjectInfo::Box& box = info.boundingBox;
    // The low edges drop their fraction and the high edges round up, so a box from 2.3 to 7.1
    // covers columns 2 to 8.
    m->maskRectangle = {MaskCoordinate(MaskEdgeTowardZero(box.x0)), MaskCoordinate(MaskEdgeTowardZero(box.y0)),
                        MaskCoordinate(std::ceil(box.x1)), MaskCoordinate(std::ceil(box.y1))};
    // An inverted box collapses to an empty rectangle, which keeps the width passed to the
    // backdrop below from being negative.
    if (m->maskRectangle.x1 < m->maskRectangle.x0) m->maskRectangle.x1 = m->maskRectangle.x0;
    if (m->maskRectangle.y1 < m->maskRectangle.y0) m->maskRectangle.y1 = m->maskRectangle.y0;
    m->contentCollector = content;
    m->inKnockout = settings.IsKnockout();
    if (t->GetKind() == KvelBlend::Transparency::Stencil) {
        auto* stencil = dynamic_cast<const KvelBlend::StencilMask*>(t);
        m->singleChannel = 1;
        m->options = Options(false);
        const KvelColor::Separation* black = ProcessBlackSeparation();
        m->options.colourants.push_back({0.0f, SharedMaskSeparation(black)});
        m->invert = stencil != nullptr && stencil->IsInverted() ? 1 : 0;
        // The backdrop is chosen so that places without content give a mask value of 0 in both
        // cases: 0 read directly, or 1 read as 1 - 1.
        m->backdropColour.assign(4, m->invert ? 1.0f : 0.0f);
    } else {
        auto* soft = dynamic_cast<const KvelBlend::SoftMask*>(t);
        KvelColor::SeparationSet list;
        if (soft != nullptr && soft->GetMaskSource()) list = soft->GetMaskSource()->GetColorList();
        // Content in process black alone is rendered in one channel and its ink value is used
        // directly. Any other list, an empty one included, is rendered in RGB mode and weighed
        // from four values.
        m->singleChannel = list.size() == 1 && IsProcessBlack(list.GetEntries().front().GetSeparation()) ? 1 : 0;
        m->options = MakeOptions(list, !m->singleChannel);
        // Without a transfer function the content's luminosity is the mask;
        // any other function is taken as the inversion.
        m->invert = soft != nullptr && soft->IsInverted() ? 0 : 1;
        // The mask's alpha row is the mask itself for an alpha mask.
        if (soft != nullptr && soft->IsAlpha()) m->source = MaskSource::kAlpha;
        KvelColor::TintList backdrop;
        if (soft != nullptr) backdrop = soft->GetBackdrop();
        if (m->singleChannel) {
            const KvelColor::Separation* black = ProcessBlackSeparation();
            float tint = 0.0f;
            // Inks other than process black are ignored, and the last matching entry wins. Without
            // one the tint stays 0.
            for (const auto& entry : backdrop)
                if (&entry.GetSeparation() == black || IsProcessBlack(entry.GetSeparation())) tint = entry.value;
            m->backdropColour = {tint, 0.0f, 0.0f, 0.0f};
        } else {
            MixToProcess(backdrop, m->backdropColour.data());
        }
    }
    m->colourantCount = m->options.rgbMode ? 4 : static_cast<int32_t>(m->options.colourants.size());
    const int32_t width = m->maskRectangle.Width();
    m->backdrop.reset(new ConstBackdrop(width, 4, m->backdropColour));
    // The nested converter gets this same scan line, so what it paints appears in the rows the
    // getter reads.
    m->scanLine.reset(new ScanLineAllocator(m->backdrop));
    std::shared_ptr<ObjectInfoContainer> container;
    if (content) container = content->RootContainer();
    // Without content an empty isolated container serves as the root, so the nested converter can
    // still run and yields the backdrop.
    if (!container) {
        container = std::make_shared<ObjectInfoContainer>();
        container->isolated = 1;
    }
    m->nested.reset(new ScanConverterImpl(settings.geometry, m->maskRectangle, m->options, HighlightOptions(), container,
                                          m->scanLine));
    m->colourRow = m->scanLine->lineColour;
    m->maskRow = m->scanLine->lineAlpha;
    // The offset is where the mask's first column lies in the outer line: a mask starting at 120
    // with the outer left edge at 100 gives 20.
    m->offset = MaskCoordinate(std::round(static_cast<double>(m->maskRectangle.x0) - settings.left));
    return std::make_shared<SoftMaskGetter>(std::move(m));
}

StencilMaskObjectCollector::StencilMaskObjectCollector(const ConverterGeometry& geometry,
                                                       const DeviceRectangle& rectangle,
                                                       const KvelBlend::StencilMask& stencil)
    : ObjectCollector(geometry, InSamples(), rectangle) {
    // Without a picture the stencil shows nothing: its content is empty.
    if (!stencil.GetMaskSource()) return;
    const KvelBlend::StencilMask::Transformation& t = stencil.GetTransformation();
    KvelObj::PathBuilder builder;
    // The corners go round the square, so the outline does not cross itself. With a = 200, d =
    // 100, tx = 50, ty = 20 and b = c = 0, the corner (1, 1) lands at (250, 120).
    const double corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        const double u = corners[i][0], v = corners[i][1];
        const KvelObj::Point p = KvelObj::PointFromDoubles(t.a * u + t.c * v + t.tx, t.b * u + t.d * v + t.ty);
        if (i == 0)
            builder.MoveTo(p);
        else
            builder.LineTo(p);
    }
    KvelDB::Path* outline = builder.Close();
    if (outline == nullptr) return;
    auto* compound = new KvelObj::Compound;
    compound->Append(KvelObj::AsOutline(outline));
    // The path is held by a member, so it lives as long as the collector that gathered it.
    fPath.reset(new KvelDoc::Path);
    fPath->AddSourceGeometry(compound);
    // Pictures paint through the picture getter of the paint getter factory.
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(stencil.GetMaskSource());
    factory.GetTransformation() = t;
    // Black comes from the same lookup that MakeSoftMaskGetter uses for the stencil's only
    // colourant. The two have to agree, or the picture would paint an ink the mask converter does
    // not list.
    if (const KvelColor::Separation* black = ProcessBlackSeparation())
        factory.GetChannelMapping().FindOrAdd(*black)->value = KvelPaint::PictureChannel{0, false};
    fPath->SetFillPaint(factory.CreatePaint());
    Collect(*fPath);
}

// Defined here because the header only declares KvelDoc::Path, and deleting it through unique_ptr
// needs the complete type.
StencilMaskObjectCollector::~StencilMaskObjectCollector() = default;

}  // namespace KvelSc
