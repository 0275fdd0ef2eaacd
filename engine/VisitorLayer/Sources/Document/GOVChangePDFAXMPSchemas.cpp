/*
 * Adds missing PDF/A extension-schema definitions at the end of a document, in two passes. A
 * walker first covers the objects reached from the catalog, then the document's own metadata is
 * repaired through GODocument. A change in either pass makes the result 3 and logs a hit.
 */
#include "GOVChangePDFAXMPSchemas.h"

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAVChangePDFAXMPSchemas.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVChangePDFAXMPSchemasName = 473610;
constexpr int32_t kGOVChangePDFAXMPSchemasMessage = 4310720;
constexpr uint32_t kGOVChangePDFAXMPSchemasCategory = 0x20000u;
}  // namespace

GOVChangePDFAXMPSchemas::GOVChangePDFAXMPSchemas() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangePDFAXMPSchemasCategory);
}

void GOVChangePDFAXMPSchemas::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFAXMPSchemas()); }

GOVisitorBase* GOVChangePDFAXMPSchemas::Clone() const {
    GOVChangePDFAXMPSchemas* clone = new GOVChangePDFAXMPSchemas(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFAXMPSchemas::GetName(GString& out) const {
    GStringTable::GetString(kGOVChangePDFAXMPSchemasName, out);
}

void GOVChangePDFAXMPSchemas::SetUpMessages() { SetMessage(kGOVChangePDFAXMPSchemasMessage); }

int32_t GOVChangePDFAXMPSchemas::ChangeEndDocument(GODocument* document) {
    if (!document) return 0;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAVChangePDFAXMPSchemas walker;
    GADeepProcessingStrategy strategy;
    // The walk has to finish before Apply is called, because Apply works with the walker that the
    // traversal has filled. A count above zero marks the document as changed.
    catalog.Accept(walker, strategy);
    int32_t result = walker.Apply() > 0 ? 3 : 0;
    if (GOXMPMetadata* metadata = document->GetXMP(false)) {
        // The metadata is stored only if the repair altered it. Setting 3 here also covers the
        // case where the walker changed nothing.
        if (GAVChangePDFAXMPSchemas::RepairMetadata(*metadata)) {
            document->StoreXMP();
            result = 3;
        }
    }
    if (result == 3) LogHit();
    return result;
}
