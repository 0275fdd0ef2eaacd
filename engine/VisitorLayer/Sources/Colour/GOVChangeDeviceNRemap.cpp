/*
 * Repaints content colour by colour against a per-colorant channel table. PrepareRun binds the
 * table and two process spaces to the document of the run, and the Change methods depend on that
 * having happened. Colours, images and shadings then take one route: ProcessTarget or ProcessColor
 * gives the process form, RemapSpace rebuilds that space, and the values, samples or functions
 * follow it. The Change methods return 3 for a change and 0 for none. Shading resources are
 * swapped through the walk strategy, and the element that uses them reports the swap later. Space
 * and image caches keep shared resources from being converted twice.
 */
#include "GOVChangeDeviceNRemap.h"

#include <memory>
#include <utility>

#include "GAObject.h"
#include "GException.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorConversion.h"
#include "GOColorInvertingFilter.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingConversion.h"
#include "GOShadingResource.h"
#include "GOSoftMaskContent.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRemapChannelFilter.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GOUniformColorSpace.h"

namespace {

constexpr int32_t kGOVDeviceNRemapName = 410340;
constexpr int32_t kGOVDeviceNRemapMessage = 4309527;
constexpr uint32_t kGOVDeviceNRemapCertify = 0x1000u;
const char* const kGOVDeviceNRemapActual = "ActualColorSpace";
const char* const kGOVDeviceNRemapRequired = "RequiredColorSpace";

// A null space yields 0, so callers can switch on the kind without a null test of their own.
int32_t GOVDNKind(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

// A base that cannot be read counts as no base. ProcessTarget then ends with null and the object
// keeps its colours, instead of the exception ending the walk.
GOColorSpaceResource* GOVDNBase(GOColorSpaceResource* space) {
    try {
        return space ? space->GetBaseSpace() : nullptr;
    } catch (const GException&) {
        return nullptr;
    }
}

// Compares the underlying document rather than the GADoc handles, so two handles on one document
// match. A null space belongs to no document.
bool GOVDNSameDocument(GOColorSpaceResource* space, const GADoc& document) {
    return space && space->GetObject().GetDoc().GetDocImp() == document.GetDocImp();
}

}  // namespace

GOVChangeDeviceNRemap::GOVChangeDeviceNRemap(const GTable<Channel>& table, int32_t sides)
    : fTable(table), fSides(sides) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVDeviceNRemapCertify);
}

// The shared space cache is left out as well, so a clone builds its own spaces until ShareSpaces
// is called on it. Because the process space starts null, the first PrepareRun of the clone with a
// document prepares everything anew, even though the resolved table was copied.
GOVChangeDeviceNRemap::GOVChangeDeviceNRemap(const GOVChangeDeviceNRemap& other)
    : GOVDefaultChange(other),
      fTable(other.fTable),
      fSides(other.fSides),
      fResolved(other.fResolved),
      fChanged(other.fChanged) {}

GOVChangeDeviceNRemap::~GOVChangeDeviceNRemap() = default;

GOVisitorBase* GOVChangeDeviceNRemap::Clone() const { return new GOVChangeDeviceNRemap(*this); }

void GOVChangeDeviceNRemap::GetName(GString& out) const { GStringTable::GetString(kGOVDeviceNRemapName, out); }

void GOVChangeDeviceNRemap::SetUpMessages() { SetMessage(kGOVDeviceNRemapMessage); }

// The changed flag is cleared before the document is looked up, so it is reset even when there is
// no current document.
void GOVChangeDeviceNRemap::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    fChanged = false;
    GODocument* document = GOContext::CurrentDocument();
    if (!document) return;
    // Spaces and images made for another document must not be painted
    // into this one.
    if (!fProcess || !fPrepared.IsSameObject(document->GetGADoc()) || fResolved.Count() != fTable.Count())
        Prepare(document->GetGADoc());
}

void GOVChangeDeviceNRemap::FinishRun() {
    GOVDefaultChange::FinishRun();
    fResolved = GTable<Channel>();
}

