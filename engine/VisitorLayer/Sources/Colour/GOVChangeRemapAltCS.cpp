/*
 * Gives Separation and DeviceN colour spaces new CMYK alternates from named colour values.
 * ChangeColorSpaceResource looks up the colorants through FindValues, edits a copy of the space
 * and has the walk strategy put that copy in place of the original; the hooks for painted objects
 * then only report what was replaced. The copies live in fCopies until FinishRun. The user's
 * mapping is held in fMapping and is mirrored in one parameter, and it is stored as UTF-8 text.
 */
#include "GOVChangeRemapAltCS.h"

#include "GDictText.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOContext.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOSeparationSpace.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPair.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVRemapAltName = 494050;
constexpr int32_t kGOVRemapAltMessage = 4309992;
constexpr uint32_t kGOVRemapAltCategory = 4096;
constexpr int32_t kGOVRemapAltKeyMapping = 0;
const char* const kGOVRemapAltParameter = "UserMapping";

// Values are fractions from 0 to 1, not percentages. "None" paints nothing and "All" paints full
// ink on all four process colours.
GOVCMYKColorLibrary GOVRemapAltMakeBuiltIn() {
    GOVCMYKColorLibrary library;
    library.Add(GString("None"), 0, 0, 0, 0);
    library.Add(GString("Cyan"), 1, 0, 0, 0);
    library.Add(GString("Magenta"), 0, 1, 0, 0);
    library.Add(GString("Yellow"), 0, 0, 1, 0);
    library.Add(GString("Black"), 0, 0, 0, 1);
    library.Add(GString("All"), 1, 1, 1, 1);
    return library;
}

GTable<GOVCMYKColorLibrary> GOVRemapAltOneEmptyLibrary() {
    GTable<GOVCMYKColorLibrary> out;
    out.Append(GOVCMYKColorLibrary());
    return out;
}

// The document new objects of the run go into: the current one, else the
// space's own.
GADoc GOVRemapAltTargetDoc(GOColorSpaceResource* space) {
    if (GODocument* current = GOContext::CurrentDocument()) return current->GetGADoc();
    return space->GetObject().GetDoc();
}

}  // namespace

GOVChangeRemapAltCS::GOVChangeRemapAltCS() : GOVChangeRemapAltCS(GOVRemapAltOneEmptyLibrary()) {}

GOVChangeRemapAltCS::GOVChangeRemapAltCS(const GTable<GOVCMYKColorLibrary>& mapping) : fMapping(mapping) {
    // Two kinds of object are asked for: content for the four reporting hooks, and colour spaces
    // for the hook that does the replacing.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRemapAltCategory);
}

// fCopies is left out on purpose of the list: it starts empty, so a clone holds no spaces from the
// run of its source.
GOVChangeRemapAltCS::GOVChangeRemapAltCS(const GOVChangeRemapAltCS& other)
    : GOVDefaultChange(other), fMapping(other.fMapping) {}

GOVChangeRemapAltCS::~GOVChangeRemapAltCS() = default;

const GOVCMYKColorLibrary& GOVChangeRemapAltCS::BuiltInLibrary() {
    // Made once for the process (at registration) and kept until it exits.
    static const GOVCMYKColorLibrary library = GOVRemapAltMakeBuiltIn();
    return library;
}

void GOVChangeRemapAltCS::Register() {
    // Builds the static library now, so that later lookups only read it.
    BuiltInLibrary();
    GOVRegistry::RegisterPrototype(new GOVChangeRemapAltCS());
}

