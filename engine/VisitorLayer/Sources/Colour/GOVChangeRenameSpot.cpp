/*
 * Renames spot colorants in Separation and DeviceN colour spaces according to fMapping. For each
 * space, MakeRenames works out the names that change, with NewName looking up each one, and Rename
 * applies them to a deep copy that the walk's strategy puts in place of the original. Separations
 * inside a DeviceN space are left to that space, and those met on their own are remembered in
 * fRenamedSeparations so that one original always gets the same copy. FinishRun clears both the
 * copies and that memory.
 */
#include "GOVChangeRenameSpot.h"

#include "GOCloneStrategyDeepRes.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOContext.h"
#include "GODeviceNSpace.h"
#include "GOProcessingStrategy.h"
#include "GOProcessingStrategyCombined.h"
#include "GOSpecialColorSpace.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVRenameSpotName = 492570;
constexpr int32_t kGOVRenameSpotMessage = 4308493;
constexpr int32_t kGOVRenameSpotReport = 308493;
constexpr uint32_t kGOVRenameSpotCategory = 0x1000u;
constexpr int32_t kGOVRenameSpotKeyCount = 1;
// Pairs take two keys each from here on: the first uses 100 and 101, the third 104 and 105. The
// count sits apart under key 1.
constexpr int32_t kGOVRenameSpotKeyPairs = 100;
const char* const kGOVRenameSpotParameter = "NameMapping";

}  // namespace

GOVChangeRenameSpot::GOVChangeRenameSpot() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRenameSpotCategory);
}

GOVChangeRenameSpot::GOVChangeRenameSpot(const GOVChangeRenameSpot& other)
    : GOVDefaultChange(other), fMapping(other.fMapping), fRenamedSeparations(other.fRenamedSeparations) {}

GOVChangeRenameSpot::~GOVChangeRenameSpot() = default;

void GOVChangeRenameSpot::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRenameSpot()); }

GOVisitorBase* GOVChangeRenameSpot::Clone() const {
    GOVChangeRenameSpot* clone = new GOVChangeRenameSpot(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRenameSpot::GetName(GString& out) const { GStringTable::GetString(kGOVRenameSpotName, out); }

void GOVChangeRenameSpot::SetNameMapping(const NameMapping& mapping) {
    fMapping = mapping;
    UpdateParameters();
}

void GOVChangeRenameSpot::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVRenameSpotKeyCount, fMapping.Count());
    int32_t i = 0;
    for (int32_t at = fMapping.FirstEntry(); at >= 0; at = fMapping.NextEntry(at), ++i) {
        stored.PutBytes(kGOVRenameSpotKeyPairs + 2 * i, fMapping.KeyAt(at), true);
        stored.PutBytes(kGOVRenameSpotKeyPairs + 2 * i + 1, fMapping.ValueAt(at), true);
    }
}

// The count comes from the file: pairs are read while both their keys are
// there, never as many as the count claims.
void GOVChangeRenameSpot::LoadParameters(const GOValueDict& stored) {
    // The old mapping goes first, so the result holds nothing but stored pairs. A missing count
    // stays 0 and gives an empty mapping.
    fMapping.RemoveAll();
    int32_t count = 0;
    stored.GetLong(kGOVRenameSpotKeyCount, count);
    for (int32_t i = 0; i < count; ++i) {
        GBuffer from;
        GBuffer to;
        if (!stored.GetBytes(kGOVRenameSpotKeyPairs + 2 * i, from) ||
            !stored.GetBytes(kGOVRenameSpotKeyPairs + 2 * i + 1, to))
            break;
        fMapping.Set(from, to);
    }
    UpdateParameters();
}

void GOVChangeRenameSpot::PublishParameters() { SetParameter(GBuffer(kGOVRenameSpotParameter), GValue(fMapping)); }

void GOVChangeRenameSpot::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVRenameSpotParameter), GValue(fMapping));
}

void GOVChangeRenameSpot::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVRenameSpotParameter, fMapping);
}

void GOVChangeRenameSpot::SetUpMessages() { SetMessage(kGOVRenameSpotMessage); }

bool GOVChangeRenameSpot::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVRenameSpotReport);
}

void GOVChangeRenameSpot::FinishRun() {
    fCopies.RemoveAll();
    // The keys are plain pointers to spaces of this run; kept longer, one could match a new space
    // at the same address.
    fRenamedSeparations.clear();
    GOVDefaultChange::FinishRun();
}

// A matching entry wins over the entry with the empty key, which serves as the rule for all other
// names. With Gold to Spot1 and the empty key to Varnish, Gold becomes Spot1 and Silver becomes
// Varnish. Without an empty key an unmatched name gives false.
bool GOVChangeRenameSpot::NewName(const GBuffer& name, GBuffer& out) const {
    for (int32_t at = fMapping.FirstEntry(); at >= 0; at = fMapping.NextEntry(at)) {
        const GBuffer& from = fMapping.KeyAt(at);
        // The empty key is passed over here, so that it cannot be taken before a later entry that
        // fits the name.
        if (!from.IsEmpty() && ColorantNamesMatch(from, name)) {
            out = fMapping.ValueAt(at);
            return true;
        }
    }
    return fMapping.Get(GBuffer(), out);
}

