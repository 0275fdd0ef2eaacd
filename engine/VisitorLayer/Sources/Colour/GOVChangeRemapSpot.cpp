/*
 * Replaces a named spot colour, or every Separation, by gray, by CMYK or by another spot colour in
 * paths, text, images and shadings. A hook first asks RemapColorSpace whether a DeviceN space can
 * simply have its colorant exchanged; otherwise it works out a new colour, converts the image or
 * swaps the space. The target Separation and the remapped spaces are made on demand and shared by
 * all hooks of a run, so PrepareRun and FinishRun have to clear them. Settings pass between
 * fields, published parameters and a stored dictionary, with inks as fractions in the first two
 * and as percentages in the last.
 */
#include "GOVChangeRemapSpot.h"

#include <cstdio>
#include <memory>

#include "GACloneUtilities.h"
#include "GADoc.h"
#include "GAValueUtilities.h"
#include "GCColorManipulation.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOCloneStrategyReplaceRes.h"
#include "GOColorConversion.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODBInterpreter.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOImageConversion.h"
#include "GOImageInterface.h"
#include "GOIndexedSpace.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOSeparationSpace.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTintSpaces.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOColorSpecValue.h"
#include "GrReportDatabase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVRemapSpotName = 492780;
constexpr int32_t kGOVRemapSpotMessage = 4308502;
constexpr int32_t kGOVRemapSpotAllMessage = 4309708;
constexpr int32_t kGOVRemapSpotShadingMessage = 4308301;
constexpr int32_t kGOVRemapSpotReport = 308502;
constexpr int32_t kGOVRemapSpotNoSide = 492797;
constexpr int32_t kGOVRemapSpotNoName = 492798;
constexpr int32_t kGOVRemapSpotNoTarget = 492799;
constexpr int32_t kGOVRemapSpotNoSwatch = 410253;
constexpr uint32_t kGOVRemapSpotCategory = 4096u;
// The report record's remap type, old and new spot names.
constexpr int32_t kGOVRemapSpotTypeField = 16;
constexpr int32_t kGOVRemapSpotOldField = 17;
constexpr int32_t kGOVRemapSpotNewField = 20;
constexpr int32_t kGOVRemapSpotCarrierKey = 2147483632;
const char* const kGOVRemapSpotCarrierName = "RemapSpotColor";

int32_t GOVRSType(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

// Names typed by the user become UTF-8 bytes here, the form in which fOrigName and fTargetName are
// held.
GBuffer GOVRSBytes(const GString& text) {
    GBuffer bytes;
    text.ConvertTo(bytes, GUTF8Encoding::Instance());
    return bytes;
}

GString GOVRSText(const GBuffer& bytes) {
    GString text;
    DecodePDFTextString(bytes, text);
    return text;
}

// The tint of a one-component colour.
double GOVRSTint(const GOColorSpec& color) {
    GTable<double> values;
    color.GetValue()->AppendComponents(values);
    // A colour without components counts as tint 0.
    return values.IsEmpty() ? 0.0 : values[0];
}

GOColorSpec GOVRSColor(GOColorSpaceResource* space, std::initializer_list<double> components) {
    GTable<double> values;
    for (double v : components) values.Append(v);
    return GOColorSpec(space, new GOColorNValue(values));
}

// The colour that paints: an uncoloured pattern's colour in the pattern's
// space, an Indexed colour its table entry; a shading pattern gives a
// colour without value, a coloured tiling pattern its own space.
GOColorSpec* GOVRSEffectiveColor(const GOColorSpec& color) {
    std::unique_ptr<GOColorSpec> resolved(new GOColorSpec(color));
    // The limit of eight steps ends the unwrapping even if the spaces refer to each other in a
    // circle. The loop also stops once a step yields no colour or a colour without a value.
    for (int32_t depth = 0; depth < 8 && resolved && resolved->GetValue(); ++depth) {
        GOColorSpaceResource* space = resolved->GetColorSpace();
        const int32_t type = GOVRSType(space);
        if (type == GOColorSpaceResource::kUncoloredTilingPattern) {
            GOColorSpaceResource* base = UncoloredPatternBase(space);
            if (!base) return nullptr;
            // The value is cloned before reset destroys the colour that it came from.
            resolved.reset(new GOColorSpec(base, resolved->GetValue()->Clone()));
        } else if (type == GOColorSpaceResource::kIndexed) {
            resolved.reset(resolved->GetBaseColor());
        } else if (type == GOColorSpaceResource::kShadingPattern || type == GOColorSpaceResource::kTilingPattern) {
            // The result has a space but no value, and ReplacementColor takes that as nothing to
            // replace, so coloured patterns stay as they are.
            return new GOColorSpec(space);
        } else {
            break;
        }
    }
    // The caller owns the returned colour and has to expect null.
    return resolved.release();
}

template <class T>
void GOVRSRead(GOVisitorBase& visitor, const char* name, T& field) {
    GOVDocumentSupport::ReadParameter(visitor, name, field);
}

}  // namespace

