/*
 * Swaps colour spaces of one family for an ICC-based space built from a chosen profile.
 * SetProfileFile, LoadParameters or ApplyParameters supplies fSpace, PrepareRun copies it into the
 * current document as fWorking, ChangeColorSpaceResource puts that copy in place of matching
 * spaces, and FinishRun drops it. The methods for shadings, images, text and paths only report
 * what was replaced. The settings exist twice, as fields and as parameters, so a setter changes
 * the fields first and then updates the parameters, while ApplyParameters reads them back.
 */
#include "GOVChangeICCTagColor.h"

#include <fstream>
#include <string>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOEngineColorSpaces.h"
#include "GOICCSpace.h"
#include "GOPDFXSupport.h"
#include "GOTypeSet.h"
#include "GOVChangeRemoveICCTagColor.h"
#include "GOVDocumentSupport.h"
#include "GOVICCProfile.h"
#include "GOVRegistry.h"
#include "GOVSelectICCTag.h"
#include "GException.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVTagColorName = 400420;
constexpr int32_t kGOVTagColorDescription = 400421;
constexpr int32_t kGOVTagColorNone = 472450;
constexpr int32_t kGOVTagColorMessage = 4308114;
constexpr int32_t kGOVTagColorReport = 308114;
constexpr uint32_t kGOVTagColorCategory = 0x1000u;
constexpr int32_t kGOVTagColorKeyColorSpace = 1;
constexpr int32_t kGOVTagColorKeyName = 2;
constexpr int32_t kGOVTagColorKeyRetag = 3;
constexpr int32_t kGOVTagColorKeyState = 4;
constexpr int32_t kGOVTagColorContentKey = 2147483632;
const char* const kGOVTagColorSpaceParameter = "ScratchDocICCSpace";
const char* const kGOVTagColorColorSpaceParameter = "ColorSpace";
const char* const kGOVTagColorNameParameter = "ICCName";
const char* const kGOVTagColorRetagParameter = "ReplaceAlreadyTagged";
const char* const kGOVTagColorStateParameter = "State";

// The engine model of a "ColorSpace" code (0 for a code of no family).
int32_t GOVTagColorModel(int32_t code) {
    // Codes 3 and 4 lie between CMYK (2) and Lab (5) and belong to no family. The 0 they give
    // makes SetProfileFile skip the read and leave the space null.
    switch (code) {
        case GOVChangeICCTagColor::kGraySelector: return 2;
        case GOVChangeICCTagColor::kRGBSelector: return 3;
        case GOVChangeICCTagColor::kCMYKSelector: return 4;
        case GOVChangeICCTagColor::kLabSelector: return 8;
        default: return 0;
    }
}

// Whether a space of the kind is one the code's family tags.
bool GOVTagColorFamilyMatches(int32_t code, int32_t kind) {
    // Calibrated gray and RGB count with their device spaces. An ICC-based space matches no family
    // here; it has to pass GOVTagColorReplaceable instead.
    switch (code) {
        case GOVChangeICCTagColor::kGraySelector:
            return kind == GOColorSpaceResource::kDeviceGray || kind == GOColorSpaceResource::kCalGray;
        case GOVChangeICCTagColor::kRGBSelector:
            return kind == GOColorSpaceResource::kDeviceRGB || kind == GOColorSpaceResource::kCalRGB;
        case GOVChangeICCTagColor::kCMYKSelector: return kind == GOColorSpaceResource::kDeviceCMYK;
        case GOVChangeICCTagColor::kLabSelector: return kind == GOColorSpaceResource::kLab;
        default: return false;
    }
}

int32_t GOVTagColorAlternateKind(GOColorSpaceResource* space) {
    // The cast is unchecked, so callers must pass an ICC-based space. A missing alternate gives 0,
    // so two spaces that both lack one compare as the same kind.
    GOColorSpaceResource* alternate = static_cast<GOICCSpace*>(space)->GetAlternateSpace();
    return alternate ? alternate->GetColorSpaceType() : 0;
}

