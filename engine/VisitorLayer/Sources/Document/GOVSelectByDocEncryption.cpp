/*
 * Selects a whole document by mapping the required type to a set of encryption kind bits and
 * testing the document's kind against it. One type can narrow the match further by handler name,
 * and the last step compares the outcome with the wanted one. The handler name is kept as a
 * GString but published as ASCII bytes, so publishing and applying convert it in opposite
 * directions.
 */
#include "GOVSelectByDocEncryption.h"

#include "GADoc.h"
#include "GASCIIEncoding.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelEncryptionName = 492975;
constexpr uint32_t kGOVSelEncryptionCategory = 0x80000u;
}  // namespace

GOVSelectByDocEncryption::GOVSelectByDocEncryption(int32_t type, const GString& name, bool mustBe)
    : fType(type), fName(name), fMatch(mustBe) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelEncryptionCategory);
}

GOVisitorBase* GOVSelectByDocEncryption::Clone() const {
    GOVSelectByDocEncryption* clone = new GOVSelectByDocEncryption(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByDocEncryption::GetName(GString& out) const { GStringTable::GetString(kGOVSelEncryptionName, out); }

void GOVSelectByDocEncryption::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fType);
    stored.PutString(2, fName);
    stored.PutBool(3, fMatch);
    // Type 6 is marked version 1 here, for example, while type 9 gets no version from this call.
    if (fType < 8 || fType > 11) GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVSelectByDocEncryption::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fType);
    GOVDocumentSupport::LoadString(stored, 2, fName);
    GOVDocumentSupport::LoadBool(stored, 3, fMatch);
    UpdateParameters();
}

// The three parameter names must stay the same here, in UpdateParameters and in ApplyParameters,
// which reads them back.
void GOVSelectByDocEncryption::PublishParameters() {
    SetParameter(GBuffer("ReqEncryptionType"), GValue(fType));
    SetParameter(GBuffer("ReqEncryptionName"), GValue(NameBytes()));
    SetParameter(GBuffer("MustBeOption"), GValue(fMatch));
}

void GOVSelectByDocEncryption::UpdateParameters() {
    ReplaceParameter(GBuffer("ReqEncryptionType"), GValue(fType));
    ReplaceParameter(GBuffer("ReqEncryptionName"), GValue(NameBytes()));
    ReplaceParameter(GBuffer("MustBeOption"), GValue(fMatch));
}

void GOVSelectByDocEncryption::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ReqEncryptionType", fType);
    // Seeded with the current name, so that a parameter that gives no value leaves the name to be
    // converted back from its own bytes.
    GBuffer name = NameBytes();
    GOVDocumentSupport::ReadParameter(*this, "ReqEncryptionName", name);
    fName = GString(name, GASCIIEncoding::Instance());
    GOVDocumentSupport::ReadParameter(*this, "MustBeOption", fMatch);
}

GBuffer GOVSelectByDocEncryption::NameBytes() const { return fName.Converted(GASCIIEncoding::Instance()); }

// Types that include bit 1 also accept a document that is not encrypted. Type 9 gives 1 | 32 = 33,
// which meets kind 1 as well as kind 32. Type 6 gives 121, which leaves out kinds 2 and 4.
int32_t GOVSelectByDocEncryption::KindsOfType(int32_t type) {
    switch (type) {
        case 1: return 8;
        case 2: return 16;
        case 3: return 2;
        case 4: return 1 | 8;
        case 5: return 1 | 16;
        case 6: return 1 | 8 | 16 | 32 | 64;
        case 7: return 4;
        case 8: return 32;
        case 9: return 1 | 32;
        case 10: return 64;
        case 11: return 1 | 64;
        default: return 1;
    }
}

bool GOVSelectByDocEncryption::Decide(GODocument& document) {
    const GADoc& doc = document.GetGADoc();
    bool matches = (doc.GetEncryptionKind() & KindsOfType(fType)) != 0;
    // The handler is fetched only when the kind already fits; with an empty name any handler of
    // that kind will do.
    if (matches && fType == 3 && !fName.IsEmpty()) {
        GString handler;
        doc.GetSecurityFilter(handler);
        matches = handler == fName;
    }
    // With the option off the whole outcome is inverted, name test included: type 3 with a name
    // then selects a document of kind 2 whose handler is a different one.
    return matches == fMatch;
}
