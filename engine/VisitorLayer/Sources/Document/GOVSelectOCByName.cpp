/*
 * Resolves the layer name to a set of groups at the document visit, then follows the nesting of
 * marked content on a page to tell whether the current place is governed by one of them.
 * SelectBeginMarkedContainer pushes an entry on fObjects and fStates, SelectEndMarkedContainer
 * pops it, and content objects read the top state. Annotations and XObject resources go through
 * MatchesMarking with their own OC entry. SelectDocument and then SelectBeginPage must come before
 * the content, as they set up the groups and the base state.
 */
#include "GOVSelectOCByName.h"

#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOMarkedContainer.h"
#include "GOOCGroup.h"
#include "GOOCGroupBase.h"
#include "GOOCMemberDict.h"
#include "GOOCProperties.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVOCSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOXObjectResource.h"
#include "GValue.h"

namespace {
constexpr uint32_t kGOVSelectOCByNameCertify = 0x10000000u;
}  // namespace

GOVSelectOCByName::GOVSelectOCByName(int32_t selectType, int32_t selectWhat, const GString& layerName,
                                     bool ignoreCase, bool subString, bool notContains)
    : fSelectType(selectType),
      fSelectWhat(selectWhat),
      fLayerName(layerName),
      fIgnoreCase(ignoreCase),
      fSubString(subString),
      fNotContains(notContains) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelectOCByNameCertify);
    SetGroupingClass(kGroupLastOnly);
    PublishParameters();
}

void GOVSelectOCByName::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectOCByName(0, 2, GString(), true, true, false));
}

GOVisitorBase* GOVSelectOCByName::Clone() const {
    GOVSelectOCByName* clone = new GOVSelectOCByName(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectOCByName::GetName(GString& out) const { out = GString("Select layers by name"); }
void GOVSelectOCByName::GetDescription(GString& out) const { GetName(out); }

// The keys 1 to 6 must keep their meaning, since LoadParameters reads them back by the same
// numbers.
void GOVSelectOCByName::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSelectType);
    stored.PutLong(2, fSelectWhat);
    stored.PutString(3, fLayerName);
    stored.PutBool(4, fIgnoreCase);
    stored.PutBool(5, fSubString);
    stored.PutBool(6, fNotContains);
}

void GOVSelectOCByName::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fSelectType);
    GOVDocumentSupport::LoadLong(stored, 2, fSelectWhat);
    GOVDocumentSupport::LoadString(stored, 3, fLayerName);
    GOVDocumentSupport::LoadBool(stored, 4, fIgnoreCase);
    GOVDocumentSupport::LoadBool(stored, 5, fSubString);
    GOVDocumentSupport::LoadBool(stored, 6, fNotContains);
    UpdateParameters();
}

void GOVSelectOCByName::PublishParameters() {
    SetParameter(GBuffer("SelectType"), GValue(fSelectType));
    SetParameter(GBuffer("SelectWhat"), GValue(fSelectWhat));
    SetParameter(GBuffer("LayerName"), GValue(fLayerName));
    SetParameter(GBuffer("IgnoreCase"), GValue(fIgnoreCase));
    SetParameter(GBuffer("SubString"), GValue(fSubString));
    SetParameter(GBuffer("NotContains"), GValue(fNotContains));
}

void GOVSelectOCByName::UpdateParameters() {
    ReplaceParameter(GBuffer("SelectType"), GValue(fSelectType));
    ReplaceParameter(GBuffer("SelectWhat"), GValue(fSelectWhat));
    ReplaceParameter(GBuffer("LayerName"), GValue(fLayerName));
    ReplaceParameter(GBuffer("IgnoreCase"), GValue(fIgnoreCase));
    ReplaceParameter(GBuffer("SubString"), GValue(fSubString));
    ReplaceParameter(GBuffer("NotContains"), GValue(fNotContains));
}

// A changed name or name option takes effect at the next SelectDocument, where the groups are
// chosen; the type and the bits of fSelectWhat are read at each visit.
void GOVSelectOCByName::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SelectType", fSelectType);
    GOVDocumentSupport::ReadParameter(*this, "SelectWhat", fSelectWhat);
    GOVDocumentSupport::ReadParameter(*this, "LayerName", fLayerName);
    GOVDocumentSupport::ReadParameter(*this, "IgnoreCase", fIgnoreCase);
    GOVDocumentSupport::ReadParameter(*this, "SubString", fSubString);
    GOVDocumentSupport::ReadParameter(*this, "NotContains", fNotContains);
}

bool GOVSelectOCByName::RefersToMatching(const GOOCGroupBase* object) const {
    if (!object) return false;
    // A plain group is looked up itself. A membership dictionary matches as soon as one of its
    // groups does, whatever its visibility policy says. The cast only serves the key type of the
    // set, the group is not changed.
    if (!object->IsMemberDict()) return fMatchingSet.Contains(const_cast<GOOCGroup*>(static_cast<const GOOCGroup*>(object)));
    const GTable<GOOCGroup*>& members = static_cast<const GOOCMemberDict*>(object)->GetGroups();
    for (int32_t i = 0; i < members.Count(); ++i)
        if (members[i] && fMatchingSet.Contains(members[i])) return true;
    return false;
}