// Builds one resolved entry per table entry, in the same order. RemapSpace relies on that to index
// by colorant, and PrepareRun relies on the equal counts to see that the table is ready.
void GOVChangeDeviceNRemap::Prepare(const GADoc& document) {
    // The caches hold spaces and images made for the earlier preparation, so they go before
    // anything new is built.
    fImageCache.clear();
    fSpaceCache.clear();
    fPrepared = document;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return;
    fProcess = factory->CreateProcessDeviceNSpace(document);
    // The alternate colour 0, 0, 0, 1 makes a full tint of this space equal to 100% K.
    fBlack = factory->CreateCMYKSeparationSpace(document, GString("Black"), 0, 0, 0, 1);
    fResolved = GTable<Channel>();
    for (int32_t i = 0; i < fTable.Count(); ++i) {
        const Channel& entry = fTable[i];
        Channel resolved;
        resolved.kind = entry.kind;
        if (entry.kind == kSeparation) {
            if (GOVDNSameDocument(entry.space.Get(), document)) {
                resolved = entry;
            } else {
                // A Separation from another document has to be copied in before content here can
                // use it. The name is read back from the copy; if no channel name can be read, it
                // stays empty.
                resolved.space = GOVDocumentSupport::CopySpaceInto(entry.space.Get(), document);
                GTable<GBuffer> names;
                GOVRemapChannelFilter::GetChannelNames(resolved.space.Get(), names);
                if (names.Count() > 0) resolved.name = names[0];
            }
        } else if (entry.kind != kProcess) {
            resolved = entry;
        }
        fResolved.Append(resolved);
    }
}

GOColorSpaceResource* GOVChangeDeviceNRemap::ProcessTarget(GOColorSpaceResource* space, int32_t depth) {
    switch (GOVDNKind(space)) {
        case GOColorSpaceResource::kIndexed:
        case GOColorSpaceResource::kUncoloredTilingPattern:
        case GOColorSpaceResource::kPatternWithBase:
            // The depth grows by one per base, so a space that is its own base ends in null
            // instead of endless recursion.
            return depth < GOUniformColorSpace::kMaxResolveSteps ? ProcessTarget(GOVDNBase(space), depth + 1) : nullptr;
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: return space;
        case GOColorSpaceResource::kDeviceCMYK: return fProcess.Get();
        case GOColorSpaceResource::kDeviceGray: return fBlack.Get();
        default: return nullptr;
    }
}

GOColorSpec GOVChangeDeviceNRemap::ProcessColor(const GOColorSpec& color, int32_t depth) {
    GOColorSpaceResource* space = color.GetColorSpace();
    switch (GOVDNKind(space)) {
        case GOColorSpaceResource::kIndexed:
        case GOColorSpaceResource::kUncoloredTilingPattern: {
            // A colour without components still gets its target space, so that callers can replace
            // the space on its own.
            if (!color.GetValue()) return GOColorSpec(ProcessTarget(space, depth));
            if (depth >= GOUniformColorSpace::kMaxResolveSteps) return GOColorSpec();
            // GetBaseColor hands over a new object that is owned here. The recursion then handles
            // whatever the base is, for example an Indexed colour over DeviceCMYK becomes a
            // process DeviceN colour.
            std::unique_ptr<GOColorSpec> base(color.GetBaseColor());
            return base ? ProcessColor(*base, depth + 1) : GOColorSpec();
        }
        case GOColorSpaceResource::kSeparation:
        case GOColorSpaceResource::kDeviceN: return color;
        case GOColorSpaceResource::kDeviceCMYK:
            return GOColorSpec(fProcess.Get(), color.GetValue() ? color.GetValue()->Clone() : nullptr);
        case GOColorSpaceResource::kDeviceGray: {
            if (!color.GetValue()) return GOColorSpec(fBlack.Get());
            GTable<double> values;
            color.GetValue()->AppendComponents(values);
            // Gray counts light and a tint counts ink, so the value is inverted: gray 0.25 becomes
            // tint 0.75. A value without components is taken as black, tint 1.
            return GOColorSpec(fBlack.Get(), new GOTintValue(values.Count() > 0 ? 1.0 - values[0] : 1.0));
        }
        default: return GOColorSpec();
    }
}

