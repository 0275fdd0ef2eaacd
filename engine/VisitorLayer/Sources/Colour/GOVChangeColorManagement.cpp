/*
 * Sets up colour conversion for a page by writing profiles, rendering intents, override modes and
 * device links into GCColorManipulation. The settings exist twice, at index 0 for objects and 1
 * for images, and BeginPage writes them to the matching stacks through WritePart. Each part has
 * eight profile choices, source and target in turn for four colour families. The settings are also
 * published as parameters and stored in a dictionary, where profiles travel apart from their
 * names, as fill colour spaces of carrier paths in a container. Saving and loading must go through
 * the choices in the same order, since carriers are matched by position.
 */
#include "GOVChangeColorManagement.h"

#include <memory>
#include <type_traits>

#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GCColorSpace.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOEngineColorSpaces.h"
#include "GOICCSpace.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GPtrTable.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCMName = 410600;
constexpr int32_t kGOVCMContentKey = 2147483632;
// Both ranges are indexed by part * 8 + k. The Lab target of the images is part 1, k 7, index 15,
// so its flag is at 1015 and its name at 2015.
constexpr int32_t kGOVCMFlagKeys = 1000;
constexpr int32_t kGOVCMNameKeys = 2000;
const char* const kGOVCMCarrierTag = "ChangeColorRemapping";
const char* const kGOVCMImagesSuffix = "_Images";

// The families of the choices by slot, and the slot of a family.
const int32_t kGOVCMFamilies[4] = {2, 3, 4, 8};

// Gives -1 for a family outside the table, which callers must test before they compute an index
// from it.
int32_t GOVCMSlot(int32_t family) {
    for (int32_t slot = 0; slot < 4; ++slot)
        if (kGOVCMFamilies[slot] == family) return slot;
    return -1;
}

// A choice index holds slot and role together: index 5 is slot 5 / 2 = 2, family 4, and being odd
// it is a target. The order of kGOVCMChoiceNames must agree with this; its entry 5 is
// TargetDeviceCMYK.
int32_t GOVCMFamilyOf(int32_t index) { return kGOVCMFamilies[index / 2]; }
int32_t GOVCMRoleOf(int32_t index) { return index % 2 == 0 ? NamedColorSpace::kSource : NamedColorSpace::kTarget; }

const char* const kGOVCMChoiceNames[GOVChangeColorManagement::kChoiceCount] = {
    "SourceDeviceGray", "TargetDeviceGray", "SourceDeviceRGB", "TargetDeviceRGB",
    "SourceDeviceCMYK", "TargetDeviceCMYK", "SourceLab",       "TargetLab"};

// Part 0 keeps the bare name and part 1 gets the suffix, so CMMMode becomes CMMMode_Images.
GBuffer GOVCMName(const char* name, int32_t part) {
    GBuffer out(name);
    if (part == GOVChangeColorManagement::kImages) out.Append(GBuffer(kGOVCMImagesSuffix));
    return out;
}

// A reader of its own over a copy of the profile's bytes, for a level to own.
GICCProfileReader* GOVCMReader(const GBuffer& bytes) {
    return new GICCProfileReader(new GMemoryInStream(new GBuffer(bytes)), true);
}

// Writes one choice into the stack for its family, on the given side (0
// source, 1 target).
void GOVCMPublish(const NamedColorSpace& choice, int32_t side, int32_t stack) {
    GCColorManipulation& context = GCColorManipulation::Instance();
    const int32_t family = choice.GetFamily();
    // A profile is tested for first, so it wins over the default and none states. The mode written
    // is 1 for a profile, 0 for the default and 2 for none.
    if (choice.HasProfile()) {
        context.SetProfile(family, side, GOVCMReader(choice.GetProfile()->GetBytes()), stack);
        context.SetProfileMode(family, side, 1, stack);
    } else if (choice.IsDefault()) {
        context.SetProfileMode(family, side, 0, stack);
    } else if (choice.IsNone()) {
        context.SetProfileMode(family, side, 2, stack);
    }
    // A profile that could not be read writes nothing.
}