// A tagged space with another profile that the working copy may replace:
// as many components and, for three, alternates of one kind, so that RGB
// is never exchanged for Lab. A damaged space is left alone.
bool GOVTagColorReplaceable(GOColorSpaceResource* space, GOColorSpaceResource* working) {
    if (space->GetColorSpaceType() != GOColorSpaceResource::kICCBased) return false;
    // A space that is the working copy, or equals it, already carries the profile. Stopping here
    // keeps it from being replaced by itself and logged as a hit.
    if (space->GetObject().IsSameObject(working->GetObject()) || space->IsEqual(working)) return false;
    try {
        const int32_t n = static_cast<GOICCSpace*>(space)->GetComponentCount();
        if (n != static_cast<GOICCSpace*>(working)->GetComponentCount()) return false;
        return n != 3 || GOVTagColorAlternateKind(space) == GOVTagColorAlternateKind(working);
    } catch (const GException&) {
        return false;
    }
}

}  // namespace

GOVChangeICCTagColor::GOVChangeICCTagColor(bool replaceAlreadyTagged, int32_t state)
    : fReplaceAlreadyTagged(replaceAlreadyTagged), fState(state) {
    // Both content and colour space resources are asked for, because the replacement is done on
    // the resource while the object methods report it.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVTagColorCategory);
    ApplyState();
}

// A copy starts with a null fWorking, so ChangeColorSpaceResource returns 0 on it until its own
// PrepareRun has made one.
GOVChangeICCTagColor::GOVChangeICCTagColor(const GOVChangeICCTagColor& other)
    : GOVDefaultChange(other),
      fSpace(other.fSpace),
      fColorSpace(other.fColorSpace),
      fICCName(other.fICCName),
      fReplaceAlreadyTagged(other.fReplaceAlreadyTagged),
      fState(other.fState) {}

GOVChangeICCTagColor::~GOVChangeICCTagColor() = default;

void GOVChangeICCTagColor::Register() { GOVRegistry::RegisterPrototype(new GOVChangeICCTagColor()); }

GOVisitorBase* GOVChangeICCTagColor::Clone() const {
    GOVChangeICCTagColor* clone = new GOVChangeICCTagColor(*this);
    // The copy constructor does not publish, so the parameters are set here from the clone's own
    // fields.
    clone->PublishParameters();
    return clone;
}

void GOVChangeICCTagColor::GetName(GString& out) const { GStringTable::GetString(kGOVTagColorName, out); }

void GOVChangeICCTagColor::GetDescription(GString& out) const {
    GString description;
    if (fSpace && fSpace->GetColorSpaceType() == GOColorSpaceResource::kICCBased)
        GetICCProfileDescription(static_cast<GOICCSpace*>(fSpace.Get()), description);
    // Reached with an empty text when there is no space, when it is not ICC-based, or when the
    // profile gives no description; a fixed string then fills the gap.
    if (description.IsEmpty()) GStringTable::GetString(kGOVTagColorNone, description);
    out = GOVDocumentSupport::FormatText(kGOVTagColorDescription, description);
}

bool GOVChangeICCTagColor::IsReady(GString&) { return fSpace.Get() != nullptr; }

void GOVChangeICCTagColor::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    // Cleared before the test, so that a copy from an earlier document cannot survive when there
    // is no space or no current document.
    fWorking = nullptr;
    GODocument* document = GOContext::CurrentDocument();
    if (fSpace && document) fWorking = GOVDocumentSupport::CopySpaceInto(fSpace.Get(), document->GetGADoc());
}

void GOVChangeICCTagColor::FinishRun() {
    GOVDefaultChange::FinishRun();
    fWorking = nullptr;
}

void GOVChangeICCTagColor::SetProfileFile(const GPathName& path, int32_t colorSpace) {
    // An empty path or a file that cannot be opened leaves all settings as they were. Once the
    // file opens, they change even if no space results: code 3 gives model 0 and a null fSpace, so
    // IsReady returns false, yet the code and the file name are stored.
    if (path.GetString().IsEmpty()) return;
    {
        std::ifstream probe(path.GetString().ToStdString(GUTF8Encoding::Instance()), std::ios::binary);
        if (!probe) return;
    }
    const int32_t model = GOVTagColorModel(colorSpace);
    fSpace = model != 0 ? GOPDFXSupport::ReadICCProfileFile(path, model) : nullptr;
    // This copy was made from the previous fSpace; the next PrepareRun makes a new one.
    fWorking = nullptr;
    fColorSpace = colorSpace;
    fICCName = path.GetLeafName();
    UpdateParameters();
}

