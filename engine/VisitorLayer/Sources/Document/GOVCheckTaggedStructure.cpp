/*
 * Tests two independent signs of a tagged document, the Marked flag in the catalog's MarkInfo and
 * a structure tree root. LogDocument logs each missing sign to its own configuration, which
 * SetUpMessages has to create beforehand. A document with neither gets two hits.
 */
#include "GOVCheckTaggedStructure.h"

#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVStructureTree.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVCheckTaggedName = 473847;
constexpr int32_t kGOVCheckTaggedNotMarked = 4310873;
constexpr int32_t kGOVCheckTaggedNoTree = 4310874;
}  // namespace

GOVCheckTaggedStructure::GOVCheckTaggedStructure() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
}

void GOVCheckTaggedStructure::Register() { GOVRegistry::RegisterPrototype(new GOVCheckTaggedStructure()); }

void GOVCheckTaggedStructure::GetName(GString& out) const { GStringTable::GetString(kGOVCheckTaggedName, out); }

void GOVCheckTaggedStructure::SetUpMessages() {
    fMarked = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMarked, kGOVCheckTaggedNotMarked);
    fTree = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fTree, kGOVCheckTaggedNoTree);
}

void GOVCheckTaggedStructure::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    bool marked = false;
    GAObject info;
    // With an invalid catalog info stays unset, so the document counts as not marked and is
    // reported below.
    if (catalog.IsValid()) catalog.Get(info, GName("MarkInfo"));
    // The type is tested before info is wrapped as a dictionary; a MarkInfo of another type counts
    // as not marked.
    if (info.IsValid() && info.GetType() == kGADict) {
        GAObject flag;
        GADict(info).Get(flag, GName("Marked"));
        // Only the boolean true says so; a name or a text "true" does not.
        marked = flag.IsValid() && flag.GetType() == kGABool && GABool(flag).GetValue();
    }
    if (!marked) {
        LogConfiguration(fMarked);
        SetFailed();
    }
    GADict root;
    // Reached after a failed Marked test too, so that one finding does not hide the other.
    if (!GOVStructureTree::GetRoot(*document, root)) {
        LogConfiguration(fTree);
        SetFailed();
    }
}
