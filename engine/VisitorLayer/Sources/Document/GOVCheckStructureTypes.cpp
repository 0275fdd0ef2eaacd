/*
 * Judges the structure types used in a document's structure tree against the standard types and
 * the role map. LogDocument fetches the tree root, walks its elements and has GOVStructureTree
 * resolve each type name once; a result other than standard becomes a hit in the unmapped or the
 * circular configuration. SetUpMessages creates both configurations and has to run before the
 * walk. The level in fLevel selects the rules, is stored under key 1 and is published as the
 * "Version" parameter.
 */
#include "GOVCheckStructureTypes.h"

#include <set>
#include <string>

#include "GADict.h"
#include "GBuffer.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVStructureTree.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrUniqueObjectID.h"

namespace {
constexpr int32_t kGOVCheckStructureTypesName = 473848;
constexpr int32_t kGOVCheckStructureTypesUnmapped = 4310875;
constexpr int32_t kGOVCheckStructureTypesCircular = 4310876;

GString GOVStructureText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }
}  // namespace

GOVCheckStructureTypes::GOVCheckStructureTypes(int32_t level) : fLevel(level) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    PublishParameters();
}

// The configuration pointers are copied and name those of the source until SetUpMessages replaces
// them. The hit number is left out and starts at 0 again.
GOVCheckStructureTypes::GOVCheckStructureTypes(const GOVCheckStructureTypes& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fLevel(other.fLevel),
      fUnmapped(other.fUnmapped),
      fCircular(other.fCircular) {}

void GOVCheckStructureTypes::Register() { GOVRegistry::RegisterPrototype(new GOVCheckStructureTypes(0)); }

// The copy constructor publishes nothing itself, so the clone's parameter is set here from its own
// level.
GOVisitorBase* GOVCheckStructureTypes::Clone() const {
    GOVCheckStructureTypes* clone = new GOVCheckStructureTypes(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckStructureTypes::GetName(GString& out) const { GStringTable::GetString(kGOVCheckStructureTypesName, out); }

void GOVCheckStructureTypes::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fLevel); }

void GOVCheckStructureTypes::LoadParameters(const GOValueDict& stored) {
    // A level that cannot be loaded becomes 0 instead of keeping the earlier value, and the
    // published parameter then follows the field.
    if (!GOVDocumentSupport::LoadLong(stored, 1, fLevel)) fLevel = 0;
    UpdateParameters();
}

void GOVCheckStructureTypes::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckStructureTypes::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckStructureTypes::ApplyParameters() {
    // The local starts at 0 and not at the old fLevel, so the level ends as 0 if ReadParameter
    // writes nothing.
    int32_t level = 0;
    GOVDocumentSupport::ReadParameter(*this, "Version", level);
    fLevel = level;
}

void GOVCheckStructureTypes::SetUpMessages() {
    fUnmapped = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fUnmapped, kGOVCheckStructureTypesUnmapped);
    fCircular = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fCircular, kGOVCheckStructureTypesCircular);
}

void GOVCheckStructureTypes::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

void GOVCheckStructureTypes::LogDocument(GODocument* document) {
    GADict root;
    if (!document || !GOVStructureTree::GetRoot(*document, root)) return;
    // Only levels of kind 7 leave the PDF/A-1 rules; every other kind is resolved with pdfa1 true.
    const bool pdfa1 = GOPDFXSupport::PDFAKindOfLevel(fLevel) != 7;
    GAObject entry;
    root.Get(entry, GName("RoleMap"));
    // A missing role map, or one that is not a dictionary, becomes a default GADict, so the types
    // are still judged.
    const GADict roleMap = entry.IsValid() && entry.GetType() == kGADict ? GADict(entry) : GADict();
    // Holds the type names already met, for the whole walk. With elements of types P, Foo and Foo,
    // the third insert fails and Foo is reported once, with its first element.
    std::set<std::string> judged;
    GOVStructureTree::Walk(root, [&](const GOVStructureTree::Element& element) {
        // An element without a type names none to judge.
        if (element.type.empty() || !judged.insert(element.type).second) return true;
        std::string resolved;
        const GOVStructureTree::Role role = GOVStructureTree::Resolve(roleMap, element.type, pdfa1, resolved);
        if (role == GOVStructureTree::Role::kStandard) return true;
        SetFailed();
        fHitNumber = GNextSerialNumber();
        // The scope has to live until the hit is logged, so that the type text and the hit both go
        // to the configuration chosen here. A role that is neither standard nor unmapped counts as
        // circular.
        ConfigurationScope scope(*this, role == GOVStructureTree::Role::kUnmapped ? fUnmapped : fCircular);
        SetRecordText(GBuffer("StructureType"), GOVStructureText(element.type));
        LogHitWithText(GBuffer("StructureObject"), GOVStructureText(GOVStructureTree::ObjectText(element.dict)));
        return true;
    });
}