// Colorants and table entries are matched by position, so a table of four entries applies to the
// four-colorant process space but leaves the one-colorant "Black" space as it is. The remap table
// is filled by colorant name and also goes back to the caller, who needs it to move values or
// samples.
GSharedObject<GOColorSpaceResource> GOVChangeDeviceNRemap::RemapSpace(GOColorSpaceResource* space, bool& structural,
                                                                     ColorantRemapTable& remap) {
    structural = false;
    remap = ColorantRemapTable();
    if (!space) return nullptr;
    GTable<GBuffer> names;
    GOVRemapChannelFilter::GetChannelNames(space, names);
    if (names.Count() != fResolved.Count() || names.Count() == 0) return space;
    for (int32_t k = 0; k < names.Count(); ++k) {
        // Looks at the name the channel would have afterwards: its own when kept, the
        // replacement's otherwise. "All" stands for every colorant at once and cannot be one
        // channel among others, so such a space is left alone.
        const GBuffer& candidate = fResolved[k].kind != kKeep ? fResolved[k].name : names[k];
        if (candidate == GBuffer("All")) return space;
    }
    for (int32_t k = 0; k < names.Count(); ++k) {
        const Channel& entry = fResolved[k];
        if (entry.kind == kSeparation && entry.space) {
            ColorantRef ref;
            ref.space = entry.space;
            ref.component = 0;
            ref.name = entry.name;
            remap.Set(names[k], ref);
        } else if (entry.kind == kProcess) {
            ColorantRef ref;
            ref.space = fProcess;
            // Component -1 means that the channel spreads over all channels of the process space,
            // while 0 names the single tint of a Separation. ChangeImageInterface tells the two
            // cases apart by this sign.
            ref.component = -1;
            remap.Set(names[k], ref);
            structural = true;
        }
    }
    if (remap.Count() == 0) return space;
    GSharedObject<GOColorSpaceResource> made;
    auto cached = fSpaceCache.find(space);
    // The entry holds a reference to its source space, so the address used as key cannot be reused
    // by another space while it is cached. A build that gave nothing is cached too and is not
    // tried again.
    if (cached != fSpaceCache.end() && cached->second.first.Get() == space) {
        made = cached->second.second;
    } else {
        const GADoc document = space->GetObject().GetDoc();
        made = fSharedSpaces ? fSharedSpaces->Make(document, space, remap, false)
                             : MakeRemappedDeviceNSpace(document, space, remap, false);
        fSpaceCache[space] = std::make_pair(GSharedObject<GOColorSpaceResource>(space), made);
    }
    if (!made) return space;
    GTable<GBuffer> madeNames;
    GOVRemapChannelFilter::GetChannelNames(made.Get(), madeNames);
    // Values may be copied by position only while the channel count stays the same. If two of four
    // colorants end up as one name, 3 differs from 4 and the caller must convert instead.
    if (madeNames.Count() != names.Count()) structural = true;
    return made;
}

// When the table does not apply, RemapSpace returns the process form itself, so a DeviceCMYK
// colour still comes back as a process DeviceN colour. Callers must compare the result with the
// original to see whether there is something to set.
GOColorSpec GOVChangeDeviceNRemap::ReplacementColor(const GOColorSpec& color, bool fill) {
    const GOColorSpec process = ProcessColor(color);
    GOColorSpaceResource* source = process.GetColorSpace();
    if (!source) return GOColorSpec();
    const int32_t kind = GOVDNKind(color.GetColorSpace());
    if (kind == GOColorSpaceResource::kShadingPattern) return GOColorSpec();
    bool structural = false;
    ColorantRemapTable remap;
    GSharedObject<GOColorSpaceResource> target = RemapSpace(source, structural, remap);
    if (!target) return GOColorSpec();
    GSharedObject<GOColorSpaceResource> space = target;
    // The remap worked on the base of the pattern space, so a new pattern space has to be put
    // around the result.
    if (kind == GOColorSpaceResource::kUncoloredTilingPattern) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        GODocument* document = GOContext::CurrentDocument();
        if (!factory || !document) return GOColorSpec();
        space = factory->CreatePatternSpace(document->GetGADoc(), target.Get());
        if (!space) return GOColorSpec();
    }
    if (!color.GetValue() || !process.GetValue()) return GOColorSpec(space.Get());
    if (structural) {
        GOConversionResult moved = ConvertChannelValues(source, remap, *process.GetValue(), target.Get(), fill ? 1 : 0);
        // A failed conversion returns no space, which makes the caller keep the original colour.
        if (moved.IsEmpty()) return GOColorSpec();
        const GOColorValue* value = moved.color->GetValue();
        return GOColorSpec(space.Get(), value ? value->Clone() : nullptr);
    }
    return GOColorSpec(space.Get(), process.GetValue()->Clone());
}

