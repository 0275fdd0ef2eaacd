/*
 * Gathers the keys missing from file specifications at the end of the document and reports them
 * together in a single hit. The walker does the searching; this class supplies the catalog, the
 * table for the results and the report.
 */
#include "GOVCheckFileSpecKeys.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAVCheckFileSpecKeys.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {
constexpr int32_t kGOVCheckFileSpecKeysName = 494553;
constexpr int32_t kGOVCheckFileSpecKeysMessage = 4306966;
constexpr uint32_t kGOVCheckFileSpecKeysCategory = 0xffffffffu;
}  // namespace

GOVCheckFileSpecKeys::GOVCheckFileSpecKeys() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckFileSpecKeysCategory);
    SetGroupingClass(kGroupLastOnly);
}

void GOVCheckFileSpecKeys::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFileSpecKeys()); }

void GOVCheckFileSpecKeys::GetName(GString& out) const { GStringTable::GetString(kGOVCheckFileSpecKeysName, out); }
void GOVCheckFileSpecKeys::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVCheckFileSpecKeysName, out);
}

void GOVCheckFileSpecKeys::SetUpMessages() { SetMessage(kGOVCheckFileSpecKeysMessage); }

void GOVCheckFileSpecKeys::EndDocument(GODocument* document) {
    if (!ShouldReport(document)) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GTable<GBuffer> missing;
    // The walker is a temporary that is gone after this statement, so its results have to end up
    // in the table declared outside it.
    GAVCheckFileSpecKeys(missing).Run(catalog);
    // An empty table means that no key was found missing; the check then neither logs nor fails.
    if (missing.Count() == 0) return;
    LogHitWithTextList(GBuffer("Keys"), missing);
    SetFailed();
}
