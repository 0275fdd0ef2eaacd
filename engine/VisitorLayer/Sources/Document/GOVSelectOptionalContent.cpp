/*
 * Tests OC markings against the condition that fSelectType names and keeps one result per open
 * marked-content sequence or form on fStack. Push and Pop keep fDiffering, the number of entries
 * unlike BaseEntry, in step with the stack, so that it is known without going through the entries.
 * SelectDocument fills the layer states that TestMarking reads, and SelectBeginPage empties the
 * stack, so both must precede a page's content. Annotations and XObject resources are judged by
 * their own marking, without the stack.
 */
#include "GOVSelectOptionalContent.h"

#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOOCConfigDict.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "GString.h"
#include "GValue.h"

namespace {
constexpr uint32_t kGOVSelectOCCertify = 0x10000000u;
}  // namespace

GOVSelectOptionalContent::GOVSelectOptionalContent(int32_t selectType, int32_t selectWhat)
    : fSelectType(selectType), fSelectWhat(selectWhat) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelectOCCertify);
    PublishParameters();
}

// Only the settings and overrides are copied. Layer states, stack and properties belong to a
// document visit, so a clone needs its own SelectDocument before it can judge anything.
GOVSelectOptionalContent::GOVSelectOptionalContent(const GOVSelectOptionalContent& other)
    : GOVDefaultSelect(other),
      fSelectType(other.fSelectType),
      fSelectWhat(other.fSelectWhat),
      fOverrides(other.fOverrides) {}

void GOVSelectOptionalContent::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectOptionalContent(kOptional, kSequences | kContent));
}

GOVisitorBase* GOVSelectOptionalContent::Clone() const {
    GOVSelectOptionalContent* clone = new GOVSelectOptionalContent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectOptionalContent::GetName(GString& out) const { out = GString("Select by layer properties"); }
void GOVSelectOptionalContent::GetDescription(GString& out) const { out = GString("Select content that is"); }

void GOVSelectOptionalContent::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSelectType);
    stored.PutLong(2, fSelectWhat);
}

void GOVSelectOptionalContent::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fSelectType);
    GOVDocumentSupport::LoadLong(stored, 2, fSelectWhat);
    UpdateParameters();
}

void GOVSelectOptionalContent::PublishParameters() {
    SetParameter(GBuffer("SelectType"), GValue(fSelectType));
    SetParameter(GBuffer("SelectWhat"), GValue(fSelectWhat));
}

void GOVSelectOptionalContent::UpdateParameters() {
    ReplaceParameter(GBuffer("SelectType"), GValue(fSelectType));
    ReplaceParameter(GBuffer("SelectWhat"), GValue(fSelectWhat));
}

void GOVSelectOptionalContent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "SelectType", fSelectType);
    GOVDocumentSupport::ReadParameter(*this, "SelectWhat", fSelectWhat);
}

// Groups are told apart by their underlying object, so a second call for the same group replaces
// its state instead of adding an entry. The overrides enter the layer states at the next
// SelectDocument.
void GOVSelectOptionalContent::SetOverrideState(const GAObject& group, bool on) {
    for (auto& entry : fOverrides) {
        if (entry.first.GetObjectImp() == group.GetObjectImp()) {
            entry.second = on;
            return;
        }
    }
    fOverrides.emplace_back(group, on);
}

// The result that stands for something without a marking: true for the types that unmarked content
// fulfils (not optional, visible), false for those that require a layer.
bool GOVSelectOptionalContent::BaseEntry() const {
    return fSelectType == kNotOptional || fSelectType == kVisibleByDefault || fSelectType == kVisible;
}

void GOVSelectOptionalContent::Push(bool entry) {
    fStack.push_back(entry);
    // With kVisible the base is true: pushing true, false, true leaves fDiffering at 1. Popping
    // the last entry keeps it at 1, popping the false one brings it back to 0.
    if (entry != BaseEntry()) ++fDiffering;
}

void GOVSelectOptionalContent::Pop() {
    // An end without a beginning is ignored, which also keeps fDiffering from falling below zero.
    if (fStack.empty()) return;
    if (fStack.back() != BaseEntry()) --fDiffering;
    fStack.pop_back();
}

bool GOVSelectOptionalContent::TestMarking(const GAObject& marking) {
    GOOCGroupBase* found = fProperties ? fProperties->GetGroupOrMemberDict(marking) : nullptr;
    switch (fSelectType) {
        case kOptional:
            return found != nullptr;
        case kNotOptional:
            return found == nullptr;
        // Both types of a pair share one test, as the difference lies in fStates: SelectDocument
        // fills it with the defaults alone or with the overrides on top. A marking that leads to
        // no group counts as visible and as not optional.
        case kVisibleByDefault:
        case kVisible:
            return !found || found->IsVisible(fStates);
        case kInvisibleByDefault:
        case kInvisible:
            return found && !found->IsVisible(fStates);
        default:
            return false;
    }
}