GOVisitorBase* GOVChangeRemapAltCS::Clone() const {
    GOVChangeRemapAltCS* clone = new GOVChangeRemapAltCS(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemapAltCS::GetName(GString& out) const { GStringTable::GetString(kGOVRemapAltName, out); }

void GOVChangeRemapAltCS::SetUserMapping(const GTable<GOVCMYKColorLibrary>& mapping) {
    fMapping = mapping;
    UpdateParameters();
}

void GOVChangeRemapAltCS::SaveParameters(GOValueDict& stored) {
    GString text;
    GOVCMYKColorLibrary::TableToText(fMapping, text);
    GBuffer bytes;
    text.ConvertTo(bytes, GUTF8Encoding::Instance());
    stored.PutBytes(kGOVRemapAltKeyMapping, bytes, true);
}

void GOVChangeRemapAltCS::LoadParameters(const GOValueDict& stored) {
    // Cleared first, so a dictionary without the mapping leaves no user libraries at all and
    // lookups use the built-in one alone.
    fMapping.RemoveAll();
    GBuffer bytes;
    if (stored.GetBytes(kGOVRemapAltKeyMapping, bytes))
        GOVCMYKColorLibrary::TableFromText(GString(bytes, GUTF8Encoding::Instance()), fMapping);
    UpdateParameters();
}

void GOVChangeRemapAltCS::PublishParameters() { SetParameter(GBuffer(kGOVRemapAltParameter), GValue(fMapping)); }

void GOVChangeRemapAltCS::UpdateParameters() { ReplaceParameter(GBuffer(kGOVRemapAltParameter), GValue(fMapping)); }

void GOVChangeRemapAltCS::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer(kGOVRemapAltParameter));
    // A missing parameter or one of another type keeps the present mapping, where LoadParameters
    // would have emptied it.
    if (value && value->GetType() == GValueTypeOf<GTable<GOVCMYKColorLibrary>>::kType) value->GetValue(fMapping);
}

void GOVChangeRemapAltCS::SetUpMessages() { SetMessage(kGOVRemapAltMessage); }

void GOVChangeRemapAltCS::FinishRun() {
    fCopies.RemoveAll();
    GOVDefaultChange::FinishRun();
}

// The first hit wins, so a user entry named "Black" overrides the built-in values for that name.
bool GOVChangeRemapAltCS::FindValues(const GBuffer& colorant, GOVCMYKColorEntry& out) const {
    const GString name(colorant, GUTF8Encoding::Instance());
    for (int32_t i = 0; i < fMapping.Count(); ++i)
        if (fMapping[i].Get(name, out)) return true;
    return BuiltInLibrary().Get(name, out);
}

// Builds a PostScript calculator function that takes n tints and leaves C, M, Y and K. With two
// colorants whose cyan values are 1 and 0.8, tints 0.5 and 1 sum to 1.3, which the clamp turns
// into 1.
GString GOVChangeRemapAltCS::CalculatorProgram(const GTable<GOVCMYKColorEntry>& values) {
    const int32_t n = values.Count();
    GString program("{ ");
    for (int32_t output = 0; output < 4; ++output) {
        for (int32_t j = 0; j < n; ++j) {
            const GOVCMYKColorEntry& v = values[j];
            const double value = output == 0 ? v.cyan : output == 1 ? v.magenta : output == 2 ? v.yellow : v.black;
            // The index operand stays n - 1 for every colorant, because each product pushed on the
            // stack moves the tints one place down. With tints t0 t1, "1 index" fetches t0; once
            // t0's product lies on top, the same "1 index" fetches t1.
            program.Append(GString(n - 1));
            program.Append(GString(" index "));
            program.Append(GDictTextFromDouble(value));
            program.Append(GString(" mul "));
        }
        for (int32_t j = 1; j < n; ++j) program.Append(GString("add "));
        program.Append(GString("dup 1 gt { pop 1 } if "));
        // Rolls the finished sum below the n tints, so they are on top again for the next output.
        // For n = 2, "3 1 roll" turns t0 t1 c into c t0 t1, and after the fourth round the stack
        // is c m y k t0 t1.
        program.Append(GString(n + 1));
        program.Append(GString(" 1 roll "));
    }
    // Drops the tints, which leaves just the four results in the order DeviceCMYK expects.
    for (int32_t j = 0; j < n; ++j) program.Append(GString("pop "));
    program.Append(GString("}"));
    return program;
}

// The result is a borrowed pointer: fCopies holds the reference until FinishRun, so callers must
// not keep it beyond the run. Null means that cloning failed.
GOColorSpaceResource* GOVChangeRemapAltCS::CopyForRun(GOColorSpaceResource* space) {
    GOCloneStrategyDeepRes deep(GOVRemapAltTargetDoc(space), 1);
    GSharedObject<GOColorSpaceResource> copy(static_cast<GOColorSpaceResource*>(deep.CloneResource(space)));
    if (!copy) return nullptr;
    fCopies.Append(copy);
    return copy.Get();
}