// Raises the changed flag in both cases, but the two spaces are logged only as a pair. Without
// both, for instance when only a resource was swapped, a plain hit is logged.
void GOVChangeDeviceNRemap::LogSpaces(GOColorSpaceResource* actual, GOColorSpaceResource* required) {
    fChanged = true;
    if (!actual || !required) {
        LogHit();
        return;
    }
    LogHitWithValue(GBuffer(kGOVDeviceNRemapActual), actual);
    LogHitWithValue(GBuffer(kGOVDeviceNRemapRequired), required);
}

template <class Element>
int32_t GOVChangeDeviceNRemap::ChangeColors(Element* element) {
    if (!element) return 0;
    GOProcessingStrategy* strategy = GetWalkStrategy();
    int32_t result = strategy && strategy->TakeReplaced() ? 3 : 0;
    GOColorSpaceResource* actual = nullptr;
    GSharedObject<GOColorSpaceResource> required;
    if (element->IsFilled()) {
        const GOColorSpec replacement = ReplacementColor(element->GetFillColor(), true);
        if (replacement.HasColorSpace() && replacement != element->GetFillColor()) {
            actual = element->GetFillColor().GetColorSpace();
            required = replacement.GetColorSpace();
            element->SetFillColor(replacement);
            result = 3;
        }
    }
    if (element->IsStroked()) {
        const GOColorSpec replacement = ReplacementColor(element->GetStrokeColor(), false);
        if (replacement.HasColorSpace() && replacement != element->GetStrokeColor()) {
            actual = element->GetStrokeColor().GetColorSpace();
            required = replacement.GetColorSpace();
            element->SetStrokeColor(replacement);
            result = 3;
        }
    }
    if (result == 3) LogSpaces(actual, required.Get());
    return result;
}

int32_t GOVChangeDeviceNRemap::ChangeText(GOText* object) { return ChangeColors(object); }
int32_t GOVChangeDeviceNRemap::ChangePath(GOPath* object) { return ChangeColors(object); }

int32_t GOVChangeDeviceNRemap::ChangeImageInterface(GOImageInterface* image) {
    if (!image) return 0;
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        // The mask colour can come without its components, which are then fetched separately, so
        // that they are converted along with the space.
        if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
        const GOColorSpec replacement = ReplacementColor(mask, true);
        if (!replacement.HasColorSpace() || replacement == mask) return 0;
        image->SetMaskColor(replacement);
        LogSpaces(mask.GetColorSpace(), replacement.GetColorSpace());
        return 3;
    }
    // Holds the old space, because the image may drop its own reference when it gets a new one and
    // the log below still needs it.
    GSharedObject<GOColorSpaceResource> space(image->GetColorSpace());
    GOColorSpaceResource* processTarget = ProcessTarget(space.Get());
    if (!processTarget) return 0;
    bool structural = false;
    ColorantRemapTable remap;
    GSharedObject<GOColorSpaceResource> target = RemapSpace(processTarget, structural, remap);
    if (!target) return 0;
    const bool indexed = GOVDNKind(space.Get()) == GOColorSpaceResource::kIndexed;
    // Samples of an Indexed image are palette positions, not colorant values, so it takes the
    // channel route even when the channel count is unchanged.
    if (structural || indexed) {
        // The structural flag can be set although the remapped space could not be built. The
        // target is then the source space again, and there is nothing to move to.
        if (target.Get() == processTarget && !indexed) return 0;
        GTable<GBuffer> names;
        GOVRemapChannelFilter::GetChannelNames(processTarget, names);
        GOVRemapChannelMap map;
        for (int32_t k = 0; k < names.Count(); ++k) {
            const ColorantRef* ref = remap.Lookup(names[k]);
            // A colorant without a remap gets no map entry. For the others, a negative component
            // asks for conversion into the process space, and otherwise the samples go to the
            // named channel.
            if (!ref) continue;
            GOVRemapChannelEntry entry;
            if (ref->component < 0) {
                entry.mode = GOVRemapChannelEntry::kConvert;
                entry.space = ref->space;
            } else {
                entry.space = ref->space;
                entry.destination = ref->name;
            }
            map.Set(names[k], entry);
        }
        if (!RemapImageChannels(processTarget, map, *image, target.Get())) return 0;
    } else {
        if (target.Get() == space.Get()) return 0;
        const bool gray = GOVDNKind(space.Get()) == GOColorSpaceResource::kDeviceGray;
        image->SetColorSpace(target.Get());
        // Gray levels become tints of black: white paper is no ink.
        if (gray) image->ApplyFilter(new GOColorInvertingFilter());
    }
    LogSpaces(indexed ? GOVDNBase(space.Get()) : space.Get(), image->GetColorSpace());
    return 3;
}

