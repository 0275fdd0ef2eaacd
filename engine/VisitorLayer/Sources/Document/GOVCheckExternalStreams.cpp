/*
 * Walks the objects reachable from the catalog, counts the streams with external data and reports
 * them as one hit carrying the total. LogDocument leaves the counting to a static method that uses
 * no state of the check, so the number can also be had without an instance. The walker lives for
 * one count, and nothing carries over between documents.
 */
#include "GOVCheckExternalStreams.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVCheckExternalStreams.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVCheckExtStreamsName = 494551;
constexpr int32_t kGOVCheckExtStreamsMessage = 4306963;
constexpr uint32_t kGOVCheckExtStreamsCategory = 3825074176u;
constexpr int32_t kGOVEveryObjectKind = 84;
}  // namespace

GOVCheckExternalStreams::GOVCheckExternalStreams() {
    GetStrategy().AddTypes(GOTypeSet(kGOVEveryObjectKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckExtStreamsCategory);
    SetGroupingClass(kGroupAnywhere);
}

void GOVCheckExternalStreams::Register() { GOVRegistry::RegisterPrototype(new GOVCheckExternalStreams()); }

int32_t GOVCheckExternalStreams::CountExternalStreams(const GADoc& document) {
    GADict catalog;
    document.GetCatalog(catalog);
    // A document without a valid catalog counts as having no external streams, so LogDocument
    // reports nothing for it.
    if (!catalog.IsValid()) return 0;
    GAVCheckExternalStreams walker;
    // No listed keys and not inclusive: every entry is followed.
    GAPartialProcessingStrategy strategy(false, false);
    catalog.Accept(walker, strategy);
    return walker.GetCount();
}

void GOVCheckExternalStreams::GetName(GString& out) const { GStringTable::GetString(kGOVCheckExtStreamsName, out); }
void GOVCheckExternalStreams::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVCheckExtStreamsName, out);
}

void GOVCheckExternalStreams::SetUpMessages() { SetMessage(kGOVCheckExtStreamsMessage); }

void GOVCheckExternalStreams::LogDocument(GODocument* object) {
    if (!object) return;
    const int32_t count = CountExternalStreams(object->GetGADoc());
    // Leaves before both calls below, so a document without such streams gets neither a hit nor a
    // failure.
    if (count <= 0) return;
    LogHitWithNumber(GBuffer("Occurences"), count);
    SetFailed();
}