GOVChangeRemapSpot::GOVChangeRemapSpot() : GOVChangeRemapSpot(GString(), kToGray, 0, 0, 0, 0, GString()) {}

// Takes the inks as percentages and keeps them as fractions, so 60 becomes 0.6. Everything else in
// the class works with the fractions.
GOVChangeRemapSpot::GOVChangeRemapSpot(const GString& spotName, int32_t type, double cyan, double magenta,
                                       double yellow, double black, const GString& targetName)
    : fType(type),
      fCyan(cyan / 100),
      fMagenta(magenta / 100),
      fYellow(yellow / 100),
      fBlack(black / 100),
      fOrigName(GOVRSBytes(spotName)),
      fTargetName(GOVRSBytes(targetName)),
      fFromAllSpotColors(false),
      fToRepositoryColor(false),
      fChangeFillColor(true),
      fChangeStrokeColor(true) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRemapSpotCategory);
}

// The target, the two space caches and the name readings are not copied, so a clone does not take
// over spaces made during another run. The shading configuration is copied together with its
// generation, because one cannot be checked without the other.
GOVChangeRemapSpot::GOVChangeRemapSpot(const GOVChangeRemapSpot& other)
    : GOVDefaultChange(other),
      fType(other.fType),
      fCyan(other.fCyan),
      fMagenta(other.fMagenta),
      fYellow(other.fYellow),
      fBlack(other.fBlack),
      fOrigName(other.fOrigName),
      fTargetName(other.fTargetName),
      fFromAllSpotColors(other.fFromAllSpotColors),
      fToRepositoryColor(other.fToRepositoryColor),
      fColorSpec(other.fColorSpec),
      fChangeFillColor(other.fChangeFillColor),
      fChangeStrokeColor(other.fChangeStrokeColor),
      fUnsupported(other.fUnsupported),
      fUnsupportedGeneration(other.fUnsupportedGeneration) {}

GOVChangeRemapSpot::~GOVChangeRemapSpot() = default;

void GOVChangeRemapSpot::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemapSpot()); }