// The carrier of a profile: a square filled with a colour of an ICCBased
// space over the profile (in the scratch document), without values; null
// for a profile of none of the four families.
GOPath* GOVCMCarrier(const NamedColorSpace& choice) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GODocument* scratch = GODocument::GetScratchDocument();
    if (!factory || !scratch || !choice.HasProfile()) return nullptr;
    const GBuffer& bytes = choice.GetProfile()->GetBytes();
    // This engine space serves to get the value ranges and is freed on return; the document's
    // space is built from the bytes themselves.
    std::unique_ptr<GCColorSpace> engine;
    int32_t components = 0;
    // The profile's own colour space decides here, not the family of the choice. The component
    // count must match it, as it limits the ranges below and is passed on to the factory.
    switch (choice.GetProfile()->GetColorSpace()) {
        case 2: engine.reset(new GCICCBasedGray(GOVCMReader(bytes))); components = 1; break;
        case 3: engine.reset(new GCICCBasedRGB(GOVCMReader(bytes))); components = 3; break;
        case 4: engine.reset(new GCICCBasedCMYK(GOVCMReader(bytes))); components = 4; break;
        case 8: engine.reset(new GCICCBasedLab(GOVCMReader(bytes))); components = 3; break;
        default: return nullptr;
    }
    GTable<double> flat;
    engine->GetRanges(flat);
    GTable<GORange> ranges;
    // The flat list holds minimum and maximum in pairs. Six numbers for an RGB profile give three
    // ranges; pairs beyond the component count and a single number left at the end are ignored.
    for (int32_t i = 0; i + 1 < flat.Count() && ranges.Count() < components; i += 2)
        ranges.Append(GORange{flat[i], flat[i + 1]});
    GMemoryInStream stream(bytes);
    GOColorSpaceResource* space = factory->CreateICCBasedSpace(scratch->GetGADoc(), stream, components, ranges);
    if (!space) return nullptr;
    return GOVisitorBase::MakeColorCarrier(GOColorSpec(space), false);
}

// The profile a carrier holds, or none: the carrier must be a filled path
// whose fill space is an ICCBased space with a profile the reader takes.
GOVICCProfileRef GOVCMCarrierProfile(GOContentObject* carrier) {
    // The cast gives null for a null carrier as well as for another kind of object, so both end as
    // no profile.
    GOPath* path = dynamic_cast<GOPath*>(carrier);
    if (!path || !path->IsFilled()) return nullptr;
    GOICCSpace* space = dynamic_cast<GOICCSpace*>(path->GetFillColor().GetColorSpace());
    if (!space) return nullptr;
    const std::unique_ptr<GICCProfileReader> reader(LoadICCProfile(space));
    if (!reader || !reader->IsValid()) return nullptr;
    return GOVICCProfile::FromBytes(reader->GetData());
}

std::string GOVCMText(const GString& text) { return "\"" + text.ToStdString(GUTF8Encoding::Instance()) + "\""; }

}  // namespace

// The eleven results differ from one another, which lets ColorTypeOfSpaceKind find the type again
// by comparing. A type outside 1 to 11 gives 0.
int32_t ColorTypeToSpaceKinds(int32_t colorType) {
    switch (colorType) {
        case 1: return 520;
        case 2: return 513;
        case 3: return 514;
        case 4: return 1032;
        case 5: return 1025;
        case 6: return 1028;
        case 7: return 1152;
        case 8: return 32;
        case 9: return 64;
        case 10: return 16;
        case 11: return 2048;
        default: return 0;
    }
}

