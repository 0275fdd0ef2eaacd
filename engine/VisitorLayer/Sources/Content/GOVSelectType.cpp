/*
 * Selects objects by kind and keeps the kind set, the identity derived from it and the stored
 * parameters in step. A table of offers supplies the prototypes and the name texts, and IdentityOf
 * leads from a set back to its identity. SaveParameters writes the kinds only under the by-type
 * identity; LoadParameters rebuilds the set and derives the identity again. Sub-paths follow a
 * rule of their own that also looks at the path owning them.
 */
#include "GOVSelectType.h"

#include "GOObject.h"
#include "GOPathBase.h"
#include "GOSubPath.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSelectTypeKeyKinds = 1;
constexpr int32_t kGOVSelectTypeSubPath = 17;
constexpr int32_t kGOVSelectTypePath = 21;
constexpr int32_t kGOVSelectTypePathClip = 22;
constexpr int32_t kGOVSelectTypeInlinePS = 15;
constexpr int32_t kGOVSelectTypePSXObject = 30;

GOTypeSet GOVSelectTypeSet(std::initializer_list<int32_t> kinds) {
    GOTypeSet set;
    for (int32_t kind : kinds) set |= GOTypeSet(kind);
    return set;
}

// The offered sets: identity, kinds, name text.
struct GOVSelectTypeOffer {
    // Has to agree with what IdentityOf answers for the kinds: a prototype gets its identity
    // computed from them, and GetName then looks for that number here.
    int32_t identity;
    GOTypeSet kinds;
    int32_t name;
};

// The table is built on the first call, so it does not depend on the order in which static objects
// elsewhere are set up. The returned pointer stays good for the rest of the run.
const GOVSelectTypeOffer* GOVSelectTypeOffers(int32_t& count) {
    // In the order of registration.
    static const GOVSelectTypeOffer offers[] = {
        {1223, GOTypeSet(28), 400020},
        {1222, GOTypeSet(53), 400025},
        {1221, GOVSelectTypeSet({kGOVSelectTypePath, kGOVSelectTypeSubPath}), 400000},
        {1225, GOVSelectTypeSet({kGOVSelectTypeInlinePS, kGOVSelectTypePSXObject}), 400010},
        {1220, GOTypeSet(25), 400015},
        {4234, GOTypeSet(24), 400016},
        {1224, GOTypeSet(27), 400030},
        {4209, GOTypeSet(3), 472765},
        {4710, GOTypeSet(GOTypeSet::kAnyClip), 433420},
        {4233, GOTypeSet(GOTypeSet::kPaintingOrRetouch), 400034},
        {4310, GOTypeSet(kGOVSelectTypeSubPath), 400031},
        {4311, GOTypeSet(23), 400029},
        {GOVSelectType::kByTypeIdentity, GOTypeSet(), 433421},
    };
    count = static_cast<int32_t>(sizeof(offers) / sizeof(offers[0]));
    return offers;
}

bool GOVSelectTypeHas(const GOTypeSet& set, int32_t kind) { return set.Intersects(GOTypeSet(kind)); }

void GOVSelectTypeRegister() {
    int32_t count = 0;
    const GOVSelectTypeOffer* offers = GOVSelectTypeOffers(count);
    for (int32_t i = 0; i < count; ++i) GOVRegistry::RegisterPrototype(new GOVSelectType(offers[i].kinds));
}

}  // namespace

GOVSelectType::GOVSelectType(const GOTypeSet& kinds) : fKinds(kinds) {
    SetIdentityNumber(IdentityOf(fKinds));
    SetCertifyCategory(0);
    SetGroupingClass(kGroupAnywhere);
}

