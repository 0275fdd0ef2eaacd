/*
 * Opens the ICC profile of an output intent, keeps a failure flag shared between linked checks,
 * and sorts version codes into two kinds. The profile search takes the document's output intents
 * in order, stops at the first whose profile yields a stream, and counts each success in a
 * file-wide counter. Linked checks point to one counted block, which the last of them to let go
 * frees together with its flag.
 */
#include "GOPDFXSupport.h"

#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GODocument.h"
#include "GOOutputIntent.h"
#include "GTable.h"

namespace {

int64_t gGOPDFXOpenedProfiles = 0;

}  // namespace

GInStream* GOPDFXSupport::OpenOutputIntentProfile(GODocument& document, int32_t kind, bool& owned) {
    owned = false;
    if (kind != 0) return nullptr;
    GTable<GOOutputIntent*> intents;
    document.GetOutputIntents(intents);
    for (int32_t i = 0; i < intents.Count(); ++i) {
        if (!intents[i]) continue;
        GAObject profile;
        intents[i]->GetDestOutputProfile(profile);
        // An intent without a stream as its profile is passed over and the search goes on; only a
        // found stream sets owned.
        if (!profile.IsValid() || profile.GetType() != kGAStream) continue;
        GInStream* stream = GAStream(profile).GetInStream(true);
        if (!stream) continue;
        ++gGOPDFXOpenedProfiles;
        owned = true;
        return stream;
    }
    return nullptr;
}

int64_t GOPDFXSupport::GetOpenedProfileCount() { return gGOPDFXOpenedProfiles; }

namespace GOPDFXSupport {

GOPartialPDFXCheck::GOPartialPDFXCheck(const GOPartialPDFXCheck& other) : fShared(other.fShared) {
    if (fShared) ++fShared->count;
}

GOPartialPDFXCheck::~GOPartialPDFXCheck() { Release(); }

void GOPartialPDFXCheck::Release() {
    if (!fShared) return;
    if (--fShared->count <= 0) {
        delete fShared->failed;
        delete fShared;
    }
    fShared = nullptr;
}

void GOPartialPDFXCheck::Link(const GOPartialPDFXCheck& other) {
    if (other.fShared == fShared) return;
    Shared* shared = other.fShared;
    // Counted before the old one is dropped: dropping it may free nothing
    // that `shared` needs, but the order keeps a self-link harmless.
    if (shared) ++shared->count;
    Release();
    fShared = shared;
}

void GOPartialPDFXCheck::LinkNew() {
    // The count starts at 1 for this check. The old link is released only after both allocations
    // succeed, so a throwing one leaves it intact.
    Shared* shared = new Shared{nullptr, 1};
    try {
        shared->failed = new bool(false);
    } catch (...) {
        delete shared;
        throw;
    }
    Release();
    fShared = shared;
}

bool GOPartialPDFXCheck::SetFailed() {
    if (!fShared) return false;
    *fShared->failed = true;
    return true;
}

bool GOPartialPDFXCheck::HasFailed() const { return fShared && *fShared->failed; }

int32_t GOPartialPDFXCheck::GetLinkCount() const { return fShared ? fShared->count : 0; }

bool IsPDFAKind(int32_t versionCode) { return versionCode == 6 || versionCode == 7; }

bool IsPDFXKind(int32_t versionCode) { return !IsPDFAKind(versionCode); }

// Level 3 gives 7; levels outside 2 to 4, such as 1 or 5, give 6.
int32_t PDFAKindOfLevel(int32_t level) { return level >= 2 && level <= 4 ? 7 : 6; }

}  // namespace GOPDFXSupport