void GOVChangeRemapAltCS::SetLinearAlternate(GOSeparationSpace& separation, const GOVCMYKColorEntry& values) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return;
    GTable<GPair<double, double>> pairs;
    // Each pair runs from 0 at tint 0 to the ink's value at tint 1; magenta 0.8 therefore gives
    // 0.4 at tint 0.5.
    for (double value : {values.cyan, values.magenta, values.yellow, values.black})
        pairs.Append(GPair<double, double>(0.0, value));
    GSharedObject<GOFunction> ramp(factory->CreateTintRampFunction(separation.GetObject().GetDoc(), 0, 1, pairs));
    // The ramp is made before either setter is called, so a failure leaves the old alternate and
    // the old transform together. They have to match, since the transform's outputs are components
    // of the alternate.
    if (!ramp) return;
    separation.SetAlternateSpace(factory->GetDeviceCMYKSpace());
    separation.SetTintTransform(ramp.Get());
}

int32_t GOVChangeRemapAltCS::RemapSeparation(GOColorSpaceResource* space, const GOVCMYKColorEntry& values) {
    auto* copy = dynamic_cast<GOSeparationSpace*>(CopyForRun(space));
    if (!copy) return 0;
    SetLinearAlternate(*copy, values);
    GetWalkStrategy()->ReplaceResource(space, copy, false);
    LogHit();
    return 3;
}

int32_t GOVChangeRemapAltCS::RemapDeviceN(GOColorSpaceResource* space) {
    auto* deviceN = static_cast<GODeviceNSpace*>(space);
    GTable<GBuffer> names;
    deviceN->GetColorantNames(names);
    if (names.IsEmpty()) return 0;
    GTable<GOVCMYKColorEntry> values;
    for (int32_t i = 0; i < names.Count(); ++i) {
        GOVCMYKColorEntry entry;
        // All or nothing: a single unknown colorant ends the remap before any copy is made.
        if (!FindValues(names[i], entry)) return 0;
        values.Append(entry);
    }
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return 0;
    auto* copy = dynamic_cast<GODeviceNSpace*>(CopyForRun(space));
    if (!copy) return 0;
    copy->RemoveNChannelEntries();
    GSharedObject<GOFunction> transform(factory->CreateCalculatorFunction(
        copy->GetObject().GetDoc(), names.Count(), 4, CalculatorProgram(values)));
    // Leaving here does not touch the document's use of the space, as the copy is only put in
    // place by ReplaceResource below.
    if (!transform) return 0;
    copy->SetAlternateSpace(factory->GetDeviceCMYKSpace());
    copy->SetTintTransform(transform.Get());
    // The colorants' own Separations, where the attributes describe them.
    for (int32_t i = 0; i < names.Count(); ++i) {
        auto* separation = dynamic_cast<GOSeparationSpace*>(copy->FindColorant(names[i]));
        if (!separation) continue;
        GTable<GBuffer> own;
        separation->GetColorantNames(own);
        GOVCMYKColorEntry entry;
        // Only a description with exactly one known name gets a new ramp; the others stay as they
        // are, and the DeviceN space is still replaced.
        if (own.Count() == 1 && FindValues(own[0], entry)) SetLinearAlternate(*separation, entry);
    }
    GetWalkStrategy()->ReplaceResource(space, copy, false);
    LogHit();
    return 3;
}

// Spaces of other types return 0, as does a Separation that does not report exactly one colorant
// name.
int32_t GOVChangeRemapAltCS::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    if (!space) return 0;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation: {
            GTable<GBuffer> names;
            static_cast<GOSeparationSpace*>(space)->GetColorantNames(names);
            GOVCMYKColorEntry values;
            if (names.Count() != 1 || !FindValues(names[0], values)) return 0;
            return RemapSeparation(space, values);
        }
        case GOColorSpaceResource::kDeviceN:
            return RemapDeviceN(space);
        default:
            return 0;
    }
}

// The replacement itself has happened in the colour space hook, so these four hooks edit nothing
// themselves.
int32_t GOVChangeRemapAltCS::ChangeShading(GOShading*) { return ReportReplacedResources(); }
int32_t GOVChangeRemapAltCS::ChangeImageInterface(GOImageInterface*) { return ReportReplacedResources(); }
int32_t GOVChangeRemapAltCS::ChangeText(GOText*) { return ReportReplacedResources(); }
int32_t GOVChangeRemapAltCS::ChangePath(GOPath*) { return ReportReplacedResources(); }
