/*
 * Walks a rectangle of samples line by line and composites the objects that reach each line into
 * one scan line. The constructor builds the settings, points the render target at its buffers and
 * sorts the pending objects by top edge. Advance then steps one line down, activates and retires
 * objects, and hands their clipped crossings to the sweep as spans. PaintLine renders what the
 * sweep found, so it has to follow an Advance that returned true. Both work on the same target,
 * whose y is the centre of the current line.
 */
#include "ScanConverterImpl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "OpaqueGroups.h"
#include "PaintGetter.h"
#include "Separation.h"
#include "Thresholds.h"

namespace KvelSc {

Collector::~Collector() = default;

DeviceRectangle ToSamples(const ConverterGeometry& geometry, const DeviceRectangle& r) {
    if (!geometry.AntiAliased()) return r;
    // The extra sample closes the far edge: pixels 0 to 10 become samples 0 to 21, the same 21
    // that SampleLength gives for a length of 10.
    return {2 * r.x0, 2 * r.y0, 2 * r.x1 + 1, 2 * r.y1 + 1};
}

int32_t SampleLength(const ConverterGeometry& geometry, int32_t n) { return geometry.AntiAliased() ? 2 * n + 1 : n; }

int32_t RoundCrossing(double x, int32_t lo, int32_t hi) {
    // The tests are negated so that a NaN gives lo, and they come before the cast so that a huge
    // coordinate never reaches the integer conversion, where the result would be undefined.
    if (!(x > lo)) return lo;
    if (!(x < hi)) return hi;
    return static_cast<int32_t>(std::round(x));
}

struct ScanConverterImpl::Impl : ResourceManager {
    ScanConverterImpl* owner;
    ConverterSettings settings;
    std::shared_ptr<ObjectInfoContainer> keep;
    // A plain pointer into keep, which holds the container alive; null when no container was
    // given.
    ObjectInfoContainer* pending;
    std::vector<std::shared_ptr<ObjectInfo>> active;
    CrossingList crossingScratch;
    boost::shared_ptr<ScanLineAllocator> scanLine;
    std::vector<float> sourceColour;
    std::vector<float> sourceAlpha;
    std::vector<float> sourceShape;
    SpanSweep sweep;
    RunMap runMap;
    RenderTarget target;
    std::vector<PixelRun> baseRuns;

