#pragma once
// The object infos of painted objects and of transparency groups.
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "Backdrop.h"
#include "Error.h"
#include "ObjectInfo.h"
#include "PaintGetter.h"
#include "ScanConverterImpl.h"
#include "ScanLine.h"

namespace KvelPaint {
class Paint;
}

namespace KvelSc {

// The values the compositor reads of a transparency (none: opaque Normal).
SourceTransparency ToSourceTransparency(const KvelBlend::Transparency* transparency);
// Plain, Normal and the selected opacity above 0.99999: state 0, else 0x08.
uint32_t OpaqueState(const KvelBlend::Transparency* transparency, bool usesSecondOpacity);

// One object painted with one paint over its outline lists (a null list
// stands for the bounding box). The lists are the object's own and outlive
// the info.
class FillableObjectInfo : public ObjectInfo {
public:
    using OutlineLists = SmallList<const KvelObj::Compound*, 1>;

    FillableObjectInfo(const KvelDoc::ContentObject* object, const std::shared_ptr<Clip>& clip, const Box& box,
                       const std::shared_ptr<const KvelBlend::Transparency>& transparency,
                       const std::shared_ptr<Collector>& maskContent, bool usesSecondOpacity, int32_t fillRule,
                       const std::shared_ptr<const KvelPaint::Paint>& paint, const PaintContext& context,
                       const KvelSys::Core::ErrorHandler& errorHandler, bool isTrap,
                       const std::vector<const KvelObj::Compound*>& outlineLists);
    FillableObjectInfo(const KvelDoc::ContentObject* object, const std::shared_ptr<Clip>& clip, const Box& box,
                       const std::shared_ptr<const KvelBlend::Transparency>& transparency,
                       const std::shared_ptr<Collector>& maskContent, bool usesSecondOpacity, int32_t fillRule,
                       const std::shared_ptr<const KvelPaint::Paint>& paint, const PaintContext& context,
                       const KvelSys::Core::ErrorHandler& errorHandler, bool isTrap,
                       const KvelObj::Compound* outlineList);

    void Activate(ScanConverterImpl& owner) override;
    void AddLineSpan(const ConverterSettings& settings, SpanSweep& sweep, double y, const Span& span) override;
    void Render(RenderTarget& target, const SpanEntry& entry, RunMap& runMap) override;

    std::shared_ptr<const KvelPaint::Paint> paint;
    OutlineLists outlineLists;
    std::shared_ptr<PaintGetter> paintGetter;
    PaintContext paintContext;
    KvelSys::Core::ErrorHandler errorHandler;
    uint8_t IsTrap;

private:
    void CompositeRun(RenderTarget& target, PaintGetter& getter, const Span& span, uint32_t s, uint32_t m);
};

// The samples a group's nested converter renders: its box rounded outward,
// within the converter's rectangle.
DeviceRectangle GroupRectangleOf(const ObjectInfo::Box& box, const ConverterSettings& settings);

// A group rendered into a scan line of its own by a nested converter, then
// composited into its parent.
class GroupObjectInfo : public ObjectInfo {
public:
    GroupObjectInfo(const KvelDoc::ContentObject* object, const std::shared_ptr<Clip>& clip, const Box& box,
                    const std::shared_ptr<const KvelBlend::Transparency>& transparency,
                    const std::shared_ptr<Collector>& maskContent, bool usesSecondOpacity, int32_t fillRule,
                    const std::shared_ptr<ObjectInfoContainer>& children, const KvelObj::Compound* coverageOutlines);

    void Activate(ScanConverterImpl& owner) override;
    void AddLineSpan(const ConverterSettings& settings, SpanSweep& sweep, double y, const Span& span) override;
    void Render(RenderTarget& target, const SpanEntry& entry, RunMap& runMap) override;

    bool IsEmptyRectangle() const { return groupRectangle.x0 >= groupRectangle.x1 || groupRectangle.y0 >= groupRectangle.y1; }

    std::shared_ptr<ObjectInfoContainer> children;
    DeviceRectangle groupRectangle;
    int32_t xOffset = 0;
    boost::shared_ptr<Backdrop> backdrop;
    boost::shared_ptr<ScanLineAllocator> scanLine;
    std::shared_ptr<ScanConverterImpl> nested;
    const KvelObj::Compound* coverageOutlines;

private:
    void RebuildGroupRuns(const SpanEntry& entry, const RunMap& parent);
    // The group's alpha (and, with alpha as shape, its shape) times the mask.
    void ApplySoftMask();
    void CompositeGroupRun(RenderTarget& target, const Span& span, uint32_t s, uint32_t m);
};

}  // namespace KvelSc