// Nulls and repetitions are dropped before the test: open sequences for layer A, an untagged one,
// A again and B give the list A, B. The flag passed on is true for type 1 alone, so any other type
// that gets here asks for the opposite effect.
bool GOVSelectOCByName::Depends(const std::vector<GOOCGroupBase*>& objects) const {
    GTable<GOOCGroupBase*> distinct;
    GDict<GOOCGroupBase*, bool> seen;
    for (GOOCGroupBase* object : objects) {
        if (!object || seen.Contains(object)) continue;
        seen.Set(object, true);
        distinct.Append(object);
    }
    return GOVOCSupport::SwitchesVisibility(distinct, fMatchingSet, fSelectType == 1);
}

bool GOVSelectOCByName::SelectDocument(GODocument* object) {
    // The groups and stacks hold pointers into one document, so everything is emptied before the
    // new document's groups are chosen.
    fProperties = object ? object->GetOCProperties(false) : nullptr;
    fMatching.RemoveAll();
    fMatchingSet.RemoveAll();
    fObjects.clear();
    fStates.clear();
    if (fProperties) {
        GOVOCSupport::ChooseGroups(*fProperties, false, fLayerName, fIgnoreCase, fSubString, fNotContains, fMatching);
        for (int32_t i = 0; i < fMatching.Count(); ++i) fMatchingSet.Set(fMatching[i], true);
        // Without layers the pages need no visit, so their type is taken out of the strategy. It
        // has to be added again here, because an earlier document may have removed it.
        GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    } else {
        GetStrategy().RemoveTypes(GOTypeSet(GOPage::kKind));
    }
    return true;
}

bool GOVSelectOCByName::SelectBeginPage(GOPage*) {
    fObjects.clear();
    // The base entry stands for content outside any sequence. Starting afresh also drops the
    // entries of sequences that the page before left open.
    fStates.assign(1, false);
    return false;
}

bool GOVSelectOCByName::SelectBeginMarkedContainer(GOMarkedContainer* object) {
    if (!object) return false;
    // Any other sequence takes over the state around it and counts as content (bit 2), not as an
    // OC sequence (bit 1). Its null object keeps fObjects at one entry per open sequence, so that
    // the end can pop without knowing the tag.
    if (object->GetTag() != GBuffer("OC")) {
        const bool state = CurrentState();
        fObjects.push_back(nullptr);
        fStates.push_back(state);
        return state && (fSelectWhat & 2);
    }
    GAObject properties;
    object->GetProperties(properties);
    GOOCGroupBase* found = fProperties ? fProperties->GetGroupOrMemberDict(properties) : nullptr;
    const bool enclosing = CurrentState();
    // Pushed even when the properties lead to no group, and before the test, since Depends has to
    // see this sequence together with those around it.
    fObjects.push_back(found);
    bool match = false;
    try {
        // Type 0 is inherited: within matching layer A, a sequence of layer B matches too. For the
        // other types the state is worked out anew from the whole list, here A and B, because an
        // inner layer can change what A's switching does.
        match = fSelectType == 0 ? enclosing || RefersToMatching(found) : Depends(fObjects);
    } catch (...) {
        // The sequence still has its entries, so that its end pops them.
        fStates.push_back(false);
        throw;
    }
    fStates.push_back(match);
    return match && (fSelectWhat & 1);
}

bool GOVSelectOCByName::SelectEndMarkedContainer(GOMarkedContainer*) {
    if (!fObjects.empty()) fObjects.pop_back();
    // The last entry is the page's base and stays, so that an end without a beginning does not
    // remove it.
    if (fStates.size() > 1) fStates.pop_back();
    return false;
}

bool GOVSelectOCByName::SelectContentObject(GOContentObject* object) {
    return object && CurrentState() && (fSelectWhat & 2);
}

bool GOVSelectOCByName::MatchesMarking(const GAObject& marking) {
    if (marking.GetType() == kGANull || !fProperties) return false;
    GOOCGroupBase* found = fProperties->GetGroupOrMemberDict(marking);
    if (!found) return false;
    // For type 0 an object met inside a matching layer matches through its surroundings, provided
    // its own marking leads to a group at all. The other types test the own marking alone, without
    // the open sequences.
    if (fSelectType == 0) return CurrentState() || RefersToMatching(found);
    return Depends(std::vector<GOOCGroupBase*>(1, found));
}

bool GOVSelectOCByName::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    GAObject marking;
    object->GetDict().Get(marking, GName("OC"));
    return MatchesMarking(marking);
}

bool GOVSelectOCByName::SelectXObjectResource(GOXObjectResource* object) {
    if (!object) return false;
    const GAStream stream = object->GetStream();
    if (!stream.IsValid()) return false;
    GADict dict;
    stream.GetDict(dict);
    GAObject marking;
    dict.Get(marking, GName("OC"));
    return MatchesMarking(marking);
}
