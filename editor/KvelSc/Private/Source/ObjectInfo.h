#pragma once
// The converter's record of one painted object or group: its box in sample
// space, transparency, clip and coverage edges. Derived infos build their
// edges and paint when the scan reaches them, turn their line spans into
// span records and composite their visible runs.
#include <cstdint>
#include <memory>

#include "Clip.h"
#include "Composite.h"
#include "Edges.h"
#include "SpanRecords.h"

namespace KvelDoc {
class ContentObject;
}
namespace KvelBlend {
class Transparency;
}

namespace KvelSc {

class ScanConverterImpl;
class SoftMaskGetter;
class Collector;
class SpanSweep;
class RunMap;

// A soft mask's values on the current line, as the span emission reads them:
// the mask converter's run map, the mask's first pixel within the line and
// one coverage value per mask pixel.
struct MaskLine {
    const RunMap* runs = nullptr;
    int32_t offset = 0;
    const float* coverage = nullptr;
    // In a knockout group a masked object knocks out what lies below it
    // even where the mask hides it: pieces of mask 0 are kept.
    bool keepsHidden = false;
};

class ObjectInfo {
public:
    struct Box {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    ObjectInfo(const KvelDoc::ContentObject* object, const Box& box,
               const std::shared_ptr<const KvelBlend::Transparency>& transparency, bool usesSecondOpacity,
               int32_t fillRule, const std::shared_ptr<Clip>& clip, const std::shared_ptr<Collector>& maskContent);
    ObjectInfo(const ObjectInfo&) = delete;
    ObjectInfo& operator=(const ObjectInfo&) = delete;
    virtual ~ObjectInfo();

    virtual void Activate(ScanConverterImpl& owner) = 0;
    virtual void AddLineSpan(const ConverterSettings& settings, SpanSweep& sweep, double y, const Span& span) = 0;
    virtual void Render(RenderTarget& target, const SpanEntry& entry, RunMap& runMap) = 0;

    bool HasSoftMask() const { return softMaskGetter != nullptr; }
    // Builds the soft-mask getter of a masked object (none without a mask).
    void CreateSoftMaskGetter(ScanConverterImpl& converter);
    // Renders the mask's line y and points the span emission at it.
    void PrepareSoftMaskLine(double y);

    const KvelDoc::ContentObject* contentObject;
    Box boundingBox;
    std::shared_ptr<const KvelBlend::Transparency> transparency;
    uint8_t UsesSecondOpacity;
    int32_t paintOrder = 0;
    Intersections coverage;
    std::shared_ptr<Clip> clip;
    std::shared_ptr<SoftMaskGetter> softMaskGetter;
    std::shared_ptr<Collector> maskContent;
    // Filled by the soft-mask getter for each line it renders.
    MaskLine maskLine;
};

}  // namespace KvelSc