// Sets are compared whole, except for PostScript: once the tests above it have failed, a set
// holding kind 15 or 30 gets 1225 whatever else is in it. So {15, 25} gives 1225, while {24, 25}
// matches no test and gives 4740.
int32_t GOVSelectType::IdentityOf(const GOTypeSet& kinds) {
    if (kinds == GOTypeSet(28)) return 1223;
    if (kinds == GOTypeSet(53)) return 1222;
    if (kinds == GOVSelectTypeSet({kGOVSelectTypePath, kGOVSelectTypeSubPath})) return 1221;
    if (kinds == GOTypeSet(GOTypeSet::kPaintingOrRetouch)) return 4233;
    if (GOVSelectTypeHas(kinds, kGOVSelectTypeInlinePS) || GOVSelectTypeHas(kinds, kGOVSelectTypePSXObject)) return 1225;
    if (kinds == GOTypeSet(25)) return 1220;
    if (kinds == GOTypeSet(24)) return 4234;
    if (kinds == GOTypeSet(27)) return 1224;
    if (kinds == GOTypeSet(3)) return 4209;
    if (kinds == GOTypeSet(kGOVSelectTypeSubPath)) return 4310;
    if (kinds == GOTypeSet(23)) return 4311;
    if (kinds == GOTypeSet(GOTypeSet::kAnyClip)) return 4710;
    return kByTypeIdentity;
}

void GOVSelectType::Register() { GOVSelectTypeRegister(); }

GOVRegistrationBlock* GOVSelectType::MakeRegistration() { return new GOVRegistrationBlock(GOVSelectTypeRegister, nullptr); }

void GOVSelectType::GetName(GString& out) const {
    int32_t count = 0;
    const GOVSelectTypeOffer* offers = GOVSelectTypeOffers(count);
    // Starts from the by-type text, so an identity absent from the table still gets a name.
    // Identity 4310, for example, finds 400031.
    int32_t text = 433421;
    for (int32_t i = 0; i < count; ++i)
        if (offers[i].identity == GetIdentityCode()) text = offers[i].name;
    GStringTable::GetString(text, out);
}

GTable<int32_t> GOVSelectType::GetKindCodes() const {
    GTable<int32_t> codes;
    GOTypeSet::ToCodes(fKinds, codes);
    return codes;
}

void GOVSelectType::SaveParameters(GOValueDict& stored) {
    GTable<int32_t> versions;
    // The version written tells LoadParameters whether kinds follow: the set {24, 25} has identity
    // 4740 and is stored as version 2 with its codes.
    if (GetIdentityCode() == kByTypeIdentity) {
        versions.Append(2);
        stored.PutLongTable(kKeyVersions, versions);
        stored.PutLongTable(kGOVSelectTypeKeyKinds, GetKindCodes());
    } else {
        // The identity names the set.
        versions.Append(1);
        stored.PutLongTable(kKeyVersions, versions);
    }
}

void GOVSelectType::LoadParameters(const GOValueDict& stored) {
    // Version 1 leaves the kinds as they are, so the visitor must already hold the set its
    // identity names. A later version replaces them, with an empty set if no kinds were stored.
    if (GetStoredVersion(stored) > 1) {
        GTable<int32_t> codes;
        GOTypeSet kinds;
        if (stored.GetLongTable(kGOVSelectTypeKeyKinds, codes))
            for (int32_t i = 0; i < codes.Count(); ++i)
                // Codes outside the kinds of the model name nothing.
                if (codes[i] >= 1 && codes[i] <= GOTypeSet::kHighestKind) kinds |= GOTypeSet(codes[i]);
        fKinds = kinds;
    }
    // The loaded kinds may differ from those the visitor was made with, and SaveParameters decides
    // by this identity whether to store them.
    SetIdentityNumber(IdentityOf(fKinds));
}

bool GOVSelectType::SelectObject(GOObject* object) { return object && fKinds.Intersects(object->GetTypeSet()); }

// If the owner's kinds match, or there is no owner, the answer is whether kind 17 was asked for.
// If the owner does not match, asking for kind 21 or 22 rules the sub-path out. So {21, 17} takes
// the sub-paths of a path but not those of an owner outside both kinds, while {17} alone takes
// either.
bool GOVSelectType::SelectSubPath(GOSubPath* object) {
    if (!object) return false;
    const bool wantsSubPaths = GOVSelectTypeHas(fKinds, kGOVSelectTypeSubPath);
    if (const GOPathBase* owner = object->GetOwner()) {
        if (fKinds.Intersects(owner->GetTypeSet())) return wantsSubPaths;
        // Paths are asked for, but this sub-path belongs to another kind.
        if (GOVSelectTypeHas(fKinds, kGOVSelectTypePath) || GOVSelectTypeHas(fKinds, kGOVSelectTypePathClip))
            return false;
    }
    return wantsSubPaths;
}