// Compares whole values, not single bits: 513 gives type 2, but 512 gives 0. Type 11 is reached
// from three kinds, its own 2048 and the two cases here.
int32_t ColorTypeOfSpaceKind(int32_t kind) {
    switch (kind) {
        case 4096:
        case 8192: return 11;
        default:
            for (int32_t type = 1; type <= 11; ++type)
                if (ColorTypeToSpaceKinds(type) == kind) return type;
            return 0;
    }
}

// Every choice needs the family and role that belong to its index before PublishParameters puts
// the choices into the parameters.
GOVChangeColorManagement::GOVChangeColorManagement() {
    for (int32_t part = 0; part < 2; ++part)
        for (int32_t k = 0; k < kChoiceCount; ++k) fChoices[part][k] = NamedColorSpace(GOVCMFamilyOf(k), GOVCMRoleOf(k));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0);
}

void GOVChangeColorManagement::Register() { GOVRegistry::RegisterPrototype(new GOVChangeColorManagement()); }

GOVisitorBase* GOVChangeColorManagement::Clone() const {
    GOVChangeColorManagement* clone = new GOVChangeColorManagement(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeColorManagement::GetName(GString& out) const { GStringTable::GetString(kGOVCMName, out); }

void GOVChangeColorManagement::SetSourceProfileFile(int32_t family, const GPathName& path, int32_t part) {
    // A family outside the four is ignored without a message. Family 4 has slot 2, so its source
    // is choice 4 and its target choice 5.
    const int32_t slot = GOVCMSlot(family);
    if (slot >= 0) fChoices[Index(part)][2 * slot].SetProfileFile(path, NamedColorSpace::kSource, family);
}

void GOVChangeColorManagement::SetTargetProfileFile(int32_t family, const GPathName& path, int32_t part) {
    const int32_t slot = GOVCMSlot(family);
    if (slot >= 0) fChoices[Index(part)][2 * slot + 1].SetProfileFile(path, NamedColorSpace::kTarget, family);
}

// An index out of range changes nothing here, while GetProfileChoice answers it with choice 0 of
// the part because it has to return a reference to something.
void GOVChangeColorManagement::SetProfileChoice(int32_t part, int32_t index, const NamedColorSpace& choice) {
    if (index >= 0 && index < kChoiceCount) fChoices[Index(part)][index] = choice;
}

const NamedColorSpace& GOVChangeColorManagement::GetProfileChoice(int32_t part, int32_t index) const {
    return fChoices[Index(part)][index >= 0 && index < kChoiceCount ? index : 0];
}

// The space argument is a slot from 0 to 3, not a family: space 2 with the target side reads
// choice 2 * 2 + 1 = 5.
GString GOVChangeColorManagement::GetProfileName(int32_t part, int32_t space, int32_t side) const {
    return GetProfileChoice(part, 2 * space + (side == kTarget ? 1 : 0)).GetName();
}

// Parameters are found by name, so a setting added here also needs an entry in UpdateParameters
// and ApplyParameters, spelled the same, or its value will not be refreshed or read back.
void GOVChangeColorManagement::PublishParameters() {
    SetParameter(GBuffer("AllObjectsSame"), GValue(fAllObjectsSame));
    for (int32_t k = 0; k < kChoiceCount; ++k) SetParameter(GBuffer(kGOVCMChoiceNames[k]), GValue(fChoices[0][k]));
    SetParameter(GBuffer("CMMMode"), GValue(fCMMMode[0]));
    SetParameter(GBuffer("SameAsSource"), GValue(fSameAsSource[0]));
    SetParameter(GBuffer("RenderingIntent"), GValue(fRenderingIntent[0]));
    SetParameter(GBuffer("EngineType"), GValue(fEngineType));
    SetParameter(GBuffer("OverrideSourceProfiles"), GValue(fOverrideSource[0]));
    SetParameter(GBuffer("OverrideTargetProfiles"), GValue(fOverrideTarget[0]));
    SetParameter(GBuffer("UseBlackPointCompensation"), GValue(fBlackPointCompensation));
    for (int32_t k = 0; k < kChoiceCount; ++k)
        SetParameter(GOVCMName(kGOVCMChoiceNames[k], kImages), GValue(fChoices[1][k]));
    SetParameter(GOVCMName("OverrideSourceProfiles", kImages), GValue(fOverrideSource[1]));
    SetParameter(GOVCMName("OverrideTargetProfiles", kImages), GValue(fOverrideTarget[1]));
    SetParameter(GOVCMName("CMMMode", kImages), GValue(fCMMMode[1]));
    SetParameter(GOVCMName("SameAsSource", kImages), GValue(fSameAsSource[1]));
    SetParameter(GOVCMName("RenderingIntent", kImages), GValue(fRenderingIntent[1]));
}

void GOVChangeColorManagement::UpdateParameters() {
    ReplaceParameter(GBuffer("AllObjectsSame"), GValue(fAllObjectsSame));
    for (int32_t part = 0; part < 2; ++part) {
        for (int32_t k = 0; k < kChoiceCount; ++k)
            ReplaceParameter(GOVCMName(kGOVCMChoiceNames[k], part), GValue(fChoices[part][k]));
        ReplaceParameter(GOVCMName("CMMMode", part), GValue(fCMMMode[part]));
        ReplaceParameter(GOVCMName("SameAsSource", part), GValue(fSameAsSource[part]));
        ReplaceParameter(GOVCMName("RenderingIntent", part), GValue(fRenderingIntent[part]));
        ReplaceParameter(GOVCMName("OverrideSourceProfiles", part), GValue(fOverrideSource[part]));
        ReplaceParameter(GOVCMName("OverrideTargetProfiles", part), GValue(fOverrideTarget[part]));
    }
    ReplaceParameter(GBuffer("EngineType"), GValue(fEngineType));
    ReplaceParameter(GBuffer("UseBlackPointCompensation"), GValue(fBlackPointCompensation));
}

void GOVChangeColorManagement::ApplyParameters() {
    auto read = [this](const GBuffer& name, auto& field) {
        const GValue* value = FindParameter(name);
        using Field = std::decay_t<decltype(field)>;
        // A parameter that is absent or of another type leaves the field as it is. The decay
        // strips the reference from the deduced type, so that the type lookup is made for the
        // plain field type.
        if (value && value->GetType() == GValueTypeOf<Field>::kType) value->GetValue(field);
    };
    read(GBuffer("AllObjectsSame"), fAllObjectsSame);
    for (int32_t part = 0; part < 2; ++part) {
        for (int32_t k = 0; k < kChoiceCount; ++k) read(GOVCMName(kGOVCMChoiceNames[k], part), fChoices[part][k]);
        read(GOVCMName("CMMMode", part), fCMMMode[part]);
        read(GOVCMName("SameAsSource", part), fSameAsSource[part]);
        read(GOVCMName("RenderingIntent", part), fRenderingIntent[part]);
        read(GOVCMName("OverrideSourceProfiles", part), fOverrideSource[part]);
        read(GOVCMName("OverrideTargetProfiles", part), fOverrideTarget[part]);
    }
    read(GBuffer("EngineType"), fEngineType);
    read(GBuffer("UseBlackPointCompensation"), fBlackPointCompensation);
}

void GOVChangeColorManagement::WritePart(int32_t part, int32_t stack) const {
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(fCMMMode[part], stack);
    context.SetRenderingIntent(fRenderingIntent[part], stack);
    // A link is keyed by its pair of source and target type. The stack gets a new reader over the
    // link's data, so the reader kept in fDeviceLinks is not handed away.
    fDeviceLinks[part].ForEach([&](int32_t source, int32_t target, GICCProfileReader* profile) {
        ColorTypePair key;
        key.source = source;
        key.target = target;
        if (profile) context.SetMappedProfile(key, GOVCMReader(profile->GetData()), stack);
        context.SetMappedProfileMode(key, 1, stack);
    });
    for (int32_t slot = 0; slot < 4; ++slot) GOVCMPublish(fChoices[part][2 * slot], 0, stack);
    context.SetOverrideSourceProfiles(fOverrideSource[part], stack);
    // With this flag the source choices are published a second time, on the target side, and the
    // source override serves for both sides. The part's own target choices and target override
    // stay in their fields but have no effect. Each side gets its own reader, because GOVCMPublish
    // creates one per call.
    if (fSameAsSource[part]) {
        for (int32_t slot = 0; slot < 4; ++slot) GOVCMPublish(fChoices[part][2 * slot], 1, stack);
        context.SetOverrideTargetProfiles(fOverrideSource[part], stack);
    } else {
        for (int32_t slot = 0; slot < 4; ++slot) GOVCMPublish(fChoices[part][2 * slot + 1], 1, stack);
        context.SetOverrideTargetProfiles(fOverrideTarget[part], stack);
    }
}

void GOVChangeColorManagement::BeginPage(GOPage*) {
    GCColorManipulation& context = GCColorManipulation::Instance();
    // Engine and black point compensation serve both stacks.
    context.SetEngineType(fEngineType);
    context.SetBlackPointCompensation(fBlackPointCompensation);
    WritePart(0, GCColorManipulation::kObjects);
    // When all objects share the settings, part 0 fills the image stack too; the image settings
    // are kept but not used.
    WritePart(fAllObjectsSame ? 0 : 1, GCColorManipulation::kImages);
}

void GOVChangeColorManagement::SaveParameters(GOValueDict& stored) {
    GOContainerFile* container = GetValueContainer();
    GBuffer name;
    // A dictionary saved before keeps its content name, so a new save stores under the same name.
    // A name is made, unique within the container if there is one, just for the first save.
    if (!stored.GetBytes(kGOVCMContentKey, name)) {
        name = GBuffer("2095");
        if (container) container->MakeUniqueId(name);
        stored.PutBytes(kGOVCMContentKey, name, true);
    }
    GPtrTable<GOContentObject> carriers(true);
    // Carriers are appended without gaps, and the flag tells the loader which choices own one. If
    // only choices 2 and 5 of the objects have profiles, flags 1002 and 1005 are true and their
    // carriers lie at positions 0 and 1.
    auto saveChoices = [&](int32_t part) {
        for (int32_t k = 0; k < kChoiceCount; ++k) {
            const NamedColorSpace& choice = fChoices[part][k];
            const int32_t index = part * kChoiceCount + k;
            stored.PutString(kGOVCMNameKeys + index, choice.GetName());
            // Without a container, or for a profile of another family,
            // nothing carries the profile: the choice keeps its name alone.
            GOPath* carrier = container ? GOVCMCarrier(choice) : nullptr;
            stored.PutBool(kGOVCMFlagKeys + index, carrier != nullptr);
            if (carrier) carriers.Append(carrier);
        }
    };
    // Objects come before images, as in LoadParameters; swapping the two calls would hand profiles
    // to the wrong choices.
    saveChoices(0);
    stored.PutBool(1, fAllObjectsSame);
    stored.PutBool(2, fSameAsSource[0]);
    stored.PutBool(3, fSameAsSource[1]);
    saveChoices(1);
    stored.PutLong(4, fCMMMode[0]);
    stored.PutLong(5, fCMMMode[1]);
    stored.PutLong(6, fRenderingIntent[0]);
    stored.PutLong(7, fRenderingIntent[1]);

    // The version follows from what must be expressed. Version 5 keeps overrides as flags that
    // load as 1 or 2, so an override of 0 needs version 7, and black point compensation needs 8.
    // Overrides 1, 2, 1, 2 without device links save as version 5 and load unchanged. Links of the
    // images do not count while all objects share one setting, since BeginPage then leaves part 1
    // out.
    int32_t version = 7;
    if (fBlackPointCompensation) {
        version = 8;
    } else if (fOverrideSource[0] && fOverrideTarget[0] && fOverrideSource[1] && fOverrideTarget[1] &&
               fDeviceLinks[0].IsEmpty() && (fAllObjectsSame || fDeviceLinks[1].IsEmpty())) {
        version = 5;
    }
    // The engine type goes to two keys; LoadParameters reads it from key 8.
    stored.PutLong(8, fEngineType);
    stored.PutLong(9, fEngineType);
    // These flags cannot tell 0 from 2, as both become false. The exact numbers go to keys 14 to
    // 17 from version 7 on.
    stored.PutBool(10, fOverrideSource[0] == 1);
    stored.PutBool(11, fOverrideTarget[0] == 1);
    stored.PutBool(12, fOverrideSource[1] == 1);
    stored.PutBool(13, fOverrideTarget[1] == 1);
    // Keys of a newer version than the one stored do not stay behind from
    // an earlier save.
    for (int32_t key = 14; key <= 18; ++key) stored.Remove(key);
    if (version >= 7) {
        stored.PutLong(14, fOverrideSource[0]);
        stored.PutLong(15, fOverrideTarget[0]);
        stored.PutLong(16, fOverrideSource[1]);
        stored.PutLong(17, fOverrideTarget[1]);
    }
    if (version >= 8) stored.PutBool(18, fBlackPointCompensation);
    if (container) container->StoreContainer(name, carriers, GBuffer(kGOVCMCarrierTag));
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);
}

void GOVChangeColorManagement::LoadParameters(const GOValueDict& stored) {
    GBuffer name;
    // Without a content name the dictionary is not one of this class's saved lists, and all fields
    // and parameters stay as they were.
    if (!stored.GetBytes(kGOVCMContentKey, name)) return;
    // Older versions lack some of the keys, so the settings first get fixed values; otherwise
    // those of an earlier load would show through.
    fAllObjectsSame = true;
    fSameAsSource[0] = fSameAsSource[1] = false;
    fCMMMode[0] = fCMMMode[1] = 0;
    fRenderingIntent[0] = fRenderingIntent[1] = 0;
    fEngineType = 1;
    fOverrideSource[0] = fOverrideSource[1] = fOverrideTarget[0] = fOverrideTarget[1] = 0;
    fBlackPointCompensation = false;

    GPtrTable<GOContentObject> carriers(true);
    // Without a container the table stays empty, and the choices then come back with their names
    // but no profiles.
    if (GOContainerFile* container = GetValueContainer()) container->FetchContainerContent(name, carriers);
    // One counter runs through both calls of loadChoices. It moves on for a flagged choice even if
    // its carrier yields no profile, so the choices after it still meet their own carriers.
    int32_t nextCarrier = 0;
    auto loadChoices = [&](int32_t part) {
        for (int32_t k = 0; k < kChoiceCount; ++k) {
            const int32_t index = part * kChoiceCount + k;
            // Starts from a fresh choice of the right family and role, so a profile held before
            // the load cannot survive it.
            NamedColorSpace choice(GOVCMFamilyOf(k), GOVCMRoleOf(k));
            GString text;
            if (stored.GetString(kGOVCMNameKeys + index, text)) choice.SetName(text);
            bool hasProfile = false;
            // A flag without its carrier, a carrier without ICCBased fill
            // space and a profile too large to read leave the choice named,
            // without profile.
            if (stored.GetBool(kGOVCMFlagKeys + index, hasProfile) && hasProfile && nextCarrier < carriers.Count())
                if (GOVICCProfileRef profile = GOVCMCarrierProfile(carriers[nextCarrier++])) choice.SetProfile(profile);
            fChoices[part][k] = choice;
        }
    };
    loadChoices(0);

    const int32_t storedVersion = GetStoredVersion(stored);
    // A version outside 1 to 7 is read as 8, the fullest layout: both 0 and 12 become 8. Each
    // block below then tests the lowest version that has its keys.
    const int32_t v = storedVersion >= 1 && storedVersion <= 7 ? storedVersion : 8;
    bool flag = false;
    int32_t number = 0;
    if (v >= 8 && stored.GetBool(18, flag)) fBlackPointCompensation = flag;
    if (v >= 7) {
        if (stored.GetLong(14, number)) fOverrideSource[0] = number;
        if (stored.GetLong(15, number)) fOverrideTarget[0] = number;
        if (stored.GetLong(16, number)) fOverrideSource[1] = number;
        if (stored.GetLong(17, number)) fOverrideTarget[1] = number;
    }
    if (v >= 5) {
        if (stored.GetLong(8, number)) fEngineType = number;
        // Tests the raw number, not v. A stored version below 1 counts as 8 above, yet its flags
        // are read here too and replace what keys 14 to 17 gave.
        if (storedVersion <= 6) {
            int32_t* const overrides[4] = {&fOverrideSource[0], &fOverrideTarget[0], &fOverrideSource[1],
                                           &fOverrideTarget[1]};
            for (int32_t i = 0; i < 4; ++i)
                if (stored.GetBool(10 + i, flag)) *overrides[i] = flag ? 1 : 2;
        }
    }
    if (v >= 4) {
        if (stored.GetLong(5, number)) fCMMMode[1] = number;
        if (stored.GetLong(6, number)) fRenderingIntent[0] = number;
        if (stored.GetLong(7, number)) fRenderingIntent[1] = number;
    }
    // Unlike the other settings, a missing key 4 does not keep the 0 set above but gives -1; below
    // version 3 the 0 stays.
    if (v >= 3) fCMMMode[0] = stored.GetLong(4, number) ? number : -1;
    // Version 1 has no image settings. fAllObjectsSame is then still true, so the images follow
    // the objects.
    if (v >= 2) {
        if (stored.GetBool(1, flag)) fAllObjectsSame = flag;
        if (stored.GetBool(2, flag)) fSameAsSource[0] = flag;
        if (stored.GetBool(3, flag)) fSameAsSource[1] = flag;
        loadChoices(1);
    }
    // The fields were set directly, so the published parameters have to be brought into line at
    // the end.
    UpdateParameters();
}

std::string GOVChangeColorManagement::DescribeArguments() const {
    using std::to_string;
    static const char* const kSlots[4] = {"Gray", "RGB", "CMYK", "Lab"};
    std::string out = "(engine=" + to_string(fEngineType) + ", bpc=" + to_string(fBlackPointCompensation ? 1 : 0) +
                      ", allObjectsSame=" + to_string(fAllObjectsSame ? 1 : 0);
    const char* const names[2] = {"objects", "images"};
    for (int32_t part = 0; part < 2; ++part) {
        out += std::string("; ") + names[part] + ": state=" + to_string(fCMMMode[part]) +
               " intent=" + to_string(fRenderingIntent[part]) + " sourceOverride=" + to_string(fOverrideSource[part]) +
               " targetOverride=" + to_string(fOverrideTarget[part]) +
               " sameAsSource=" + to_string(fSameAsSource[part] ? 1 : 0) + " [";
        bool first = true;
        for (int32_t k = 0; k < kChoiceCount; ++k) {
            const NamedColorSpace& choice = fChoices[part][k];
            // Choices without a profile are left out, even if they have a name. Choice 5 is listed
            // as CMYK target, from 5 / 2 = 2 and the odd index, followed by the profile's
            // description in quotes.
            if (!choice.HasProfile()) continue;
            out += std::string(first ? "" : ", ") + kSlots[k / 2] + (k % 2 ? " target " : " source ") +
                   GOVCMText(choice.GetProfile()->GetDescription());
            first = false;
        }
        out += "]";
    }
    return out + ")";
}