GOVisitorBase* GOVChangeRemapSpot::Clone() const {
    GOVChangeRemapSpot* clone = new GOVChangeRemapSpot(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemapSpot::GetName(GString& out) const { GStringTable::GetString(kGOVRemapSpotName, out); }

// Each setter refreshes the published parameters at once; otherwise a later ApplyParameters would
// bring the old values back.
void GOVChangeRemapSpot::SetFromAllSpotColors(bool on) {
    fFromAllSpotColors = on;
    UpdateParameters();
}

void GOVChangeRemapSpot::SetToRepositoryColor(bool on, const GOColorSpec& color) {
    fToRepositoryColor = on;
    fColorSpec = color;
    UpdateParameters();
}

void GOVChangeRemapSpot::SetChangeColors(bool fill, bool stroke) {
    fChangeFillColor = fill;
    fChangeStrokeColor = stroke;
    UpdateParameters();
}

std::string GOVChangeRemapSpot::DescribeArguments() const {
    auto number = [](double value) {
        char text[40];
        // Inks are shown as percentages. Six significant digits hide the rounding of the
        // multiplication, so 0.29 is written as 29.
        std::snprintf(text, sizeof(text), "%g", value * 100);
        return std::string(text);
    };
    auto quoted = [](const GBuffer& bytes) { return "\"" + GBufferToStdString(bytes) + "\""; };
    std::string out = "(" + quoted(fOrigName) + ", " + std::to_string(fType) + ", " + number(fCyan) + ", " +
                      number(fMagenta) + ", " + number(fYellow) + ", " + number(fBlack) + ", " + quoted(fTargetName) +
                      ")";
    // Only settings that differ from the constructor's defaults are added, which keeps the text of
    // a plain remap short.
    if (fFromAllSpotColors) out += " all";
    if (fToRepositoryColor) out += " repository";
    if (!fChangeFillColor) out += " nofill";
    if (!fChangeStrokeColor) out += " nostroke";
    return out;
}

// Checks the settings in a fixed order and reports only the first problem. The message is written
// only when the result is false.
bool GOVChangeRemapSpot::IsReady(GString& message) {
    int32_t problem = 0;
    if (!fChangeFillColor && !fChangeStrokeColor)
        problem = kGOVRemapSpotNoSide;
    else if (!fFromAllSpotColors && fOrigName.IsEmpty())
        problem = kGOVRemapSpotNoName;
    else if (fType == kToSpot && !fToRepositoryColor && fTargetName.IsEmpty())
        problem = kGOVRemapSpotNoTarget;
    else if (fType == kToSpot && fToRepositoryColor && GOVRSType(fColorSpec.GetColorSpace()) != GOColorSpaceResource::kSeparation)
        problem = kGOVRemapSpotNoSwatch;
    if (!problem) return true;
    GStringTable::GetString(problem, message);
    return false;
}

// Spaces made for an earlier run belong to that run's document, so the target and both caches
// start empty.
void GOVChangeRemapSpot::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    fTarget = nullptr;
    fTargetMade = false;
    fIndexed.clear();
    fRemapped.clear();
}

void GOVChangeRemapSpot::FinishRun() {
    // Drops the references to the run's spaces before the base class finishes.
    fTarget = nullptr;
    fTargetMade = false;
    fIndexed.clear();
    fRemapped.clear();
    GOVDefaultChange::FinishRun();
}

GOColorSpaceResource* GOVChangeRemapSpot::GetTargetSeparation() {
    if (fType != kToSpot) return nullptr;
    if (fTargetMade) return fTarget.Get();
    // Made on first use, when the run's document is current.
    fTargetMade = true;
    if (fToRepositoryColor) {
        if (!fColorSpec.HasColorSpace()) return nullptr;
        GOCloneStrategyMergeRes merge(GOVDocumentSupport::RunDocumentFor(fColorSpec.GetColorSpace()));
        // The swatch is merged into the run's document and written back, so fColorSpec refers to
        // the merged space from here on.
        fColorSpec = GOColorSpec(fColorSpec, merge);
        if (GOVRSType(fColorSpec.GetColorSpace()) == GOColorSpaceResource::kSeparation)
            fTarget = fColorSpec.GetColorSpace();
    } else if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) {
        // The inks are passed as the fractions held in the fields, and the name is turned back
        // from UTF-8 bytes into text.
        fTarget = factory->CreateCMYKSeparationSpace(GOVDocumentSupport::RunDocumentFor(nullptr),
                                                     GString(fTargetName, GUTF8Encoding::Instance()), fCyan,
                                                     fMagenta, fYellow, fBlack);
    }
    return fTarget.Get();
}

// Settings -------------------------------------------------------------

void GOVChangeRemapSpot::SaveParameters(GOValueDict& stored) {
    // Keys 0 to 6 are written in either case; keys 7 to 10 and the swatch follow only when one of
    // the newer settings differs from its default. LoadParameters depends on the same key numbers.
    stored.PutBytes(0, fOrigName, true);
    stored.PutLong(1, fType);
    stored.PutBytes(2, fTargetName, true);
    stored.PutDouble(3, fCyan * 100);
    stored.PutDouble(4, fMagenta * 100);
    stored.PutDouble(5, fYellow * 100);
    stored.PutDouble(6, fBlack * 100);
    if (!fFromAllSpotColors && !fToRepositoryColor && fChangeFillColor && fChangeStrokeColor) {
        // What a version-1 action holds: it reads as one.
        GTable<int32_t> versions;
        versions.Append(1);
        stored.PutLongTable(kKeyVersions, versions);
        return;
    }
    stored.PutBool(7, fFromAllSpotColors);
    stored.PutBool(8, fToRepositoryColor);
    stored.PutBool(9, fChangeFillColor);
    stored.PutBool(10, fChangeStrokeColor);
    // SaveColor gets the key as a variable, and LoadParameters has to start from the same value
    // and carrier name to find the colour again.
    int32_t key = kGOVRemapSpotCarrierKey;
    SaveColor(stored, GetValueContainer(), key, GBuffer(kGOVRemapSpotCarrierName), fColorSpec);
}

