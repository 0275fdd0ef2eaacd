/*
 * Turns the chosen kinds of DeviceN colour space into plain DeviceN spaces.
 * ChangeColorSpaceResource sorts a space into one bit of the fTypes mask, strips the NChannel
 * attributes from a deep copy and lets the walk's strategy put the copy in place of the original.
 * Spaces that cannot be stripped are logged under fFailed, which SetUpMessages creates before they
 * can be reported. fCopies holds the copies until FinishRun.
 */
#include "GOVChangeRemoveNChannel.h"

#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GODeviceNSpace.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVRemoveNChannelName = 433042;
constexpr int32_t kGOVRemoveNChannelNoType = 433043;
constexpr int32_t kGOVRemoveNChannelMessage = 4310240;
constexpr int32_t kGOVRemoveNChannelFailedMessage = 4310241;
constexpr int32_t kGOVRemoveNChannelFailedCategory = 14;
constexpr int32_t kGOVRemoveNChannelReport = 309202;
constexpr uint32_t kGOVRemoveNChannelCategory = 0x1000u;
// The two keys belong to different stored versions, 1 to version 2 and 3 to version 3, and must
// stay as they are for saved settings to load.
constexpr int32_t kGOVRemoveNChannelKeyCMYKOnly = 1;
constexpr int32_t kGOVRemoveNChannelKeyTypes = 3;
const char* const kGOVRemoveNChannelParameter = "DeviceNTypes";

}  // namespace

GOVChangeRemoveNChannel::GOVChangeRemoveNChannel(int32_t types) : fTypes(types) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRemoveNChannelCategory);
}

// fFailed stays null and fCopies empty in the copy, so a clone needs its own SetUpMessages before
// a run.
GOVChangeRemoveNChannel::GOVChangeRemoveNChannel(const GOVChangeRemoveNChannel& other)
    : GOVDefaultChange(other), fTypes(other.fTypes) {}

GOVChangeRemoveNChannel::~GOVChangeRemoveNChannel() = default;

void GOVChangeRemoveNChannel::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeRemoveNChannel(kOtherProcess | kCMYKProcess));
}

GOVisitorBase* GOVChangeRemoveNChannel::Clone() const {
    GOVChangeRemoveNChannel* clone = new GOVChangeRemoveNChannel(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveNChannel::GetName(GString& out) const { GStringTable::GetString(kGOVRemoveNChannelName, out); }

bool GOVChangeRemoveNChannel::IsReady(GString& message) {
    // The three kinds are the bits 1, 2 and 4, so valid masks run from 1 to 7. A mask of 0 would
    // choose nothing, and 8 or more has a bit without a meaning here.
    if (fTypes >= 1 && fTypes <= 7) return true;
    GStringTable::GetString(kGOVRemoveNChannelNoType, message);
    return false;
}

// The default mask is version 1 without keys, the CMYK spaces alone
// version 2 with a flag; only other masks need the version that stores one.
void GOVChangeRemoveNChannel::SaveParameters(GOValueDict& stored) {
    if (fTypes == (kOtherProcess | kCMYKProcess)) {
        GOVDocumentSupport::StoreVersion(stored, 1);
    } else if (fTypes == kCMYKProcess) {
        GOVDocumentSupport::StoreVersion(stored, 2);
        stored.PutBool(kGOVRemoveNChannelKeyCMYKOnly, true);
    } else {
        stored.PutLong(kGOVRemoveNChannelKeyTypes, fTypes);
    }
}

void GOVChangeRemoveNChannel::LoadParameters(const GOValueDict& stored) {
    switch (GetStoredVersion(stored)) {
        case 1:
            fTypes = kOtherProcess | kCMYKProcess;
            break;
        case 2: {
            bool cmykOnly = false;
            // A stored false means the default mask 6. When the flag is missing, fTypes keeps the
            // value it had before the load.
            if (stored.GetBool(kGOVRemoveNChannelKeyCMYKOnly, cmykOnly))
                fTypes = cmykOnly ? kCMYKProcess : (kOtherProcess | kCMYKProcess);
            break;
        }
        case 3:
            GOVDocumentSupport::TakeLong(stored, kGOVRemoveNChannelKeyTypes, fTypes);
            break;
        // An unknown version leaves the mask unchanged; it is still published again below.
        default:
            break;
    }
    UpdateParameters();
}

void GOVChangeRemoveNChannel::PublishParameters() {
    SetParameter(GBuffer(kGOVRemoveNChannelParameter), GValue(fTypes));
}

void GOVChangeRemoveNChannel::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVRemoveNChannelParameter), GValue(fTypes));
}

void GOVChangeRemoveNChannel::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVRemoveNChannelParameter, fTypes);
}

void GOVChangeRemoveNChannel::SetUpMessages() {
    SetMessage(kGOVRemoveNChannelMessage);
    fFailed = CreateConfiguration(GetFailureLevel(), kGOVRemoveNChannelFailedCategory);
    SetConfigurationMessage(fFailed, kGOVRemoveNChannelFailedMessage);
}

bool GOVChangeRemoveNChannel::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRemoveNChannelReport);
}

void GOVChangeRemoveNChannel::FinishRun() {
    fCopies.RemoveAll();
    GOVDefaultChange::FinishRun();
}

int32_t GOVChangeRemoveNChannel::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kDeviceN) return 0;
    auto* deviceN = static_cast<GODeviceNSpace*>(space);
    // Each DeviceN space gets exactly one bit. With the default mask 6, a space without NChannel
    // gives 6 & 1 = 0 and is skipped, while one with CMYK process colours gives 6 & 4 = 4 and goes
    // on.
    const int32_t type = !deviceN->IsNChannel() ? kNotNChannel : deviceN->HasCMYKProcess() ? kCMYKProcess : kOtherProcess;
    if ((fTypes & type) == 0) return 0;
    // The attributes are taken from a clone, so the original stays whole if the removal fails.
    GOCloneStrategyDeepRes deep(space->GetObject().GetDoc(), 1);
    GSharedObject<GOColorSpaceResource> made(static_cast<GOColorSpaceResource*>(deep.CloneResource(space)));
    // The cast gives null both for a failed clone and for a clone of another type; either way the
    // original stays in use.
    auto* copy = dynamic_cast<GODeviceNSpace*>(made.Get());
    if (!copy) return 0;
    switch (copy->RemoveNChannelAttributes()) {
        case 1:
            // made ends with this call, so the table has to share the copy before the strategy
            // starts to use it.
            fCopies.Append(made);
            GetWalkStrategy()->ReplaceResource(space, copy, false);
            LogHit();
            return 3;
        case -1:
            // The failure goes to its own configuration instead of LogHit, and 0 is returned
            // because nothing was changed; the unused copy is dropped.
            if (ShouldLog(fFailed)) LogConfiguration(fFailed);
            return 0;
        default:
            return 0;
    }
}

// Painted objects are not examined here; their result depends on the replacements made while their
// colour spaces were visited.
int32_t GOVChangeRemoveNChannel::ChangeShading(GOShading*) { return ReportReplacedResources(); }
int32_t GOVChangeRemoveNChannel::ChangeImageInterface(GOImageInterface*) { return ReportReplacedResources(); }
int32_t GOVChangeRemoveNChannel::ChangeText(GOText*) { return ReportReplacedResources(); }
int32_t GOVChangeRemoveNChannel::ChangePath(GOPath*) { return ReportReplacedResources(); }
