/*
 * Walks a document's output intents in order, opens the first usable profile stream and counts
 * each success.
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
        // An intent whose profile is no stream, or yields none, is passed over, so a later intent
        // can still answer.
        if (!profile.IsValid() || profile.GetType() != kGAStream) continue;
        GInStream* stream = GAStream(profile).GetInStream(true);
        if (!stream) continue;
        ++gGOPDFXOpenedProfiles;
        // Set only together with a stream, so a null answer leaves the caller nothing to delete.
        owned = true;
        return stream;
    }
    return nullptr;
}

int64_t GOPDFXSupport::GetOpenedProfileCount() { return gGOPDFXOpenedProfiles; }
