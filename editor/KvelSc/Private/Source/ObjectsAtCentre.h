#pragma once
// Picking without compositing: the content objects that show in the pixel
// at the centre of a geometry, found by sweeping that one sample.
#include <vector>

#include "ColorList.h"
#include "ConverterSettings.h"
#include "ScanConverterImpl.h"

namespace KvelDoc {
class ContentObject;
}

namespace KvelSc {

// Bottom of the painting order first, each object once; empty when nothing
// reaches the pixel.
std::vector<const KvelDoc::ContentObject*> ObjectsAtCentre(const KvelColor::SeparationSet& colorList,
                                                           const ConverterGeometry& geometry, Collector& collector);

}  // namespace KvelSc
