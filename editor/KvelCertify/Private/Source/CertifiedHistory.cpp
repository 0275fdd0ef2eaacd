/*
 * Answers whether a document's file carries more than one recorded certify session. The catalog's
 * private data is checked first, then the workflow tool's manager is asked for the count; an
 * engine exception on the way counts as no.
 */
#include "CertifiedHistory.h"

#include "GADict.h"
#include "GADoc.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GcwHistoryKeys.h"
#include "GcwSessionManager.h"
#include "GcwtCertifiedDocumentTool.h"

namespace KvelCertify {

bool HasCertifiedHistory(GODocument& document) {
    try {
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        // Without the private data no workflow tool is made for the file.
        if (!catalog.Has(GName(GcwHistoryKeys::kPrivateDict))) return false;
        GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().GetTool(document.GetGADoc());
        return tool != nullptr && tool->GetSessionManager() != nullptr &&
               tool->GetSessionManager()->GetSessionCount() > 1;
    } catch (const GException&) {
        return false;
    }
}

}  // namespace KvelCertify
