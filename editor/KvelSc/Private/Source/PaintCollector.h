#pragma once
// Paint stacks as object infos: every item covers the whole area being
// rendered, nested stacks that need a group of their own become groups,
// masked items get the collection of their mask's stack. With it the ink
// values of a stack at one pixel are read as a colour list.
#include <cstdint>
#include <memory>

#include "ColorList.h"
#include "ConverterSettings.h"
#include "Edges.h"
#include "ObjectInfo.h"
#include "PaintStack.h"
#include "ScanConverterImpl.h"

namespace KvelDoc {
class Document;
}

namespace KvelSc {

class Clip;

class PaintCollector : public Collector {
public:
    // The stack over a rectangle of output pixels: isolated, not knockout.
    PaintCollector(KvelDoc::Document* document, const ConverterGeometry& geometry, const DeviceRectangle& pixels,
                   const KvelDoc::PaintStack& stack);
    // An empty collection over an area in samples, for groups and masks.
    PaintCollector(KvelDoc::Document* document, const ConverterGeometry& geometry, const ObjectInfo::Box& area,
                   bool isolated, bool knockout, int32_t depth = 0);
    ~PaintCollector() override;

    std::shared_ptr<ObjectInfoContainer>& RootContainer() override { return fContainer; }

    void AddItem(const KvelDoc::BaseItem& item);
    // The collection of the item's mask; empty when its transparency has none.
    std::shared_ptr<PaintCollector> CollectSoftMask(const KvelDoc::BaseItem& item);

private:
    // Whether a stack composites as if its items were its parent's own.
    bool Flattens(const KvelBlend::Transparency* transparency) const;
    void AddPaint(const KvelDoc::PaintItem& item);
    void AddGroup(const KvelDoc::PaintStack& stack);

    // Object infos are made while a resource manager lives.
    ResourceManager fResources;
    KvelDoc::Document* fDocument;
    ConverterGeometry fGeometry;
    ObjectInfo::Box fArea;
    std::shared_ptr<ObjectInfoContainer> fContainer;
    std::shared_ptr<Clip> fClip;
    // Group and mask levels above this collection.
    int32_t fDepth;
};

// The ink values of the stack at pixel (x, y) of the geometry; empty when
// the stack uses no separation or nothing is rendered.
KvelColor::TintList GetPaintStackColor(const ConverterGeometry& geometry, KvelDoc::Document* document,
                                       const KvelDoc::PaintStack& stack, int32_t x, int32_t y);
// ... in the one-pixel square around a page point at a resolution in pixels
// per inch; empty for a resolution that is not a positive finite number or
// whose pixel is smaller than a document unit.
KvelColor::TintList GetPaintStackColorAt(KvelDoc::Document* document, const KvelDoc::PaintStack& stack,
                                         const KvelObj::Point& point, double resolution);
// The rectangle on a pixel grid of that resolution, without anti-aliasing;
// an empty geometry for an empty rectangle or a resolution that is not a
// positive finite number.
ConverterGeometry GeometryForResolution(const KvelObj::Rectangle& rectangle, double resolution);
// The square of one pixel centred on the point; empty unless the resolution
// is a positive finite number of at most 72,000 pixels per inch.
KvelObj::Rectangle PointSquare(const KvelObj::Point& point, double resolution);
// One entry of tint 0 per separation of the list, its flags kept.
KvelColor::TintList MakeColorList(const KvelColor::SeparationSet& separations);

}  // namespace KvelSc
