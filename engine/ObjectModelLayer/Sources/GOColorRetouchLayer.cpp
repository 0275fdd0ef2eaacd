/*
 * Models a marked container tagged "SCTX_TagLayer" and answers questions about it. Its name and
 * version come from the properties; its kind follows from the name and, for "Scitex_LW", from the
 * layer's place in its parent. That kind picks the document info entry GetResolution reads.
 * CountColors walks the paths directly in the layer's content and tallies their fill colours.
 */
#include "GOColorRetouchLayer.h"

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
#include "GOVisitor.h"
#include "GString.h"

namespace {

// Null answers false, so callers can pass a child or space unchecked.
bool GOCRLHasKind(const GOObject* object, int32_t kind) {
    return object && object->GetTypeSet().Intersects(GOTypeSet(kind));
}

// The colorant names of a Separation or DeviceN space, from its array.
void GOCRLColorants(const GOColorSpaceResource& space, std::vector<std::string>& out) {
    // Cleared before the checks, so a space without a usable array leaves no names and CountColors
    // adds nothing for it.
    out.clear();
    const GAObject& object = space.GetObject();
    if (!object.IsValid() || object.GetType() != kGAArray) return;
    GAArray array(object);
    // Entry 1 holds one name for a Separation and an array of names for a DeviceN: [/DeviceN
    // [/Cyan /Gold] ...] gives "Cyan" and "Gold".
    if (array.GetCount() < 2) return;
    GAObject names;
    array.Get(names, 1);
    auto add = [&](const GAObject& name) {
        if (!name.IsValid() || name.GetType() != kGAName) return;
        GBuffer bytes;
        GAName(name).GetString(bytes);
        out.emplace_back(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    };
    if (names.GetType() == kGAArray) {
        GAArray list(names);
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            GAObject name;
            list.Get(name, i);
            add(name);
        }
    } else {
        add(names);
    }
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

// GetLayerKind later compares the index with 1 and 2, so it has to be the layer's place among its
// parent's objects.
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
    // A strategy that declines kind 56 skips the layer altogether, begin and end callbacks
    // included. One that wants the layer must also want the marked content kind for the content to
    // be visited.
    if (strategy && !strategy->WantsObject(GOTypeSet(kKind))) return;
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainer(this); });
    if (strategy && strategy->WantsObject(GOTypeSet(GOMarkedContainerContent::kKind))) GetMarkedContent()->Accept(visitor);
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainer(this); });
}

// Missing properties, a missing "Layer" entry or one that is not a name all give an empty buffer,
// which GetLayerKind turns into kNotALayer.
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
    // With three objects, index 1 holds rectangles and index 2 image masks; with two, index 1
    // holds image masks. Index 0, any other count and a layer without a parent (count 0) give
    // kLWOther.
    const int32_t count = parent ? parent->GetCount() : 0;
    if (count == 3) return fIndex == 1 ? kLWRectangles : fIndex == 2 ? kLWImageMasks : kLWOther;
    if (count == 2) return fIndex == 1 ? kLWImageMasks : kLWOther;
    return kLWOther;
}

// Zero stands for no usable version: no properties, no number, or a fraction such as 1.5.
int32_t GOColorRetouchLayer::GetVersion() {
    GAObject properties;
    GetProperties(properties);
    if (!properties.IsValid()) return 0;
    GAObject version;
    GADict(properties).Get(version, GName("Version"));
    if (!version.IsValid() || version.GetType() != kGANumber) return 0;
    GANumber number(version);
    if (!number.IsInteger()) return 0;
    return static_cast<int32_t>(number.GetValue());
}

// The outputs tell two failures apart: -1 when the layer's kind has no resolution entry, 0 when it
// has one but the document info holds no string for it. Rectangles and kLWOther are in the first
// case.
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
                // One number serves both directions. True means that the entry was a string,
                // whatever number its text gave.
                horizontal = vertical = text.ToInt();
                return true;
            }
        }
    }
    // The resolution of the first image, once images can say it.
    return false;
}

// Looks at direct children only, so an image inside a nested container is not found; null when
// there is none.
GOElement* GOColorRetouchLayer::FindFirstImage() {
    GOContent* content = GetMarkedContent();
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* child = content->GetAt(i);
        if (GOCRLHasKind(child, GOImage::kKind)) return static_cast<GOElement*>(child);
    }
    return nullptr;
}

void GOColorRetouchLayer::GetDimensions(int32_t& width, int32_t& height) {
    // Images do not give their size yet: a layer answers as one without image.
    width = height = 0;
}

int32_t GOColorRetouchLayer::GetBitsPerChannel() { return 0; }

int32_t GOColorRetouchLayer::GetColorType() { return GOColorSpaceResource::kDeviceGray; }

// Counts distinct values, not paths. cmykMixes counts different DeviceCMYK and DeviceGray fills,
// spotLayers different colorant names, and spotMixes different pairs of name and tint. Three paths
// filled with a Separation "Gold" at 0.5, 1 and 0.5 again give spotLayers 1 and spotMixes 2.
void GOColorRetouchLayer::CountColors(int32_t& cmykMixes, int32_t& spotLayers, int32_t& spotMixes) {
    cmykMixes = spotLayers = spotMixes = 0;
    std::vector<GOColorSpec> distinct;
    std::map<std::string, std::vector<double>> tints;
    GOContent* content = GetMarkedContent();
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* child = content->GetAt(i);
        // Image masks paint with their colour once images can say it.
        if (!GOCRLHasKind(child, GOPath::kKind)) continue;
        const GOColorSpec& color = static_cast<GOPath*>(child)->GetFillColor();
        GOColorSpaceResource* space = color.GetColorSpace();
        if (!space) continue;
        if (GOCRLHasKind(space, GOSeparationSpace::kKind) || GOCRLHasKind(space, GODeviceNSpace::kKind)) {
            std::vector<std::string> names;
            GOCRLColorants(*space, names);
            GTable<double> components;
            if (const GOColorValue* value = color.GetValue()) value->AppendComponents(components);
            // Names and components pair up by position, and the shorter list ends the loop; a
            // colour without a value therefore adds nothing.
            for (size_t k = 0; k < names.size() && static_cast<int32_t>(k) < components.Count(); ++k) {
                const double tint = components[static_cast<int32_t>(k)];
                auto found = tints.find(names[k]);
                if (found == tints.end()) {
                    // The first tint of a name counts twice, as a new layer and as its first mix.
                    tints[names[k]].push_back(tint);
                    ++spotLayers;
                    ++spotMixes;
                } else {
                    bool seen = false;
                    // Tints are compared exactly, so the slightest difference makes another mix.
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
        // Fills in other families, such as DeviceRGB or ICCBased, are left out of all three
        // counts.
        if (type != GOColorSpaceResource::kDeviceCMYK && type != GOColorSpaceResource::kDeviceGray) continue;
        bool seen = false;
        // Equality is that of GOColorSpec. Each new fill is compared with all the distinct ones so
        // far, so the cost grows with their number.
        for (const GOColorSpec& other : distinct) seen = seen || other == color;
        if (!seen) {
            distinct.push_back(color);
            ++cmykMixes;
        }
    }
}
