#include "GOColorRetouchLayer.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GODeviceNSpace.h"
#include "GOImage.h"
#include "GOMarkedContainerContent.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOSeparationSpace.h"
#include "GOSimpleException.h"
#include "GOSpecialColorSpace.h"
#include "GOVisitor.h"
#include "GString.h"

namespace {

bool GOCRLHasKind(const GOObject* object, int32_t kind) {
    return object && object->GetTypeSet().Intersects(GOTypeSet(kind));
}

// A resolution measured on an image, as a whole number of samples per inch;
// one no integer can hold (an image squeezed to nothing) gives 0.
int32_t GOCRLWholeResolution(double value) {
    const double rounded = std::floor(value + 0.5);
    if (!(rounded >= 0) || rounded > 2147483647.0) return 0;
    return static_cast<int32_t>(rounded);
}

}  // namespace

const GOTypeSet& GOColorRetouchLayer::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOMarkedContainer::ClassTypeSet()});
    return set;
}

const GBuffer& GOColorRetouchLayer::LayerTag() {
    static const GBuffer tag("SCTX_TagLayer");
    return tag;
}

GOColorRetouchLayer::GOColorRetouchLayer(GOPropertiesResource* properties, int32_t index, const GADoc& document)
    : GOMarkedContainer(LayerTag(), properties), fIndex(index), fDocument(document) {}

GOColorRetouchLayer::GOColorRetouchLayer(const GADict& properties, int32_t index, const GADoc& document)
    : GOMarkedContainer(LayerTag(), properties), fIndex(index), fDocument(document) {}

GOColorRetouchLayer::GOColorRetouchLayer(int32_t index, const GADoc& document)
    : GOMarkedContainer(LayerTag()), fIndex(index), fDocument(document) {}

GOColorRetouchLayer::GOColorRetouchLayer(const GOColorRetouchLayer& other, GOCloneStrategy& strategy)
    : GOMarkedContainer(other, strategy), fIndex(other.fIndex), fDocument(other.fDocument) {}

GOColorRetouchLayer::~GOColorRetouchLayer() = default;

const GOTypeSet& GOColorRetouchLayer::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOColorRetouchLayer::Clone(GOCloneStrategy& strategy) const { return new GOColorRetouchLayer(*this, strategy); }

void GOColorRetouchLayer::Accept(GOVisitor& visitor) {
    // A visitor without strategy sees the layer itself but not its content.
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    if (strategy && !strategy->WantsObject(GOTypeSet(kKind))) return;
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainer(this); });
    if (strategy && strategy->WantsObject(GOTypeSet(GOMarkedContainerContent::kKind))) GetMarkedContent()->Accept(visitor);
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainer(this); });
}

GBuffer GOColorRetouchLayer::GetLayerName() {
    GAObject properties;
    GetProperties(properties);
    if (!properties.IsValid()) return GBuffer();
    GAObject layer;
    GADict(properties).Get(layer, GName("Layer"));
    if (!layer.IsValid() || layer.GetType() != kGAName) return GBuffer();
    GBuffer name;
    GAName(layer).GetString(name);
    return name;
}

int32_t GOColorRetouchLayer::GetLayerKind() {
    const GBuffer name = GetLayerName();
    if (name == GBuffer("Scitex_CT")) return kCT;
    if (name != GBuffer("Scitex_LW")) return kNotALayer;
    // The subtype follows from the place of the layer among the objects of
    // the content that holds it. A layer inside another section or group
    // counts the objects of that content the same way.
    GOContent* parent = GetParent();
    const int32_t count = parent ? parent->GetCount() : 0;
    if (count == 3) return fIndex == 1 ? kLWRectangles : fIndex == 2 ? kLWImageMasks : kLWOther;
    if (count == 2) return fIndex == 1 ? kLWImageMasks : kLWOther;
    return kLWOther;
}

int32_t GOColorRetouchLayer::GetVersion() {
    GAObject properties;
    GetProperties(properties);
    if (!properties.IsValid()) return 0;
    GAObject version;
    GADict(properties).Get(version, GName("Version"));
    if (!version.IsValid() || version.GetType() != kGANumber) return 0;
    GANumber number(version);
    if (!number.IsInteger()) return 0;
    // A version past the 32-bit range stands for its nearest end.
    return number.GetLong();
}