void GOVChangeICCTagColor::SetState(int32_t state) {
    fState = state;
    UpdateParameters();
    ApplyState();
}

// The strategy needs to hear of each new state, so this follows every place that sets fState after
// construction: SetState, LoadParameters and ApplyParameters.
void GOVChangeICCTagColor::ApplyState() { GOVChangeRemoveICCTagColor::ApplyState(GetStrategy(), fState); }

// Version 1 holds the family and the name, 2 adds the retag flag and 3 the
// state; the lowest version that holds the settings is stored.
void GOVChangeICCTagColor::SaveParameters(GOValueDict& stored) {
    // Without a space nothing is written, not even a version.
    if (!fSpace) return;
    stored.PutLong(kGOVTagColorKeyColorSpace, fColorSpace);
    stored.PutString(kGOVTagColorKeyName, fICCName);
    int32_t key = kGOVTagColorContentKey;
    // The space is stored inside a colour. The colour gets a default value only for an ICC-based
    // space with 1, 3 or 4 components; otherwise it is saved with the space alone.
    GOColorSpec carrier(fSpace.Get());
    const int32_t n = fSpace->GetColorSpaceType() == GOColorSpaceResource::kICCBased
                          ? static_cast<GOICCSpace*>(fSpace.Get())->GetComponentCount()
                          : 0;
    if (n == 1 || n == 3 || n == 4) carrier.SetValue(fSpace->CreateDefaultValue());
    SaveColor(stored, GetValueContainer(), key, GBuffer("2066"), carrier);
    int32_t version = 1;
    // State 2 with the flag off gives version 3 and still writes the flag, because a version 3
    // reader takes both keys. State 1 with the flag on gives version 2, and state 1 with the flag
    // off gives version 1 with neither key.
    if (fState != 1) {
        stored.PutBool(kGOVTagColorKeyRetag, fReplaceAlreadyTagged);
        stored.PutLong(kGOVTagColorKeyState, fState);
        version = 3;
    } else if (fReplaceAlreadyTagged) {
        stored.PutBool(kGOVTagColorKeyRetag, true);
        version = 2;
    }
    GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVChangeICCTagColor::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, kGOVTagColorKeyColorSpace, fColorSpace);
    GOVDocumentSupport::TakeString(stored, kGOVTagColorKeyName, fICCName);
    // Only version 3 holds a state, so versions 1 and 2 end up with this default.
    fState = 1;
    bool carried = false;
    if (GetValueContainer() && stored.Has(kGOVTagColorContentKey)) {
        int32_t key = kGOVTagColorContentKey;
        GOColorSpec color;
        bool present = false;
        LoadColor(stored, GetValueContainer(), key, color, present);
        GOColorSpaceResource* space = color.GetColorSpace();
        // Anything but an ICC-based space is refused; carried then stays false and the space is
        // cleared below.
        if (present && space && space->GetColorSpaceType() == GOColorSpaceResource::kICCBased) {
            fSpace = space;
            fWorking = nullptr;
            carried = true;
        }
    }
    const int32_t version = GetStoredVersion(stored);
    if (version == 2 || version == 3) GOVDocumentSupport::TakeBool(stored, kGOVTagColorKeyRetag, fReplaceAlreadyTagged);
    if (version == 3) GOVDocumentSupport::TakeLong(stored, kGOVTagColorKeyState, fState);
    // The name was already read above, so it is cleared together with the space; otherwise it
    // would name a profile that was not loaded. The family code is kept.
    if (!carried) {
        fSpace = nullptr;
        fWorking = nullptr;
        fICCName = GString();
    }
    UpdateParameters();
    ApplyState();
}