void GOVChangeRemapSpot::LoadParameters(const GOValueDict& stored) {
    fOrigName.Clear();
    fTargetName.Clear();
    stored.GetBytes(0, fOrigName);
    GOVDocumentSupport::LoadLong(stored, 1, fType);
    stored.GetBytes(2, fTargetName);
    double* inks[] = {&fCyan, &fMagenta, &fYellow, &fBlack};
    for (int32_t i = 0; i < 4; ++i) {
        // A stored 60 becomes 0.6, and an ink without an entry becomes 0 rather than keeping its
        // old value.
        double percent = 0;
        *inks[i] = stored.GetDouble(3 + i, percent) ? percent / 100 : 0.0;
    }
    // These defaults are exactly the settings that the short form of SaveParameters stands for, so
    // a version-1 dictionary reads back to what was saved. They also replace leftovers of an
    // earlier load.
    fFromAllSpotColors = false;
    fToRepositoryColor = false;
    fChangeFillColor = true;
    fChangeStrokeColor = true;
    fColorSpec = GOColorSpec();
    if (GetStoredVersion(stored) > 1) {
        stored.GetBool(7, fFromAllSpotColors);
        stored.GetBool(8, fToRepositoryColor);
        stored.GetBool(9, fChangeFillColor);
        stored.GetBool(10, fChangeStrokeColor);
        int32_t key = kGOVRemapSpotCarrierKey;
        bool present = false;
        LoadColor(stored, GetValueContainer(), key, fColorSpec, present);
        // Without a stored swatch the colour is emptied again, whatever LoadColor left in it.
        if (!present) fColorSpec = GOColorSpec();
    }
    UpdateParameters();
}

// One list serves both publishing and updating, so a new setting is added once and cannot be
// missing from either. C, M, Y and K are published as fractions, not as the percentages that
// SaveParameters writes.
#define OV_REMAP_SPOT_PARAMETERS(Put)                                                    \
    Put(GBuffer("OrigName"), GValue(GOVRSText(fOrigName)));                              \
    Put(GBuffer("Type"), GValue(fType));                                                 \
    Put(GBuffer("TargetName"), GValue(GOVRSText(fTargetName)));                          \
    Put(GBuffer("C"), GValue(fCyan));                                                    \
    Put(GBuffer("M"), GValue(fMagenta));                                                 \
    Put(GBuffer("Y"), GValue(fYellow));                                                  \
    Put(GBuffer("K"), GValue(fBlack));                                                   \
    Put(GBuffer("FromAllSpotColors"), GValue(fFromAllSpotColors));                       \
    Put(GBuffer("ToRepositoryColor"), GValue(fToRepositoryColor));                       \
    Put(GBuffer("ColorSpec"), GValue(fColorSpec));                                       \
    Put(GBuffer("ChangeFillColor"), GValue(fChangeFillColor));                           \
    Put(GBuffer("ChangeStrokeColor"), GValue(fChangeStrokeColor));

void GOVChangeRemapSpot::PublishParameters() { OV_REMAP_SPOT_PARAMETERS(SetParameter) }

void GOVChangeRemapSpot::UpdateParameters() { OV_REMAP_SPOT_PARAMETERS(ReplaceParameter) }

#undef OV_REMAP_SPOT_PARAMETERS

void GOVChangeRemapSpot::ApplyParameters() {
    // The names become empty when their parameter is missing or no text.
    GString orig, target;
    // The names are read into local text first, because the parameters hold text while the fields
    // hold UTF-8 bytes.
    GOVRSRead(*this, "OrigName", orig);
    GOVRSRead(*this, "TargetName", target);
    fOrigName = GOVRSBytes(orig);
    fTargetName = GOVRSBytes(target);
    GOVRSRead(*this, "Type", fType);
    GOVRSRead(*this, "C", fCyan);
    GOVRSRead(*this, "M", fMagenta);
    GOVRSRead(*this, "Y", fYellow);
    GOVRSRead(*this, "K", fBlack);
    GOVRSRead(*this, "FromAllSpotColors", fFromAllSpotColors);
    GOVRSRead(*this, "ToRepositoryColor", fToRepositoryColor);
    GOVRSRead(*this, "ColorSpec", fColorSpec);
    GOVRSRead(*this, "ChangeFillColor", fChangeFillColor);
    GOVRSRead(*this, "ChangeStrokeColor", fChangeStrokeColor);
}

// Report -----------------------------------------------------------------

