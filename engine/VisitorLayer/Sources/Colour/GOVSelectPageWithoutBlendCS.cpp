/*
 * Keeps a stack of results in fResults: the page's entry lies at the bottom, and a
 * transparency-group form pushes its own on begin and pops it on end. Objects and plain forms read
 * the top entry, so begin and end calls must come nested, page first. Selects turns a group's
 * colour space into such a result from fChosen and fNotDefined, the two settings that are also
 * stored and published as parameters.
 */
#include "GOVSelectPageWithoutBlendCS.h"

#include "GOColorSpaceChoices.h"
#include "GOColorSpaceResource.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVBlendSelectName = 473790;
constexpr int32_t kGOVBlendSelectDescription = 473791;
constexpr int32_t kGOVBlendNothingChosen = 492962;

}  // namespace

GOVSelectPageWithoutBlendCS::GOVSelectPageWithoutBlendCS() : GOVSelectPageWithoutBlendCS(GTable<int32_t>(), true) {}

GOVSelectPageWithoutBlendCS::GOVSelectPageWithoutBlendCS(const GTable<int32_t>& chosen, bool notDefined)
    : fChosen(chosen), fNotDefined(notDefined), fResults(1, 0) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

GOVSelectPageWithoutBlendCS::GOVSelectPageWithoutBlendCS(const GOVSelectPageWithoutBlendCS& other)
    : GOVDefaultSelect(other), fChosen(other.fChosen), fNotDefined(other.fNotDefined), fResults(other.fResults) {
    PublishParameters();
}

void GOVSelectPageWithoutBlendCS::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPageWithoutBlendCS()); }

GOVisitorBase* GOVSelectPageWithoutBlendCS::Clone() const { return new GOVSelectPageWithoutBlendCS(*this); }

void GOVSelectPageWithoutBlendCS::GetName(GString& out) const { GStringTable::GetString(kGOVBlendSelectName, out); }

void GOVSelectPageWithoutBlendCS::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVBlendSelectDescription, out);
}

// The base class is asked first, and its message stands if it refuses. An empty table is accepted
// while fNotDefined is set, since a missing space can then still select.
bool GOVSelectPageWithoutBlendCS::IsReady(GString& message) {
    if (!GOVDefaultSelect::IsReady(message)) return false;
    if (!fChosen.IsEmpty() || fNotDefined) return true;
    GStringTable::GetString(kGOVBlendNothingChosen, message);
    return false;
}

void GOVSelectPageWithoutBlendCS::SaveParameters(GOValueDict& stored) {
    const bool plain = fNotDefined && fChosen.IsEmpty();
    // The default state is stored as version 1 without its values, so LoadParameters has to
    // rebuild exactly that state: empty table, fNotDefined true.
    if (!plain) {
        stored.PutBool(1, fNotDefined);
        GOColorSpaceChoices::Write(stored, 2, fChosen);
    }
    GOVDocumentSupport::StoreVersion(stored, plain ? 1 : 2);
}

void GOVSelectPageWithoutBlendCS::LoadParameters(const GOValueDict& stored) {
    // Both settings go back to the default first, because a dictionary of version 0 or 1 is read
    // no further and old values would otherwise survive.
    fChosen.RemoveAll();
    fNotDefined = true;
    const int32_t version = GetStoredVersion(stored);
    if (version != 0 && version != 1) {
        GOVDocumentSupport::TakeBool(stored, 1, fNotDefined);
        GOColorSpaceChoices::Read(stored, 2, fChosen);
    }
    UpdateParameters();
}

void GOVSelectPageWithoutBlendCS::PublishParameters() {
    SetParameter(GBuffer("NotDefined"), GValue(fNotDefined));
    GOColorSpaceChoices::Publish(*this, fChosen);
}

void GOVSelectPageWithoutBlendCS::UpdateParameters() {
    ReplaceParameter(GBuffer("NotDefined"), GValue(fNotDefined));
    GOColorSpaceChoices::Republish(*this, fChosen);
}

void GOVSelectPageWithoutBlendCS::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "NotDefined", fNotDefined);
    GOColorSpaceChoices::Fetch(*this, fChosen);
}

bool GOVSelectPageWithoutBlendCS::Selects(GOColorSpaceResource* space) const {
    if (!space) return fNotDefined;
    // A space without a base space does not select, even with fNotDefined set; that flag speaks
    // for a null space alone.
    GOColorSpaceResource* base = space->GetBaseSpace();
    return base && GOColorSpaceChoices::Matches(fChosen, base);
}

bool GOVSelectPageWithoutBlendCS::SelectBeginPage(GOPage* object) {
    // A walk that ended inside a form leaves nothing open for the next page.
    fResults.assign(1, 0);
    if (object) fResults[0] = Selects(object->GetGroupColorSpace());
    return fResults[0] != 0;
}

bool GOVSelectPageWithoutBlendCS::SelectBeginForm(GOForm* object) {
    // Nothing is pushed for a null form or one that is no group. SelectEndForm makes the same
    // test, which keeps pushes and pops paired.
    if (!object || !object->IsTransparencyGroup()) return fResults.back() != 0;
    fResults.push_back(Selects(object->GetGroupColorSpace()));
    return fResults.back() != 0;
}

bool GOVSelectPageWithoutBlendCS::SelectEndForm(GOForm* object) {
    // The size check keeps the page's entry at index 0, so back() has an element to read even
    // after a surplus end call.
    if (object && object->IsTransparencyGroup() && fResults.size() > 1) fResults.pop_back();
    return false;
}

bool GOVSelectPageWithoutBlendCS::SelectObject(GOObject*) { return fResults.back() != 0; }
