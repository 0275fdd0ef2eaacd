/*
 * Takes the colour spaces an object paints with, narrows each to a Separation or DeviceN space,
 * and looks up the kind of its alternate space in fChosen. The four Select functions differ only
 * in where the spaces come from; the judgement itself is in MatchesSpace. fChosen is the sole
 * setting, and it passes between stored dictionaries, published parameters and this object through
 * GOColorSpaceChoices.
 */
#include "GOVSelectSpotAltSpace.h"

#include "GOColorSpaceChoices.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOVColorCounts.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSpotAltSpaceName = 492960;
constexpr int32_t kGOVSpotAltSpaceNothingChosen = 492962;

// Tests membership, not order: codes 0 and 1 must be absent and the eight others present. A table
// without 5 is not the default, while the eight codes in another order are. The list must stay
// equal to that in DefaultChoices, because a table recognised here is stored without its contents
// and rebuilt from there.
bool GOVSpotAltSpaceIsDefault(const GTable<int32_t>& chosen) {
    if (chosen.IndexOf(0) >= 0 || chosen.IndexOf(1) >= 0) return false;
    for (int32_t code : {2, 8, 7, 9, 3, 4, 5, 6})
        if (chosen.IndexOf(code) < 0) return false;
    return true;
}

}  // namespace

GTable<int32_t> GOVSelectSpotAltSpace::DefaultChoices() {
    GTable<int32_t> chosen;
    for (int32_t code : {2, 8, 7, 9, 3, 4, 5, 6}) chosen.Append(code);
    return chosen;
}

GOVSelectSpotAltSpace::GOVSelectSpotAltSpace() : GOVSelectSpotAltSpace(DefaultChoices()) {}

GOVSelectSpotAltSpace::GOVSelectSpotAltSpace(const GTable<int32_t>& chosen) : fChosen(chosen) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

GOVSelectSpotAltSpace::GOVSelectSpotAltSpace(const GOVSelectSpotAltSpace& other)
    : GOVDefaultSelect(other), fChosen(other.fChosen) {
    PublishParameters();
}

void GOVSelectSpotAltSpace::Register() { GOVRegistry::RegisterPrototype(new GOVSelectSpotAltSpace()); }

GOVisitorBase* GOVSelectSpotAltSpace::Clone() const { return new GOVSelectSpotAltSpace(*this); }

void GOVSelectSpotAltSpace::GetName(GString& out) const { GStringTable::GetString(kGOVSpotAltSpaceName, out); }

bool GOVSelectSpotAltSpace::IsReady(GString& message) {
    // The base class comes first, so its message is not overwritten by the one about an empty
    // table.
    if (!GOVDefaultSelect::IsReady(message)) return false;
    if (!fChosen.IsEmpty()) return true;
    GStringTable::GetString(kGOVSpotAltSpaceNothingChosen, message);
    return false;
}

void GOVSelectSpotAltSpace::SaveParameters(GOValueDict& stored) {
    const bool plain = GOVSpotAltSpaceIsDefault(fChosen);
    if (!plain) GOColorSpaceChoices::Write(stored, 1, fChosen);
    GOVDocumentSupport::StoreVersion(stored, plain ? 1 : 2);
}

void GOVSelectSpotAltSpace::LoadParameters(const GOValueDict& stored) {
    // The default is put in place first, since a version 1 dictionary carries no table and must
    // give back the default, not the table held before.
    fChosen = DefaultChoices();
    const int32_t version = GetStoredVersion(stored);
    // A version of -1 is read like 2 and above; with 0 or 1 the default stands.
    if (version >= 2 || version == -1) GOColorSpaceChoices::Read(stored, 1, fChosen);
    UpdateParameters();
}

void GOVSelectSpotAltSpace::PublishParameters() { GOColorSpaceChoices::Publish(*this, fChosen); }

void GOVSelectSpotAltSpace::UpdateParameters() { GOColorSpaceChoices::Republish(*this, fChosen); }

void GOVSelectSpotAltSpace::ApplyParameters() { GOColorSpaceChoices::Fetch(*this, fChosen); }

// Null is allowed and gives false, so callers can hand over an object's space unchecked.
bool GOVSelectSpotAltSpace::MatchesSpace(GOColorSpaceResource* space) const {
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return false;
    const int32_t type = base->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return false;
    // The type number alone does not give access to the alternate; if the cast fails the space
    // does not match.
    auto* special = dynamic_cast<GOSpecialColorSpace*>(base);
    // The alternate as written: not followed to the space its colours end in.
    return special && GOColorSpaceChoices::Matches(fChosen, special->GetAlternateSpace());
}

bool GOVSelectSpotAltSpace::SelectPath(GOPath* object) {
    // One matching space among those the path paints with is enough, whatever the others are.
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, true);
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (MatchesSpace(spaces[i])) return true;
    return false;
}

bool GOVSelectSpotAltSpace::SelectText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, true);
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (MatchesSpace(spaces[i])) return true;
    return false;
}

bool GOVSelectSpotAltSpace::SelectImageBase(GOImageInterface* object) {
    // The object is tested before its space is asked for; an image without a colour space then
    // fails in MatchesSpace.
    return object && MatchesSpace(object->GetColorSpace());
}

bool GOVSelectSpotAltSpace::SelectShading(GOShading* object) {
    return object && MatchesSpace(object->GetColorSpace());
}