void GOVChangeRemapSpot::SetUpMessages() {
    // Message and record values are derived from the settings, so those have to be final when this
    // method is called.
    SetMessage(fFromAllSpotColors ? kGOVRemapSpotAllMessage : kGOVRemapSpotMessage);
    // Indexed by fType, so the order of the entries has to follow the order of the types from
    // kToGray to kToCMYKValues.
    static const int32_t kRequired[3] = {4304006, 4309451, 4304008};
    if (fType >= kToGray && fType <= kToCMYKValues) {
        SetRecordValue(GBuffer("RequiredSpotColor"), kRequired[fType]);
    } else if (fType == kToSpot) {
        GBuffer name;
        if (!fToRepositoryColor) {
            // The required spot is the typed name or, for a swatch, the name of its Separation. A
            // swatch in any other space leaves the name empty.
            name = fTargetName;
        } else if (auto* spot = dynamic_cast<GOSeparationSpace*>(fColorSpec.GetColorSpace())) {
            spot->GetColorantName(name);
        }
        SetRecordText(GBuffer("RequiredSpotColor"), GOVRSText(name));
    }
    // With all spot colours selected there is no single old name to give.
    if (!fFromAllSpotColors) SetRecordText(GBuffer("ActualSpotColor"), GOVRSText(fOrigName));
    fUnsupported = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fUnsupported, kGOVRemapSpotShadingMessage);
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    // The generation is remembered because the pointer in fUnsupported is valid only as long as
    // the database keeps its store.
    fUnsupportedGeneration = database ? database->GetGeneration() : 0;
}

GrRecordConfiguration* GOVChangeRemapSpot::GetUnsupportedShadingConfiguration() const {
    // A committed database emptied its store: the configuration is gone.
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!fUnsupported || !database || database->GetGeneration() != fUnsupportedGeneration) return nullptr;
    return fUnsupported;
}

bool GOVChangeRemapSpot::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without an interpreter nothing is written, yet the result is still true.
    if (!interpreter) return true;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    // A record without the remap type or names gives a line without them.
    GBuffer oldName, newName;
    record.GetBytes(kGOVRemapSpotOldField, oldName);
    GString target;
    // -1 stands for no type; when the record has no type field, the target text stays empty.
    int32_t type = -1;
    if (record.GetLong(kGOVRemapSpotTypeField, type)) {
        if (type >= kToGray && type <= kToCMYKValues) {
            // The texts have consecutive numbers in the order of the types, so a type of 2 reads
            // text 492785. A new type placed among them would shift this mapping.
            GStringTable::GetString(492783 + type, target);
        } else if (type == kToSpot && record.GetBytes(kGOVRemapSpotNewField, newName)) {
            target = GOVRSText(newName);
        }
    }
    interpreter->WriteLine(GODBInterpreter::kSeverityFixed,
                           GOVDocumentSupport::FormatText(kGOVRemapSpotReport, GOVRSText(oldName), target), object.count,
                           0);
    return true;
}

// Matching and remapping -------------------------------------------------

const GTable<GString>& GOVChangeRemapSpot::OrigReadings() const {
    // Made again only when the name changed: every colorant of every colour
    // is matched against them.
    if (!fReadingsMade || !(fReadingsOf == fOrigName)) {
        fOrigReadings.RemoveAll();
        GOGetSpotNameReadings(fOrigName, fOrigReadings);
        // The name is stored beside its readings as the key of this cache, and both have to change
        // together.
        fReadingsOf = fOrigName;
        fReadingsMade = true;
    }
    return fOrigReadings;
}

// Accepts null and spaces of other types and answers false for them, so callers can pass whatever
// lies under an Indexed or pattern space.
bool GOVChangeRemapSpot::SeparationQualifies(GOColorSpaceResource* separation) {
    auto* spot = dynamic_cast<GOSeparationSpace*>(separation);
    if (!spot) return false;
    // In this mode any Separation counts, whatever its name.
    if (fFromAllSpotColors) return true;
    GTable<GBuffer> names;
    spot->GetColorantNames(names);
    // A single name is required, and it is compared with the prepared readings of the wanted name
    // rather than byte by byte.
    return names.Count() == 1 && GOSpotNameMatchesReadings(names[0], fOrigName, OrigReadings());
}

// Returns the position of the first matching colorant, or -1 when there is none, when the space is
// null or not DeviceN, or when no name is set. The setting for all spot colours plays no part
// here: DeviceN colorants are matched by name only.
int32_t GOVChangeRemapSpot::FindMatchingColorant(GOColorSpaceResource* deviceN) const {
    auto* space = dynamic_cast<GODeviceNSpace*>(deviceN);
    if (!space || fOrigName.IsEmpty()) return -1;
    GTable<GBuffer> names;
    space->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i)
        if (GOSpotNameMatchesReadings(names[i], fOrigName, OrigReadings())) return i;
    return -1;
}