int32_t GOVChangeDeviceNRemap::ChangeImage(GOImage* object) {
    if (!object) return 0;
    // The key is taken before the image is altered, so a later use of the same source image finds
    // the converted resource and shares it.
    const ImageKey key(object);
    auto cached = key.IsEmpty() ? fImageCache.end() : fImageCache.find(key);
    if (cached != fImageCache.end()) {
        GSharedObject<GOColorSpaceResource> before(object->GetColorSpace());
        object->SetImageResource(cached->second.Get());
        LogSpaces(before.Get(), object->GetColorSpace());
        return 3;
    }
    // The reference keeps the old resource alive, so the pointer comparison below cannot be fooled
    // by a new resource at the same address.
    GSharedObject<GOImageResource> original(object->GetImageResource());
    const int32_t result = ChangeImageInterface(object);
    // Only a swapped resource is cached. When the image still has the resource it came with, there
    // is no replacement to hand to later uses.
    if (result == 3 && !key.IsEmpty() && object->GetImageResource() != original.Get())
        fImageCache[key] = object->GetImageResource();
    return result;
}

// Logs nothing itself: the swap is handed to the strategy, and ChangeShading or ChangeColors picks
// it up through TakeReplaced and logs the hit.
int32_t GOVChangeDeviceNRemap::ChangeShadingResource(GOShadingResource* shading) {
    if (!shading) return 0;
    GOColorSpaceResource* space = shading->GetColorSpace();
    if (!space || GOVDNKind(space) == GOColorSpaceResource::kIndexed) return 0;
    GOColorSpaceResource* processTarget = ProcessTarget(space);
    if (!processTarget) return 0;
    bool structural = false;
    ColorantRemapTable remap;
    GSharedObject<GOColorSpaceResource> target = RemapSpace(processTarget, structural, remap);
    if (!target) return 0;
    GSharedObject<GOShadingResource> made;
    if (structural) {
        ConvertShadingChannels(made, target.Get(), remap, *shading, processTarget);
    } else {
        if (target.Get() == space) return 0;
        GODocument* document = GOContext::CurrentDocument();
        if (!document) return 0;
        // The space is set on a deep copy, so the original shading stays as it was until the
        // strategy replaces it.
        GOCloneStrategyDeepRes deep(document->GetGADoc(), 1);
        made = static_cast<GOShadingResource*>(deep.CloneResource(shading));
        if (made) made->SetColorSpace(target.Get());
    }
    if (!made) return 0;
    GetWalkStrategy()->ReplaceResource(shading, made.Get(), false);
    fChanged = true;
    return 3;
}

// Does no conversion; it turns a pending resource swap into a logged change of the shading object.
int32_t GOVChangeDeviceNRemap::ChangeShading(GOShading*) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    if (!strategy || !strategy->TakeReplaced()) return 0;
    fChanged = true;
    LogHit();
    return 3;
}