    Impl(ScanConverterImpl* o, const HighlightOptions& highlight, const std::shared_ptr<ObjectInfoContainer>& c,
         const boost::shared_ptr<ScanLineAllocator>& line)
        : owner(o),
          keep(c),
          pending(c.get()),
          scanLine(line),
          sweep(highlight, c && c->knockout != 0),
          runMap(line->width) {}
};

namespace {

void BuildSettings(ConverterSettings& s, const ConverterGeometry& geometry, const DeviceRectangle& r,
                   const Options& options, const ObjectInfoContainer* container) {
    s.geometry = geometry;
    s.left = r.x0;
    s.top = r.y0;
    s.right = r.x1;
    s.bottom = r.y1;
    s.width = r.x1 - r.x0;
    s.height = r.y1 - r.y0;
    s.options = options;
    s.colourants = options.colourants;
    s.colourantCount = static_cast<int32_t>(s.colourants.size());
    const int32_t v = ValuesPerPixel(s);
    s.processIndex.clear();
    if (options.rgbMode) {
        s.processIndex = {0, 1, 2, 3};
    } else {
        for (const auto& c : s.colourants) {
            if (!c.separation)
                throw std::runtime_error("<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
            const int32_t index = c.separation->GetIndex();
            // A process colourant keeps its index 0 to 3 and everything else gets -1, so process
            // index 2 followed by a spot colourant gives {2, -1}.
            s.processIndex.push_back(c.separation->IsProcess() && index >= 0 && index < 4 ? index : -1);
        }
        // Pads with -1, or cuts, so that there is exactly one entry for each value of a pixel.
        s.processIndex.resize(static_cast<size_t>(v), -1);
    }
    s.colourantIndex.clear();
    for (int32_t i = 0; i < s.colourantCount; ++i) s.colourantIndex.push_back(i);
    s.flags = 0;
    if (container != nullptr && container->isolated) s.flags |= ConverterSettings::kIsolated;
    if (container != nullptr && container->knockout) s.flags |= ConverterSettings::kKnockout;
}

}  // namespace

ScanConverterImpl::ScanConverterImpl(const ConverterGeometry& geometry, const DeviceRectangle& rectangle,
                                     const Options& options, const HighlightOptions& highlight,
                                     const std::shared_ptr<ObjectInfoContainer>& container,
                                     const boost::shared_ptr<ScanLineAllocator>& scanLine)
    : fImpl(new Impl(this, highlight, container, scanLine)) {
    Impl& m = *fImpl;
    BuildSettings(m.settings, geometry, rectangle, options, container.get());
    // Highlights read the spans' states, which the members of a group and
    // the group itself show differently: keep the groups where they are on.
    if (highlight.overprints || highlight.transparencies || highlight.traps)
        m.settings.options.paintsOpaqueGroupsInOrder = false;
    const size_t width = static_cast<size_t>(std::max(scanLine->width, 0));
    m.sourceColour.assign(static_cast<size_t>(RoundUp4(static_cast<int64_t>(width) * scanLine->components)), 0.0f);
    m.sourceAlpha.assign(static_cast<size_t>(RoundUp4(static_cast<int64_t>(width))), 0.0f);
    m.sourceShape.assign(m.sourceAlpha.size(), 1.0f);
    // The target only borrows the pointers set here, so the source buffers must not be resized
    // afterwards.
    m.target.settings = &m.settings;
    m.target.components = ColorantCount(m.settings);
    m.target.stride = scanLine->components;
    m.target.line = scanLine.get();
    m.target.backdrop = scanLine->below.get();
    m.target.sourceColour = m.sourceColour.data();
    m.target.sourceAlpha = m.sourceAlpha.data();
    m.target.sourceShape = m.sourceShape.data();
    m.target.left = m.settings.left;
    // Half a line above the first centre, because Advance adds 1 before it uses y: a top of 0
    // gives -0.5 here and 0.5 for the first line.
    m.target.y = m.settings.top - 0.5;
    if (m.pending != nullptr) {
        if (m.settings.options.paintsOpaqueGroupsInOrder) PaintOpaqueGroupsInOrder(*m.pending, m.settings);
        auto& children = m.pending->children;
        // The sort below loses the painting order and does not keep ties in sequence, so each
        // object's place is stored first.
        for (size_t i = 0; i < children.size(); ++i) children[i]->paintOrder = static_cast<int32_t>(i);
        // The object that reaches the lines first stands at the back.
        std::sort(children.begin(), children.end(),
                  [](const std::shared_ptr<ObjectInfo>& a, const std::shared_ptr<ObjectInfo>& b) {
                      return a->boundingBox.y0 > b->boundingBox.y0;
                  });
    }
}

// Defaulted here because the unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
ScanConverterImpl::~ScanConverterImpl() = default;

bool ScanConverterImpl::Advance() {
    Impl& m = *fImpl;
    const double y = m.target.y + 1.0;
    // With top 0 and bottom 2 the lines are 0.5 and 1.5; the third call computes 2.5 and returns
    // before y is stored, so further calls give the same answer.
    if (!(y < m.settings.bottom)) return false;
    m.target.y = y;
    // Retire objects whose edges are used up or whose clip has emptied.
    auto finished = [](const std::shared_ptr<ObjectInfo>& info) {
        return info->coverage.EdgeCount() == 0 || (HasClipping(info->clip) && IsEmpty(*info->clip));
    };
    m.active.erase(std::remove_if(m.active.begin(), m.active.end(), finished), m.active.end());
    if (m.pending != nullptr) {
        auto& children = m.pending->children;
        // The back holds the smallest top edge, so the loop can stop at the first object that does
        // not start above this line's centre.
        while (!children.empty() && children.back()->boundingBox.y0 < y) {
            std::shared_ptr<ObjectInfo> info = std::move(children.back());
            children.pop_back();
            // A box that ends at or above this centre is dropped without being activated: one from
            // 0.6 to 1.4 misses the line at 0.5 and is already over at 1.5.
            if (info->boundingBox.y1 > y) {
                info->Activate(*this);
                m.active.push_back(std::move(info));
            }
        }
    }
    m.sweep.ResetLine();
    const int32_t width = m.scanLine->width;
    for (const auto& info : m.active) {
        const CrossingList* crossings = &info->coverage.CrossingsAt(y);
        if (HasClipping(info->clip)) {
            info->clip->ComputeLine(y);
            // The scratch list is reused by each clipped object, so the spans have to be added
            // before the next one overwrites it.
            IntersectCrossings(m.crossingScratch, *crossings, info->clip->Result());
            crossings = &m.crossingScratch;
        }
        // Crossings are taken in pairs, start and end of a covered stretch; an unpaired last one
        // is ignored.
        for (size_t i = 0; i + 1 < crossings->size(); i += 2) {
            // Positions become relative to the left edge and may lie at most one sample outside
            // the line. With left 10 and width 100, a crossing at 5.2 becomes -1 and one at 12.5
            // becomes 3. Both ends can round to the same sample, which gives a length of 0.
            const int32_t x = RoundCrossing((*crossings)[i].x - m.settings.left, -1, width + 1);
            const int32_t end = RoundCrossing((*crossings)[i + 1].x - m.settings.left, -1, width + 1);
            info->AddLineSpan(m.settings, m.sweep, y, {x, end - x});
        }
    }
    m.sweep.Sweep({0, width});
    return true;
}

void ScanConverterImpl::PaintLine() {
    Impl& m = *fImpl;
    m.baseRuns.clear();
    for (const Run& r : m.sweep.BaseRuns()) m.baseRuns.push_back({r.x, r.width});
    // The background has to be in place, and the line's alpha and shape cleared, before the first
    // object composites over them.
    m.scanLine->BeginLine(m.baseRuns);
    for (const auto& entry : m.sweep.GetEntries())
        if (!entry.second.empty()) entry.first.objectInfo->Render(m.target, entry, m.runMap);
}

const ConverterSettings& ScanConverterImpl::Settings() const { return fImpl->settings; }
ScanLineAllocator& ScanConverterImpl::Line() { return *fImpl->scanLine; }
const boost::shared_ptr<ScanLineAllocator>& ScanConverterImpl::SharedLine() const { return fImpl->scanLine; }
RunMap& ScanConverterImpl::GetRunMap() { return fImpl->runMap; }
SpanSweep& ScanConverterImpl::Sweep() { return fImpl->sweep; }
double ScanConverterImpl::CurrentY() const { return fImpl->target.y; }
size_t ScanConverterImpl::ActiveCount() const { return fImpl->active.size(); }

}  // namespace KvelSc