// Exchanges the colorant inside a DeviceN space and leaves the number and order of components
// alone, so existing colour values and image samples fit the new space. Null means that this way
// does not apply or did not succeed, and the callers then try their other replacements.
GSharedObject<GOColorSpaceResource> GOVChangeRemapSpot::RemapColorSpace(GOColorSpaceResource* space) {
    if (fType != kToSpot || !space) return nullptr;
    const auto found = fRemapped.find(space);
    if (found != fRemapped.end()) return found->second.copy;
    GSharedObject<GOColorSpaceResource> remapped = MakeRemappedColorSpace(space);
    // A null result is stored as well, so a space without a match is examined once per run and not
    // for each object that uses it.
    fRemapped[space] = SpaceCopy{space, remapped};
    return remapped;
}

GSharedObject<GOColorSpaceResource> GOVChangeRemapSpot::MakeRemappedColorSpace(GOColorSpaceResource* space) {
    // The match is made in the space below any Indexed or pattern layer; the layers are put back
    // at the end.
    GOColorSpaceResource* under = GOGetUnderlyingSpace(space);
    const int32_t index = FindMatchingColorant(under);
    if (index < 0) return nullptr;
    auto* target = dynamic_cast<GOSeparationSpace*>(GetTargetSeparation());
    if (!target) return nullptr;
    GBuffer newName;
    target->GetColorantName(newName);
    auto* deviceN = static_cast<GODeviceNSpace*>(under);
    GTable<GBuffer> names;
    deviceN->GetColorantNames(names);
    const GADoc document = GOVDocumentSupport::RunDocumentFor(space);
    GSharedObject<GOColorSpaceResource> remapped;
    if (names.Count() == 1) {
        // The one colorant becomes the target: its name, alternate and
        // transform, and its entry among the colorants' descriptions.
        remapped = GOVDocumentSupport::FreshSpaceCopy(under);
        auto* copy = dynamic_cast<GODeviceNSpace*>(remapped.Get());
        if (!copy) return nullptr;
        // Kept as a copy, because the next line overwrites names[0] while RemoveColorant still
        // needs the old name.
        const GBuffer oldName = names[0];
        names[0] = newName;
        copy->SetColorantNames(names);
        copy->RemoveColorant(oldName);
        copy->SetColorant(target);
        // Alternate and transform are taken over as a pair, since the transform's outputs are
        // components of that alternate.
        copy->SetAlternateSpace(target->GetAlternateSpace());
        copy->SetTintTransform(target->GetTintTransform());
    } else {
        // The other colorants keep their appearance through a combined
        // transform over the space's own alternate.
        ColorantCombination combination;
        // With colorants Cyan, Gold and Varnish and a match at index 1, the entries are component
        // 0 of the old space, component 0 of the target, and component 2 of the old space. The
        // target always uses component 0 because a Separation has just one tint.
        for (int32_t j = 0; j < names.Count(); ++j) {
            ColorantRef ref;
            ref.space = j == index ? static_cast<GOColorSpaceResource*>(target) : under;
            ref.component = j == index ? 0 : j;
            ref.name = j == index ? newName : names[j];
            combination.Append(ref);
        }
        remapped = MakeCombinedTintSpace(document, combination, deviceN->GetAlternateSpace(), true);
    }
    // A space that was itself the DeviceN space needs no wrapping, and a failed remap is passed on
    // as null.
    if (!remapped || space == under) return remapped;
    // An uncoloured pattern directly over the DeviceN space is rebuilt around the new one; deeper
    // nestings go through the replacement map below.
    if (GOVRSType(space) == GOColorSpaceResource::kUncoloredTilingPattern && UncoloredPatternBase(space) == under)
        return UncoloredPatternOver(space, remapped.Get());
    // Indexed and pattern spaces over the DeviceN space are copied with the
    // new space in its place.
    GAObjectMap replacements;
    replacements.Set(under->GetObject(), remapped->GetObject());
    return GOMakeReplacedColorSpace(space, replacements, document);
}

