/*
 * Looks up one key in the "Names" dictionary of the catalog and logs a single hit if it is there.
 * LogDocument asks HasNameTree and does the reporting. The key is kept as a GName in fTreeName and
 * turned into an ASCII string for storage and messages, and into plain bytes for the
 * "NameTreeName" parameter.
 */
#include "GOVCheckNameTree.h"

#include "GADict.h"
#include "GADoc.h"
#include "GASCIIEncoding.h"
#include "GAObject.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVNameTreeName = 405015;
constexpr int32_t kGOVNameTreeDescription = 405016;
constexpr int32_t kGOVNameTreeMessage = 4310430;
constexpr uint32_t kGOVNameTreeCategory = 0x2000000u;
}  // namespace

// Delegates to the GName constructor, so identity, parameter and category are set in one place.
GOVCheckNameTree::GOVCheckNameTree(const GString& name)
    : GOVCheckNameTree(GName(name.Converted(GASCIIEncoding::Instance()))) {}

GOVCheckNameTree::GOVCheckNameTree(const GName& name) : fTreeName(name) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVNameTreeCategory);
}

// The registered prototype looks for "EmbeddedFiles"; loading or applying parameters replaces that
// name.
void GOVCheckNameTree::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNameTree(GName("EmbeddedFiles"))); }

GOVisitorBase* GOVCheckNameTree::Clone() const {
    GOVCheckNameTree* clone = new GOVCheckNameTree(*this);
    clone->PublishParameters();
    return clone;
}

GString GOVCheckNameTree::GetTreeName() const { return GString(fTreeName.GetText(), GASCIIEncoding::Instance()); }

void GOVCheckNameTree::GetName(GString& out) const { GStringTable::GetString(kGOVNameTreeName, out); }

void GOVCheckNameTree::GetDescription(GString& out) const {
    out = GOVDocumentSupport::FormatText(kGOVNameTreeDescription, GetTreeName());
}

void GOVCheckNameTree::SaveParameters(GOValueDict& stored) { stored.PutString(1, GetTreeName()); }

void GOVCheckNameTree::LoadParameters(const GOValueDict& stored) {
    GString text;
    GOVDocumentSupport::LoadString(stored, 1, text);
    fTreeName = GName(text.Converted(GASCIIEncoding::Instance()));
    // Brings the published parameter in line with the name just loaded.
    UpdateParameters();
}

void GOVCheckNameTree::PublishParameters() { SetParameter(GBuffer("NameTreeName"), GValue(fTreeName.GetText())); }
void GOVCheckNameTree::UpdateParameters() { ReplaceParameter(GBuffer("NameTreeName"), GValue(fTreeName.GetText())); }

void GOVCheckNameTree::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("NameTreeName"));
    // Starts empty, so a missing parameter also gives the empty name.
    GBuffer text;
    if (value && value->GetType() == GValueTypeOf<GBuffer>::kType) value->GetValue(text);
    fTreeName = GName(text);
}

void GOVCheckNameTree::SetUpMessages() {
    SetMessage(kGOVNameTreeMessage);
    SetRecordText(GBuffer("NameTreeName"), GetTreeName());
}

bool GOVCheckNameTree::HasNameTree(GODocument& document, const GName& key) {
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return false;
    GAObject names;
    catalog.Get(names, GName("Names"));
    // Only the key is asked for; the tree behind it is not opened. A missing "Names" entry, or one
    // that is no dictionary, gives false.
    return names.GetType() == kGADict && GADict(names).Has(key);
}

void GOVCheckNameTree::LogDocument(GODocument* object) {
    if (!object || !HasNameTree(*object, fTreeName)) return;
    LogHit();
    SetFailed();
}
