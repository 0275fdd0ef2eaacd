/*
 * Renames spot suffixes on colour spaces, not on the objects painted with them.
 * ChangeColorSpaceResource works out the new names, renames a copy and hands it to the walk as the
 * replacement. The Change methods for shadings, images, text and paths then only pass on whether
 * the walk replaced something. fChoice steers names, messages and renaming alike, and fCopies
 * holds the copies until FinishRun.
 */
#include "GOVChangeSpotSuffix.h"

#include "GBuffer.h"
#include "GDict.h"
#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceResource.h"
#include "GOProcessingStrategy.h"
#include "GOSpecialColorSpace.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectSpotSuffix.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVSpotSuffixFixName = 492710;
constexpr int32_t kGOVSpotSuffixFixChangeTo = 492711;
constexpr int32_t kGOVSpotSuffixFixRemove = 492713;
constexpr int32_t kGOVSpotSuffixFixChanged = 4309106;
constexpr int32_t kGOVSpotSuffixFixRemoved = 4310616;
constexpr int32_t kGOVSpotSuffixFixReport = 309106;
constexpr uint32_t kGOVSpotSuffixFixCategory = 0x1000u;
constexpr int32_t kGOVSpotSuffixFixKey = 1;
const char* const kGOVSpotSuffixFixParameter = "Suffix";

}  // namespace

GOVChangeSpotSuffix::GOVChangeSpotSuffix(int32_t choice) : fChoice(choice) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // Both sets are needed: colour spaces for the renaming, content for the objects that have to
    // take up the copies.
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSpotSuffixFixCategory);
}

GOVChangeSpotSuffix::GOVChangeSpotSuffix(const GOVChangeSpotSuffix& other)
    : GOVDefaultChange(other), fChoice(other.fChoice) {}

GOVChangeSpotSuffix::~GOVChangeSpotSuffix() = default;

void GOVChangeSpotSuffix::Register() { GOVRegistry::RegisterPrototype(new GOVChangeSpotSuffix(0)); }

GOVisitorBase* GOVChangeSpotSuffix::Clone() const {
    GOVChangeSpotSuffix* clone = new GOVChangeSpotSuffix(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeSpotSuffix::GetName(GString& out) const { GStringTable::GetString(kGOVSpotSuffixFixName, out); }

void GOVChangeSpotSuffix::GetDescription(GString& out) const {
    if (fChoice == GOVSelectSpotSuffix::kNoSuffix) {
        GStringTable::GetString(kGOVSpotSuffixFixRemove, out);
        return;
    }
    GStringTable::GetString(kGOVSpotSuffixFixChangeTo, out);
    out.Substitute(GOVSelectSpotSuffix::SuffixText(fChoice));
}

void GOVChangeSpotSuffix::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVSpotSuffixFixKey, fChoice);
    GOVDocumentSupport::StoreVersion(stored, fChoice == GOVSelectSpotSuffix::kNoSuffix ? 3 : 2);
}

void GOVChangeSpotSuffix::LoadParameters(const GOValueDict& stored) {
    // Starts from code 0, so that a choice held before loading cannot linger.
    fChoice = 0;
    GOVDocumentSupport::TakeLong(stored, kGOVSpotSuffixFixKey, fChoice);
    UpdateParameters();
}

void GOVChangeSpotSuffix::PublishParameters() { SetParameter(GBuffer(kGOVSpotSuffixFixParameter), GValue(fChoice)); }

void GOVChangeSpotSuffix::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSpotSuffixFixParameter), GValue(fChoice));
}

void GOVChangeSpotSuffix::ApplyParameters() {
    fChoice = 0;
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotSuffixFixParameter, fChoice);
}

void GOVChangeSpotSuffix::SetUpMessages() {
    SetMessage(fChoice == GOVSelectSpotSuffix::kNoSuffix ? kGOVSpotSuffixFixRemoved : kGOVSpotSuffixFixChanged);
}

bool GOVChangeSpotSuffix::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVSpotSuffixFixReport);
}

void GOVChangeSpotSuffix::FinishRun() {
    // The walk was given plain pointers to these copies, so the references are kept for the whole
    // run and dropped only here.
    fCopies.RemoveAll();
    GOVDefaultChange::FinishRun();
}

int32_t GOVChangeSpotSuffix::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    if (!space) return 0;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return 0;
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return 0;
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    GDict<GBuffer, GBuffer> renames;
    // Holds the final name of every colorant, renamed or not, so a clash with an untouched one is
    // found too: "Blue 1 C" turned into "Blue 1 M" beside an existing "Blue 1 M". Any clash leaves
    // the whole space as it was, including colorants that could have been renamed. "None" is
    // exempt, since a DeviceN space may repeat it.
    GTable<GBuffer> results;
    for (int32_t i = 0; i < names.Count(); ++i) {
        GBuffer renamed = names[i];
        // RenameSuffix edits the local copy of the name and returns whether it did, so names[i]
        // still holds the old name as the key.
        if (GOVSelectSpotSuffix::RenameSuffix(renamed, fChoice)) renames.Set(names[i], renamed);
        results.Append(renamed);
    }
    if (renames.Count() == 0) return 0;
    // Two colorants that end up with one name ("Blue 1 C" and "Blue 1 U"
    // both made "Blue 1 M") would make a space that has lost a channel.
    for (int32_t i = 0; i < results.Count(); ++i)
        for (int32_t j = 0; j < i; ++j)
            if (results[i] == results[j] && !(results[i] == GBuffer("None"))) return 0;
    GOCloneStrategyDeepRes deep(space->GetObject().GetDoc(), 1);
    // The shared pointer owns the copy from the start, so the copy is released if the cast below
    // fails.
    GSharedObject<GOColorSpaceResource> made(static_cast<GOColorSpaceResource*>(deep.CloneResource(space)));
    auto* copy = dynamic_cast<GOSpecialColorSpace*>(made.Get());
    if (!copy) return 0;
    // The copy gets its new names before it is registered, so the walk is never handed one with
    // the old names. The original space is not edited.
    copy->RenameColorants(renames);
    fCopies.Append(made);
    GetWalkStrategy()->ReplaceResource(space, copy, false);
    // The hit belongs to the space. A path and a text using it both return 3 later, but neither
    // logs another.
    LogHit();
    return 3;
}

int32_t GOVChangeSpotSuffix::TakeReplaced() { return GetWalkStrategy()->TakeReplaced() ? 3 : 0; }

int32_t GOVChangeSpotSuffix::ChangeShading(GOShading*) { return TakeReplaced(); }
int32_t GOVChangeSpotSuffix::ChangeImageInterface(GOImageInterface*) { return TakeReplaced(); }
int32_t GOVChangeSpotSuffix::ChangeText(GOText*) { return TakeReplaced(); }
int32_t GOVChangeSpotSuffix::ChangePath(GOPath*) { return TakeReplaced(); }