// UpdateParameters replaces the same five names and ApplyParameters reads them, so a new setting
// has to be added to all three.
void GOVChangeICCTagColor::PublishParameters() {
    SetParameter(GBuffer(kGOVTagColorSpaceParameter), GValue(fSpace));
    SetParameter(GBuffer(kGOVTagColorColorSpaceParameter), GValue(fColorSpace));
    SetParameter(GBuffer(kGOVTagColorNameParameter), GValue(fICCName));
    SetParameter(GBuffer(kGOVTagColorRetagParameter), GValue(fReplaceAlreadyTagged));
    SetParameter(GBuffer(kGOVTagColorStateParameter), GValue(fState));
}

void GOVChangeICCTagColor::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVTagColorSpaceParameter), GValue(fSpace));
    ReplaceParameter(GBuffer(kGOVTagColorColorSpaceParameter), GValue(fColorSpace));
    ReplaceParameter(GBuffer(kGOVTagColorNameParameter), GValue(fICCName));
    ReplaceParameter(GBuffer(kGOVTagColorRetagParameter), GValue(fReplaceAlreadyTagged));
    ReplaceParameter(GBuffer(kGOVTagColorStateParameter), GValue(fState));
}

// Only the fields and the strategy are refreshed. fWorking is not, so a different space takes
// effect at the next PrepareRun.
void GOVChangeICCTagColor::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVTagColorSpaceParameter, fSpace);
    GOVDocumentSupport::ReadParameter(*this, kGOVTagColorColorSpaceParameter, fColorSpace);
    GOVDocumentSupport::ReadParameter(*this, kGOVTagColorNameParameter, fICCName);
    GOVDocumentSupport::ReadParameter(*this, kGOVTagColorRetagParameter, fReplaceAlreadyTagged);
    GOVDocumentSupport::ReadParameter(*this, kGOVTagColorStateParameter, fState);
    ApplyState();
}

void GOVChangeICCTagColor::SetUpMessages() { SetMessage(kGOVTagColorMessage); }

bool GOVChangeICCTagColor::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVTagColorReport);
}

int32_t GOVChangeICCTagColor::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    if (!fWorking || !space) return 0;
    // A family match is enough whatever the retag flag says. With the RGB family, DeviceRGB and
    // CalRGB are replaced and DeviceCMYK returns 0. An ICC-based space with three components is
    // replaced only if the flag is on, it differs from the working copy and their alternates are
    // of one kind.
    if (!GOVTagColorFamilyMatches(fColorSpace, space->GetColorSpaceType()) &&
        !(fReplaceAlreadyTagged && GOVTagColorReplaceable(space, fWorking.Get())))
        return 0;
    GetWalkStrategy()->ReplaceResource(space, fWorking.Get(), false);
    LogHitWithText(GBuffer(kGOVTagColorNameParameter), fICCName);
    return 3;
}

// The objects are not edited here, since their spaces are exchanged at the resource; the result
// comes from the replacements recorded for them.
int32_t GOVChangeICCTagColor::ChangeShading(GOShading*) { return ReportReplacedResources(); }
int32_t GOVChangeICCTagColor::ChangeImageInterface(GOImageInterface*) { return ReportReplacedResources(); }
int32_t GOVChangeICCTagColor::ChangeText(GOText*) { return ReportReplacedResources(); }
int32_t GOVChangeICCTagColor::ChangePath(GOPath*) { return ReportReplacedResources(); }

std::string GOVChangeICCTagColor::DescribeArguments() const {
    // Indexed directly by the family code, so the unused codes 3 and 4 need their placeholders to
    // keep Lab at 5. With the flag on, state 1 and code 5 the text starts "(1, 1) Lab"; a code
    // outside 0 to 5 prints no family.
    static const char* const kNames[] = {"Gray", "RGB", "CMYK", "?", "?", "Lab"};
    std::string out = "(" + std::to_string(fReplaceAlreadyTagged ? 1 : 0) + ", " + std::to_string(fState) + ")";
    if (fColorSpace >= 0 && fColorSpace <= 5) out += std::string(" ") + kNames[fColorSpace];
    return out + " " + GOVICCProfile::Describe(fSpace.Get());
}
