/*
 * Answers what the rasters ask about colour spaces and spots. The tests build on one another: the
 * component count decides whether an ICC space is CMYK, and that test in turn is part of the
 * subtractive one.
 */
#include "GOColorSpaceResource.h"
#include "GOObjectFactory.h"
#include "GOUniformColorSpace.h"
#include "GprChannelSet.h"
#include "GprColorConversion.h"

GprChannelSet::GprChannelSet() = default;
GprChannelSet::~GprChannelSet() = default;
GOColorSpaceResource* GprChannelSet::GetProcessColorSpace() const {
    return GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
}
// Names are not compared, so adding one twice makes two spots.
void GprChannelSet::AddSpotColorant(const GBuffer& name, GOColorSpaceResource*, int32_t) { fSpots.push_back(name); }
GprImageChannelValues GprChannelSet::ImageChannelValues(const GprComponentVector&, GOColorSpaceResource*,
                                                        GOColorSpaceResource*) {
    return GprImageChannelValues();
}

int32_t GprComponentCount(GOColorSpaceResource* space) {
    auto* uniform = dynamic_cast<GOUniformColorSpace*>(space);
    // A null space fails the cast as well, so it has 0 components, like a space that is not
    // uniform.
    return uniform ? uniform->GetComponentCount() : 0;
}
bool GprIsCMYKSpace(GOColorSpaceResource* space) {
    if (!space) return false;
    const int32_t t = space->GetColorSpaceType();
    return t == GOColorSpaceResource::kDeviceCMYK || (t == GOColorSpaceResource::kICCBased && GprComponentCount(space) == 4);
}
bool GprIsSubtractive(GOColorSpaceResource* space) {
    if (!space) return false;
    const int32_t t = space->GetColorSpaceType();
    // The rasters start the process planes of such a space at 0 and those of others at 1.
    return GprIsCMYKSpace(space) || t == GOColorSpaceResource::kSeparation || t == GOColorSpaceResource::kDeviceN;
}
int32_t GprColorModelKind(GOColorSpaceResource* space) {
    const int32_t n = GprComponentCount(space);
    // The numbers are those of GprColorModel; 1, 2, 5 or 0 components give the gray model.
    return n == 3 ? 1 : n == 4 ? 2 : 0;
}

const GprSourceObjectContext& GprSourceObjectContext::Default() {
    static const GprSourceObjectContext context;
    return context;
}
GprColorConverter::~GprColorConverter() = default;
std::shared_ptr<GprColorConverter> GprMakeRasterConverter(GOColorSpaceResource*, const GprSourceObjectContext&,
                                                          GOColorSpaceResource*, GprChannelSet&) {
    return nullptr;
}