void GOVSelectOptionalContent::GetMarking(GOXObject* object, GAObject& out) {
    // Reset first, so that an object without a resource or a valid stream does not report a
    // marking left in the caller's variable.
    out = GAObject();
    GOXObjectResource* resource = object ? object->GetResource() : nullptr;
    const GAStream stream = resource ? resource->GetStream() : GAStream();
    if (!stream.IsValid()) return;
    GADict dict;
    stream.GetDict(dict);
    dict.Get(out, GName("OC"));
}

bool GOVSelectOptionalContent::SelectDocument(GODocument* object) {
    fProperties = object ? object->GetOCProperties(false) : nullptr;
    fStates.RemoveAll();
    fStack.clear();
    fDiffering = 0;
    const bool byDefault = fSelectType == kVisibleByDefault || fSelectType == kInvisibleByDefault;
    const bool overridden = fSelectType == kVisible || fSelectType == kInvisible;
    if (fProperties && (byDefault || overridden)) {
        // The defaults go in first so that an override wins: a layer that is off by default and
        // overridden to on is visible for kVisible, but stays invisible for kVisibleByDefault.
        if (GOOCConfigDict* config = fProperties->GetDefaultConfig()) config->GetGroupStates(fStates);
        if (overridden) {
            for (const auto& entry : fOverrides) {
                // Overrides that are no dictionary, or that name no group of this document, are
                // passed over without an error.
                if (entry.first.GetType() != kGADict) continue;
                if (GOOCGroup* group = fProperties->GetGroup(GADict(entry.first))) fStates.Set(group, entry.second);
            }
        }
    }
    // Without layers nothing on a page can pass the tests of these types.
    const bool nothingOnPages =
        !fProperties && (fSelectType == kOptional || fSelectType == kInvisibleByDefault || fSelectType == kInvisible);
    // The other types keep their pages even without layers, as unmarked content can pass them.
    // Adding the type again undoes a removal made for an earlier document.
    if (nothingOnPages)
        GetStrategy().RemoveTypes(GOTypeSet(GOPage::kKind));
    else
        GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    return true;
}

bool GOVSelectOptionalContent::SelectBeginPage(GOPage*) {
    // Entries of sequences left open on the page before must not affect this one.
    fStack.clear();
    fDiffering = 0;
    return false;
}

bool GOVSelectOptionalContent::SelectBeginMarkedContainer(GOMarkedContainer* object) {
    if (!object) return false;
    if (object->GetTag() == GBuffer("OC")) {
        GAObject properties;
        object->GetProperties(properties);
        Push(TestMarking(properties));
        return CurrentResult() && (fSelectWhat & kSequences);
    }
    // The neutral entry leaves fDiffering as it is, but gives the end of the sequence something to
    // pop, whatever its tag was.
    Push(BaseEntry());
    return CurrentResult() && (fSelectWhat & kContent);
}

bool GOVSelectOptionalContent::SelectEndMarkedContainer(GOMarkedContainer*) {
    Pop();
    return false;
}

bool GOVSelectOptionalContent::SelectBeginForm(GOForm* object) {
    if (!object) return false;
    GAObject marking;
    GetMarking(object, marking);
    // A form with its own marking is selected by the result alone, whatever fSelectWhat says; one
    // without counts as ordinary content and needs the kContent bit. Both push an entry, which
    // SelectEndForm pops.
    if (marking.GetType() != kGANull) {
        Push(TestMarking(marking));
        return CurrentResult();
    }
    Push(BaseEntry());
    return CurrentResult() && (fSelectWhat & kContent);
}

bool GOVSelectOptionalContent::SelectEndForm(GOForm*) {
    Pop();
    return false;
}

bool GOVSelectOptionalContent::SelectXObject(GOXObject* object) {
    if (!object) return false;
    GAObject marking;
    GetMarking(object, marking);
    if (marking.GetType() != kGANull) {
        // Pushed only for the moment, so that the own marking is judged together with the open
        // sequences and forms. It is popped at once, as no later call here would do so.
        Push(TestMarking(marking));
        const bool selected = CurrentResult();
        Pop();
        return selected;
    }
    return CurrentResult() && (fSelectWhat & kContent);
}

bool GOVSelectOptionalContent::SelectContentObject(GOContentObject* object) {
    return object && CurrentResult() && (fSelectWhat & kContent);
}

bool GOVSelectOptionalContent::SelectAnnotation(GOAnnotation* object) {
    if (!object) return false;
    GAObject marking;
    object->GetDict().Get(marking, GName("OC"));
    // An annotation without a marking is not selected, not even for the types whose base entry is
    // true.
    return marking.GetType() != kGANull && TestMarking(marking);
}

bool GOVSelectOptionalContent::SelectXObjectResource(GOXObjectResource* object) {
    if (!object) return false;
    const GAStream stream = object->GetStream();
    if (!stream.IsValid()) return false;
    GADict dict;
    stream.GetDict(dict);
    GAObject marking;
    dict.Get(marking, GName("OC"));
    // As for annotations, a resource needs a marking of its own, and fSelectWhat plays no part.
    return marking.GetType() != kGANull && TestMarking(marking);
}