// Works out a new colour for one side of an element or for a stencil mask. A result without a
// colour space means no change, and each failure on the way ends in that result, so callers only
// have to test HasColorSpace.
GOColorSpec GOVChangeRemapSpot::ReplacementColor(const GOColorSpec& color, GOElement* element, int32_t category,
                                                 bool fill) {
    std::unique_ptr<GOColorSpec> effective(GOVRSEffectiveColor(color));
    // Rejects colours that have nothing to convert, among them shading patterns and coloured
    // tiling patterns, which come back without a value.
    if (!effective || !effective->HasColorSpace() || !effective->GetValue()) return GOColorSpec();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return GOColorSpec();
    GOColorSpaceResource* space = effective->GetColorSpace();
    const GOConversionSettings settings = ElementConversionSettings(element, category, fill ? 1 : 0);
    auto converted = [&](GOColorSpaceResource* target) {
        // The painting colour is converted; a pattern is put around it below.
        GOConversionResult result = ConvertColor(*effective, target, settings);
        return result.IsEmpty() ? GOColorSpec() : GOColorSpec(*result.color);
    };
    GOColorSpec replacement;
    if (GOVRSType(space) == GOColorSpaceResource::kSeparation) {
        if (!SeparationQualifies(space)) return GOColorSpec();
        const double t = GOVRSTint(*effective);
        switch (fType) {
            // A tint counts ink while DeviceGray counts light, so the value is inverted: tint 0.3
            // becomes gray 0.7 and full tint becomes black.
            case kToGray: replacement = GOVRSColor(factory->GetDeviceGraySpace(), {1 - t}); break;
            case kToCMYKEquivalent: replacement = converted(factory->GetDeviceCMYKSpace()); break;
            case kToCMYKValues:
                // The four inks describe the full tint and are scaled down with it: magenta 0.8 at
                // tint 0.5 gives 0.4. The spot's own appearance is not used, unlike in the
                // equivalent case above.
                replacement = GOVRSColor(factory->GetDeviceCMYKSpace(), {t * fCyan, t * fMagenta, t * fYellow, t * fBlack});
                break;
            case kToSpot:
                // The tint is kept and only its space changes, so 0.4 of the old spot becomes 0.4
                // of the target.
                if (GOColorSpaceResource* target = GetTargetSeparation()) replacement = GOVRSColor(target, {t});
                break;
            default: break;
        }
    } else if (FindMatchingColorant(space) >= 0) {
        // The whole DeviceN colour is converted, including the part of its other colorants. For
        // kToSpot nothing is done here, as that exchange is the work of RemapColorSpace.
        if (fType == kToGray) replacement = converted(factory->GetDeviceGraySpace());
        if (fType == kToCMYKEquivalent) replacement = converted(factory->GetDeviceCMYKSpace());
    }
    if (!replacement.HasColorSpace()) return GOColorSpec();
    // A pattern keeps painting its cells, now in the new colour.
    GOColorSpaceResource* painted = color.GetColorSpace();
    if (GOVRSType(painted) == GOColorSpaceResource::kUncoloredTilingPattern &&
        GOVRSType(replacement.GetColorSpace()) != GOColorSpaceResource::kUncoloredTilingPattern) {
        GSharedObject<GOColorSpaceResource> pattern(UncoloredPatternOver(painted, replacement.GetColorSpace()));
        // If no pattern can be made, the change is dropped altogether; a bare colour would paint
        // the area flat instead of the pattern's cells.
        if (!pattern) return GOColorSpec();
        replacement.SetColorSpace(pattern.Get());
    }
    return replacement;
}

// Gives the space that takes the place of a qualifying spot space: the target itself or, for an
// Indexed space, a copy of it over the target. Callers check first that a Separation lies
// underneath.
GSharedObject<GOColorSpaceResource> GOVChangeRemapSpot::TargetFor(GOColorSpaceResource* space) {
    GOColorSpaceResource* target = GetTargetSeparation();
    if (!target) return nullptr;
    if (GOVRSType(space) != GOColorSpaceResource::kIndexed) return target;
    const auto found = fIndexed.find(space);
    if (found != fIndexed.end()) return found->second.copy;
    GSharedObject<GOColorSpaceResource> copy = GOVDocumentSupport::FreshSpaceCopy(space);
    auto* indexed = dynamic_cast<GOIndexedSpace*>(copy.Get());
    if (!indexed) return nullptr;
    // The table can stay as it is, because the old and the new base each have one component, so
    // every entry remains a tint.
    indexed->SetBaseSpace(target);
    // Cached by the old space, so images that share a palette go on sharing one.
    fIndexed[space] = SpaceCopy{space, copy};
    return copy;
}

// Hooks -------------------------------------------------------------------

