/*
 * Runs a scan converter over the one sample in the middle of the geometry and reads the content
 * objects from the entries its sweep holds after a single line. The collector supplies the
 * objects, and a missing root or a failed advance gives an empty result.
 */
#include "ObjectsAtCentre.h"

#include <algorithm>

#include "Backdrop.h"
#include "ScanLine.h"
#include "SoftMaskGetter.h"

namespace KvelSc {

namespace {

// Half the extent plus add, truncated: an extent of 5 gives 2 with add 0 and 3 with add 1, so the
// rectangle spans one sample. Values out of range are clamped because casting them would be
// undefined; the negated comparisons send NaN to the minimum too.
int32_t CentreSample(double extent, double add) {
    const double v = extent * 0.5 + add;
    if (!(v > -2147483648.0)) return std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0)) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

}  // namespace

std::vector<const KvelDoc::ContentObject*> ObjectsAtCentre(const KvelColor::SeparationSet& colorList,
                                                           const ConverterGeometry& geometry, Collector& collector) {
    std::vector<const KvelDoc::ContentObject*> result;
    const DeviceRectangle centre{CentreSample(geometry.sw, 0), CentreSample(geometry.sh, 0),
                                 CentreSample(geometry.sw, 1), CentreSample(geometry.sh, 1)};
    boost::shared_ptr<ConstBackdrop> backdrop(new ConstBackdrop(1, 0));
    boost::shared_ptr<ScanLineAllocator> line(new ScanLineAllocator(backdrop));
    Options options = MakeOptions(colorList, false);
    options.zeroPaint = true;
    std::shared_ptr<ObjectInfoContainer> root = collector.RootContainer();
    if (!root) return result;
    ScanConverterImpl converter(geometry, centre, options, HighlightOptions(), root, line);
    if (!converter.Advance()) return result;
    for (const auto& entry : converter.Sweep().GetEntries()) {
        if (entry.second.empty() || entry.first.objectInfo == nullptr) continue;
        const KvelDoc::ContentObject* object = entry.first.objectInfo->contentObject;
        // The linear search keeps the order of the sweep's entries while dropping repeats.
        if (std::find(result.begin(), result.end(), object) == result.end()) result.push_back(object);
    }
    return result;
}

}  // namespace KvelSc