bool GOColorRetouchLayer::GetResolution(int32_t& horizontal, int32_t& vertical) {
    const int32_t kind = GetLayerKind();
    const char* key = kind == kCT ? "CT Resolution" : kind == kLWImageMasks ? "LW Resolution" : nullptr;
    if (!key) {
        horizontal = vertical = -1;
        return false;
    }
    horizontal = vertical = 0;
    if (fDocument.IsValid() && fDocument.HasInfo()) {
        GAObject info;
        fDocument.GetInfo(info);
        if (info.IsValid() && info.GetType() == kGADict) {
            GAObject value;
            GADict(info).Get(value, GName(key));
            if (value.IsValid() && value.GetType() == kGAString) {
                GString text;
                GAString(value).GetText(text);
                horizontal = vertical = text.ToInt();
                return true;
            }
        }
    }
    GOImage* image = static_cast<GOImage*>(FindFirstImage());
    if (!image) return false;
    double h = 0, v = 0;
    image->GetResolution(h, v, false);
    horizontal = GOCRLWholeResolution(h);
    vertical = GOCRLWholeResolution(v);
    return true;
}

GOElement* GOColorRetouchLayer::FindFirstImage() {
    GOContent* content = GetMarkedContent();
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* child = content->GetAt(i);
        if (GOCRLHasKind(child, GOImage::kKind)) return static_cast<GOElement*>(child);
    }
    return nullptr;
}

void GOColorRetouchLayer::GetDimensions(int32_t& width, int32_t& height) {
    width = height = 0;
    if (GOImage* image = static_cast<GOImage*>(FindFirstImage())) image->GetSize(width, height);
}

int32_t GOColorRetouchLayer::GetBitsPerChannel() {
    GOImage* image = static_cast<GOImage*>(FindFirstImage());
    return image ? image->GetBitsPerComponent() : 0;
}

int32_t GOColorRetouchLayer::GetColorType() {
    GOImage* image = static_cast<GOImage*>(FindFirstImage());
    GOColorSpaceResource* space = image ? image->GetColorSpace() : nullptr;
    return space ? space->GetColorSpaceType() : GOColorSpaceResource::kDeviceGray;
}

void GOColorRetouchLayer::CountColors(int32_t& cmykMixes, int32_t& spotLayers, int32_t& spotMixes) {
    cmykMixes = spotLayers = spotMixes = 0;
    std::vector<GOColorSpec> distinct;
    std::map<std::string, std::vector<double>> tints;
    GOContent* content = GetMarkedContent();
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* child = content->GetAt(i);
        const GOColorSpec* paint = nullptr;
        if (GOCRLHasKind(child, GOPath::kKind)) {
            paint = &static_cast<GOPath*>(child)->GetFillColor();
        } else if (GOCRLHasKind(child, GOImage::kKind)) {
            GOImage* image = static_cast<GOImage*>(child);
            // A mask painted without a colour counts as a colour without a space.
            if (image->IsImageMask()) {
                try {
                    paint = &image->GetMaskColor();
                } catch (GOSimpleException&) {
                }
            }
        }
        if (!paint) continue;
        const GOColorSpec color = *paint;
        GOColorSpaceResource* space = color.GetColorSpace();
        if (!space) continue;
        if (GOCRLHasKind(space, GOSeparationSpace::kKind) || GOCRLHasKind(space, GODeviceNSpace::kKind)) {
            GTable<GBuffer> names;
            static_cast<GOSpecialColorSpace*>(space)->GetColorantNames(names);
            GTable<double> components;
            if (const GOColorValue* value = color.GetValue()) value->AppendComponents(components);
            for (int32_t k = 0; k < names.Count() && k < components.Count(); ++k) {
                const std::string name(reinterpret_cast<const char*>(names[k].Data()),
                                       static_cast<size_t>(names[k].Length()));
                const double tint = components[k];
                auto found = tints.find(name);
                if (found == tints.end()) {
                    tints[name].push_back(tint);
                    ++spotLayers;
                    ++spotMixes;
                } else {
                    bool seen = false;
                    for (double t : found->second) seen = seen || t == tint;
                    if (!seen) {
                        found->second.push_back(tint);
                        ++spotMixes;
                    }
                }
            }
            continue;
        }
        const int32_t type = space->GetColorSpaceType();
        if (type != GOColorSpaceResource::kDeviceCMYK && type != GOColorSpaceResource::kDeviceGray) continue;
        bool seen = false;
        for (const GOColorSpec& other : distinct) seen = seen || other == color;
        if (!seen) {
            distinct.push_back(color);
            ++cmykMixes;
        }
    }
}