template <class Element>
int32_t GOVChangeRemapSpot::ChangeColors(Element* element, int32_t category) {
    if (!element) return 0;
    bool changed = false;
    // The two sides are handled on their own, so an element may end up with only one of them
    // changed, and it still counts as one hit.
    for (const bool fill : {true, false}) {
        if (fill ? !(fChangeFillColor && element->IsFilled()) : !(fChangeStrokeColor && element->IsStroked())) continue;
        const GOColorSpec color(fill ? element->GetFillColor() : element->GetStrokeColor());
        GOColorSpec result;
        // With an exchanged colorant the colour keeps its values and moves to the new space; only
        // when that is not possible is a new colour worked out.
        if (GSharedObject<GOColorSpaceResource> space = RemapColorSpace(color.GetColorSpace())) {
            result = color;
            result.SetColorSpace(space.Get());
        } else {
            result = ReplacementColor(color, element, category, fill);
        }
        // No result for this side: it keeps its colour, and the loop goes on with the other one.
        if (!result.HasColorSpace()) continue;
        if (fill)
            element->SetFillColor(result);
        else
            element->SetStrokeColor(result);
        changed = true;
    }
    if (!changed) return 0;
    LogHit();
    return 3;
}

// Passes the category that ElementConversionSettings receives: 1 for paths, 2 for text, and 4 in
// the stencil mask branch of the image hook.
int32_t GOVChangeRemapSpot::ChangePath(GOPath* object) { return ChangeColors(object, 1); }
int32_t GOVChangeRemapSpot::ChangeText(GOText* object) { return ChangeColors(object, 2); }

int32_t GOVChangeRemapSpot::ChangeImageInterface(GOImageInterface* image) {
    // Images have no stroke, so the fill setting alone decides whether they are changed.
    if (!image || !fChangeFillColor) return 0;
    bool changed = false;
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        // The mask's paint value may be held apart from its space; it is cloned into the local
        // colour, because a colour without a value would not be replaced.
        if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
        GOColorSpec result;
        // A stencil mask has no colour space of its own: a renamed space
        // goes into its paint colour.
        if (GSharedObject<GOColorSpaceResource> space = RemapColorSpace(mask.GetColorSpace())) {
            result = mask;
            result.SetColorSpace(space.Get());
        } else {
            result = ReplacementColor(mask, image->GetElement(), 4, true);
        }
        if (result.HasColorSpace()) {
            image->SetMaskColor(result);
            changed = true;
        }
    } else if (GSharedObject<GOColorSpaceResource> space = RemapColorSpace(image->GetColorSpace())) {
        // The samples are not touched: the new space has the same number of components in the same
        // order.
        image->SetColorSpace(space.Get());
        changed = true;
    } else {
        GOColorSpaceResource* own = image->GetColorSpace();
        GOColorSpaceResource* under = GOGetUnderlyingSpace(own);
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        // The test uses the space below a palette, so an Indexed image over the wanted spot
        // qualifies too.
        const bool spot = SeparationQualifies(under);
        if (factory && (spot || FindMatchingColorant(under) >= 0)) {
            if (fType == kToGray) {
                changed = ConvertImage(image, factory->GetDeviceGraySpace());
            } else if (fType == kToCMYKEquivalent) {
                changed = ConvertImage(image, factory->GetDeviceCMYKSpace());
            } else if (fType == kToSpot && spot) {
                // The image's own space is passed, not the one underneath, so that a palette is
                // kept. DeviceN images have had their chance in RemapColorSpace above.
                if (GSharedObject<GOColorSpaceResource> target = TargetFor(own)) {
                    image->SetColorSpace(target.Get());
                    changed = true;
                }
            }
        }
    }
    if (!changed) return 0;
    LogHit();
    return 3;
}

// Only the space of a shading is ever exchanged. Its colour values remain valid because they are
// tints with the same number of components as before.
int32_t GOVChangeRemapSpot::ChangeShading(GOShading* object) {
    if (!object || !object->GetShadingResource()) return 0;
    GOColorSpaceResource* own = object->GetColorSpace();
    bool changed = false;
    if (GSharedObject<GOColorSpaceResource> space = RemapColorSpace(own)) {
        object->SetColorSpace(space.Get());
        changed = true;
    } else if (SeparationQualifies(GOGetUnderlyingSpace(own))) {
        if (fType == kToSpot) {
            if (GSharedObject<GOColorSpaceResource> target = TargetFor(own)) {
                object->SetColorSpace(target.Get());
                changed = true;
            }
        } else {
            // Gray and CMYK replacements of a shading's spot are not made:
            // the shading stays and is reported.
            ConfigurationScope scope(*this, GetUnsupportedShadingConfiguration());
            // Logged while the scope is in force, so the hit goes to the configuration for
            // unsupported shadings. The scope ends with this block, and since changed is still
            // false the method returns 0 without logging a second, ordinary hit.
            LogHit();
        }
    }
    if (!changed) return 0;
    LogHit();
    return 3;
}