// False means the renaming would make the DeviceN space invalid and must not be done at all. True
// with empty renames means that there is nothing to change.
bool GOVChangeRenameSpot::MakeRenames(GOSpecialColorSpace& space, NameMapping& renames) const {
    GTable<GBuffer> names;
    space.GetColorantNames(names);
    if (space.GetColorSpaceType() == GOColorSpaceResource::kSeparation) {
        GBuffer renamed;
        // A name mapped to itself is not entered, so the caller makes no copy and logs no hit for
        // it.
        if (names.Count() == 1 && NewName(names[0], renamed) && !(renamed == names[0])) renames.Set(names[0], renamed);
        return true;
    }
    auto* deviceN = dynamic_cast<GODeviceNSpace*>(&space);
    const bool nChannel = deviceN && deviceN->IsNChannel();
    const GBuffer all("All");
    const GBuffer none("None");
    GTable<GBuffer> results;
    for (int32_t i = 0; i < names.Count(); ++i) {
        GBuffer result = names[i];
        GBuffer renamed;
        if (NewName(names[i], renamed)) {
            // All is not allowed as a colorant of a DeviceN space, nor None in an NChannel space;
            // one such name rejects the whole space.
            if (renamed == all || (nChannel && renamed == none)) return false;
            if (!(renamed == names[i])) renames.Set(names[i], renamed);
            result = renamed;
        }
        // Two colorants must not end up with one name, None excepted. Renaming Gold to Cyan beside
        // an existing Cyan is refused, but swapping the two passes, because final names are
        // compared with final names.
        if (!(result == none))
            for (int32_t j = 0; j < results.Count(); ++j)
                if (results[j] == result) return false;
        results.Append(result);
    }
    return true;
}

// Returns the copy, or null when the clone is not a special colour space. fCopies keeps the copy
// alive, so the caller may use the plain pointer until FinishRun.
GOColorSpaceResource* GOVChangeRenameSpot::Rename(GOColorSpaceResource* space, const NameMapping& renames,
                                                   bool forgetOld) {
    GOCloneStrategyDeepRes deep(space->GetObject().GetDoc(), 1);
    GSharedObject<GOColorSpaceResource> made(static_cast<GOColorSpaceResource*>(deep.CloneResource(space)));
    auto* copy = dynamic_cast<GOSpecialColorSpace*>(made.Get());
    if (!copy) return nullptr;
    // The copy gets its new names before the strategy sees it, so the walk does not meet it half
    // done.
    copy->RenameColorants(renames);
    fCopies.Append(made);
    GetWalkStrategy()->ReplaceResource(space, copy, forgetOld);
    return copy;
}

void GOVChangeRenameSpot::Forget(GOColorSpaceResource* space) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    // A combined strategy is unwrapped to its primary one, as the cast below needs the default
    // strategy itself; with any other kind nothing is forgotten.
    if (auto* combined = dynamic_cast<GOProcessingStrategyCombined*>(strategy)) strategy = combined->GetPrimary();
    if (auto* plain = dynamic_cast<GOProcessingStrategyDefault*>(strategy)) plain->ForgetResource(space);
}

int32_t GOVChangeRenameSpot::ChangeColorSpaceResource(GOColorSpaceResource* space) {
    if (!space) return 0;
    const int32_t type = space->GetColorSpaceType();
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return 0;
    if (type == GOColorSpaceResource::kSeparation) {
        // A Separation of a DeviceN space's Colorants is renamed with that
        // space; met on its own it is to be visited again.
        const GTable<GODeviceNSpace*>& walked = GOContext::ColorSpaceStack();
        // The last entry of the stack is the DeviceN space being walked; an empty stack or a null
        // entry means the Separation stands on its own.
        if (!walked.IsEmpty() && walked[walked.Count() - 1]) {
            Forget(space);
            return 0;
        }
        auto cached = fRenamedSeparations.find(space);
        if (cached != fRenamedSeparations.end()) {
            // The same original can come up again because it is replaced with forgetOld set. It
            // then gets its earlier copy, without a second copy or a second hit.
            GetWalkStrategy()->ReplaceResource(space, cached->second.Get(), true);
            return 0;
        }
        NameMapping renames;
        // The result can be ignored: for a Separation MakeRenames returns true in every case, and
        // the count below decides.
        MakeRenames(*special, renames);
        if (renames.Count() == 0) return 0;
        GOColorSpaceResource* copy = Rename(space, renames, true);
        if (!copy) return 0;
        fRenamedSeparations[space] = GSharedObject<GOColorSpaceResource>(copy);
        LogHit();
        return 3;
    }
    if (type != GOColorSpaceResource::kDeviceN) return 0;
    NameMapping renames;
    // A refused space keeps all its old names; no part of the mapping is applied to it.
    if (!MakeRenames(*special, renames) || renames.Count() == 0) return 0;
    // Unlike a Separation, the original is not forgotten here, and no entry is made in
    // fRenamedSeparations.
    if (!Rename(space, renames, false)) return 0;
    LogHit();
    return 3;
}

// Gives 3, the result for a change, when the strategy tells of replaced resources, so the painted
// object counts as changed too.
int32_t GOVChangeRenameSpot::TakeReplaced() { return GetWalkStrategy()->TakeReplaced() ? 3 : 0; }

int32_t GOVChangeRenameSpot::ChangeShading(GOShading*) { return TakeReplaced(); }
int32_t GOVChangeRenameSpot::ChangeImageInterface(GOImageInterface*) { return TakeReplaced(); }
int32_t GOVChangeRenameSpot::ChangeText(GOText*) { return TakeReplaced(); }
int32_t GOVChangeRenameSpot::ChangePath(GOPath*) { return TakeReplaced(); }
