/*
 * Takes selected objects out of "OC" marked content in two passes, each started by
 * ChangeBeginPage. The move (Push and Lift, calling each other) dissolves outer sequences and
 * wraps the objects inside them in copies of the whole chain. The removal (Unwrap, Extract and
 * Split) then cuts the sequences so that selected objects stand outside them. AppendExpansion sets
 * this order and gives both passes one record of forms, filled by the move and read by the removal
 * in ChangeBeginForm. Both passes work only on selected containers, so the preparing selection has
 * to come before each.
 */
#include "GOVChangeRemoveFromOC.h"

#include <algorithm>

#include "GADict.h"
#include "GAShallowCloneStrategy.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOPropertiesResource.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVSelectPrepareForOCMove.h"
#include "GStringTable.h"

namespace {

bool GOVRemoveFromOCIsOC(const GOContentObject* object) {
    const GOMarkedContainer* sequence = dynamic_cast<const GOMarkedContainer*>(object);
    return sequence && sequence->GetTag() == GBuffer("OC");
}

// An empty sequence with the tag, property list and user flags of the
// model: the same properties resource, or a copy of an inline dictionary.
GOMarkedContainer* GOVRemoveFromOCCopy(const GOMarkedContainer& model) {
    GOMarkedContainer* copy = nullptr;
    // A resource is reused as it is, while an inline dictionary is cloned so that the copies do
    // not share one. Properties that are not a dictionary fall through to a sequence with the tag
    // alone.
    if (GOPropertiesResource* resource = model.GetPropertiesResource()) {
        copy = new GOMarkedContainer(model.GetTag(), resource);
    } else if (model.HasProperties()) {
        GAObject properties;
        model.GetProperties(properties);
        if (properties.GetType() == kGADict) {
            GAShallowCloneStrategy shallow;
            properties.Clone(shallow, properties.GetDoc());
            copy = new GOMarkedContainer(model.GetTag(), GADict(properties));
        }
    }
    if (!copy) copy = new GOMarkedContainer(model.GetTag());
    copy->SetFlags(model.GetFlags());
    return copy;
}

// Puts the objects into the container right after the anchor, in order,
// and deletes the anchor.
void GOVRemoveFromOCReplace(GOContent* container, GOContentObject* anchor, const std::vector<GOContentObject*>& objects) {
    // With anchor x and objects a, b the content goes from x to x a, then x a b, and finally a b.
    // The anchor marks the place and so has to be deleted last. An empty list just deletes it.
    GOContentObject* after = anchor;
    for (GOContentObject* object : objects) {
        container->InsertRelative(after, object, false);
        after = object;
    }
    container->Delete(anchor);
}

// Two forms that draw the same resource get the same key, so a cycle is noticed even when it runs
// through different form objects. Without a resource the form's own address serves.
const void* GOVRemoveFromOCFormKey(GOForm* form) {
    GOFormResource* resource = form ? form->GetFormResource() : nullptr;
    return resource ? static_cast<const void*>(resource) : static_cast<const void*>(form);
}

}  // namespace

// ---------------------------------------------------------------------------
// Removal from the layers

GOVChangeRemoveFromOC::GOVChangeRemoveFromOC() {
    GetStrategy().AddTypes(GOTypeSet(2));
    GetStrategy().AddTypes(GOTypeSet(3));
    GetStrategy().AddTypes(GOTypeSet(51));
    GetStrategy().AddTypes(GOTypeSet(12));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1c01fc80u);
}

// Only the shared record is carried over. The page state (own record, form path, counters) starts
// fresh in the copy, while the record itself is the same object for both.
GOVChangeRemoveFromOC::GOVChangeRemoveFromOC(const GOVChangeRemoveFromOC& other)
    : GOVDefaultChange(other), fShared(other.fShared) {}

void GOVChangeRemoveFromOC::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveFromOC()); }

GOVisitorBase* GOVChangeRemoveFromOC::Clone() const {
    GOVChangeRemoveFromOC* clone = new GOVChangeRemoveFromOC(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveFromOC::GetName(GString& out) const { GStringTable::GetString(494175, out); }
void GOVChangeRemoveFromOC::GetDescription(GString& out) const { GStringTable::GetString(494175, out); }
void GOVChangeRemoveFromOC::SetUpMessages() { SetMessage(4310048); }

void GOVChangeRemoveFromOC::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    // One record for each expansion keeps separate chains from mixing their forms.
    std::shared_ptr<GOVOCFormRecord> shared = std::make_shared<GOVOCFormRecord>();
    out.Append(new GOVSelectPrepareForOCMove(1));
    out.Append(new GOVChangeMoveOCToContents(shared));
    out.Append(new GOVSelectOperator(GOVSelectOperator::kPop));
    out.Append(new GOVSelectPrepareForOCMove(2));
    // Clone creates this very class, so the cast holds. The clone is given the record, and this
    // object stays unchanged.
    GOVChangeRemoveFromOC* own = static_cast<GOVChangeRemoveFromOC*>(Clone());
    own->SetSharedRecord(shared);
    out.Append(own);
    out.Append(new GOVSelectOperator(GOVSelectOperator::kPop));
}

int32_t GOVChangeRemoveFromOC::ChangeBeginPage(GOPage* page) {
    // State from the previous page must not leak into this one, so all of it is reset. The shared
    // record is not cleared here, since the move has put its entries there.
    fLayerLevel = 0;
    fDepth = 0;
    fOwn.clear();
    fFormPath.clear();
    fChanged = false;
    if (page) Unwrap(page->GetContent());
    return fChanged ? 3 : 0;
}

// Levels 0 to 64 are worked on; a call at level 65 returns at once, which bounds the recursion.
bool GOVChangeRemoveFromOC::Unwrap(GOContent* content) {
    if (!content || fDepth > kMaxDepth) return false;
    ++fDepth;
    const bool before = fChanged;
    // Walking from the end keeps the lower indices valid: if the child at 3 is replaced by two
    // objects, they land at 3 and 4, and the walk goes on at 2. They need no second visit, as
    // Split has already unwrapped them.
    for (int32_t i = content->GetCount() - 1; i >= 0; --i) {
        GOContentObject* child = content->GetAt(i);
        if (!child || !child->IsSelected() || !dynamic_cast<GOContainer*>(child)) continue;
        std::vector<GOContentObject*> objects;
        if (Extract(child, objects)) {
            GOVRemoveFromOCReplace(content, child, objects);
            fChanged = true;
        }
    }
    --fDepth;
    return fChanged != before;
}

// True is answered only for an "OC" sequence, whose place is taken by the objects in out. Other
// sequences and forms stay where they are, and only their content is worked on.
bool GOVChangeRemoveFromOC::Extract(GOContentObject* object, std::vector<GOContentObject*>& out) {
    if (GOMarkedContainer* sequence = dynamic_cast<GOMarkedContainer*>(object)) {
        if (!GOVRemoveFromOCIsOC(sequence)) {
            Unwrap(sequence->GetContent());
            return false;
        }
        // The level is raised around Split because Split unwraps the content, and a form met there
        // has to know that it lies inside a layer.
        ++fLayerLevel;
        Split(sequence, out);
        --fLayerLevel;
        return true;
    }
    if (GOForm* form = dynamic_cast<GOForm*>(object)) {
        const void* key = GOVRemoveFromOCFormKey(form);
        // The path holds just the forms currently open, so a form that is drawn twice side by side
        // is still entered both times.
        if (std::find(fFormPath.begin(), fFormPath.end(), key) != fFormPath.end()) return false;  // draws itself
        fFormPath.push_back(key);
        const bool changed = Unwrap(form->GetContent());
        fFormPath.pop_back();
        // Inside a layer the form is recorded whatever Unwrap answers.
        if (fLayerLevel > 0 || changed) fOwn.insert(key);
        return false;
    }
    return false;
}

void GOVChangeRemoveFromOC::Split(GOMarkedContainer* sequence, std::vector<GOContentObject*>& out) {
    out.clear();
    GOContent* content = sequence->GetContent();
    if (!content) return;
    // Inner sequences are resolved first, so that what they release becomes a direct child here
    // and is sorted in the loop below.
    Unwrap(content);
    GOMarkedContainer* wrapper = nullptr;
    // Runs of unselected children share one copy, and a selected child ends the run, which keeps
    // the drawing order. With S selected, a S b c becomes copy(a), S, copy(b c). If nothing is
    // selected, one copy takes everything; an empty sequence yields nothing and disappears.
    while (content->GetCount() > 0) {
        GOContentObject* child = content->Remove(content->GetAt(0));
        // Without a removed child the count would not fall and the loop would not end.
        if (!child) break;
        if (child->IsSelected()) {
            out.push_back(child);
            wrapper = nullptr;
            continue;
        }
        if (!wrapper) {
            wrapper = GOVRemoveFromOCCopy(*sequence);
            out.push_back(wrapper);
        }
        wrapper->GetContent()->InsertAt(wrapper->GetContent()->GetCount(), child);
    }
}

// Nothing is altered here: the moves were made in ChangeBeginPage, and this answers 3 for each
// object passed in.
int32_t GOVChangeRemoveFromOC::ChangeContentObject(GOContentObject* object) { return object ? 3 : 0; }

// Sequences are not objects of their own here.
int32_t GOVChangeRemoveFromOC::ChangeBeginMarkedContainer(GOMarkedContainer*) { return 0; }

int32_t GOVChangeRemoveFromOC::ChangeBeginForm(GOForm* object) {
    if (!object) return 0;
    const void* key = GOVRemoveFromOCFormKey(object);
    // fOwn covers the forms met on the current page, so ChangeBeginPage has to run before this.
    // The shared record adds those that the move entered under a layer.
    return fOwn.count(key) || (fShared && fShared->count(key)) ? 3 : 0;
}

int32_t GOVChangeRemoveFromOC::ChangeAnnotation(GOAnnotation* object) {
    // Without the entry 0 is answered, so a second visit reports no change.
    if (!object || !object->GetDict().Has(GName("OC"))) return 0;
    object->GetDict().Remove(GName("OC"));
    return 3;
}

// ---------------------------------------------------------------------------
// The move of the marking onto the contents

GOVChangeMoveOCToContents::GOVChangeMoveOCToContents(const std::shared_ptr<GOVOCFormRecord>& record) : fShared(record) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(3));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x1c01f080u);
}

GOVChangeMoveOCToContents::GOVChangeMoveOCToContents(const GOVChangeMoveOCToContents& other)
    : GOVDefaultChange(other), fShared(other.fShared) {}

GOVisitorBase* GOVChangeMoveOCToContents::Clone() const {
    GOVChangeMoveOCToContents* clone = new GOVChangeMoveOCToContents(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeMoveOCToContents::GetName(GString& out) const { GStringTable::GetString(494173, out); }
void GOVChangeMoveOCToContents::GetDescription(GString& out) const { GStringTable::GetString(494173, out); }

// Used on its own, the move needs just one preparing selection and its pop. Clone passes on
// whatever record this object holds, which is null by default.
void GOVChangeMoveOCToContents::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    out.Append(new GOVSelectPrepareForOCMove(1));
    out.Append(Clone());
    out.Append(new GOVSelectOperator(GOVSelectOperator::kPop));
}

int32_t GOVChangeMoveOCToContents::ChangeBeginPage(GOPage* page) {
    fDepth = 0;
    fFormPath.clear();
    fChanged = false;
    // The chain starts empty, so objects outside each layer are left as they are.
    if (page) Push(page->GetContent(), std::vector<GOMarkedContainer*>());
    return fChanged ? 3 : 0;
}

namespace {

// Fresh empty copies of the chain, one inside the other; the innermost
// content receives the objects.
GOMarkedContainer* GOVMoveOCChainCopy(const std::vector<GOMarkedContainer*>& chain, GOContent*& innermost) {
    // For the chain A, B this builds A'(B'()), returns A' and sets innermost to the content of B'.
    // An empty chain gives null for both.
    GOMarkedContainer* outer = nullptr;
    GOMarkedContainer* inner = nullptr;
    for (GOMarkedContainer* model : chain) {
        GOMarkedContainer* copy = GOVRemoveFromOCCopy(*model);
        if (inner)
            inner->GetContent()->InsertAt(inner->GetContent()->GetCount(), copy);
        else
            outer = copy;
        inner = copy;
    }
    innermost = inner ? inner->GetContent() : nullptr;
    return outer;
}

}  // namespace

bool GOVChangeMoveOCToContents::Push(GOContent* content, const std::vector<GOMarkedContainer*>& wrappers) {
    if (!content || fDepth > GOVChangeRemoveFromOC::kMaxDepth) return false;
    ++fDepth;
    const bool before = fChanged;
    // One wrapper copy is shared by a run of neighbours, and a selected container ends the run.
    // With the wrapper W and a selected form F, the content a b F c becomes W'(a b) F W'(c).
    GOContent* current = nullptr;  // the innermost content of the wrapper copy in use
    for (int32_t i = content->GetCount() - 1; i >= 0; --i) {
        GOContentObject* child = content->GetAt(i);
        if (!child) continue;
        // An unselected container does not get this far into the branch; it is wrapped whole, like
        // a plain object.
        if (child->IsSelected() && dynamic_cast<GOContainer*>(child)) {
            std::vector<GOContentObject*> objects;
            if (Lift(child, wrappers, objects)) {
                GOVRemoveFromOCReplace(content, child, objects);
                fChanged = true;
            }
            // Objects before the container need a copy of their own, or they would be drawn after
            // it.
            current = nullptr;
            continue;
        }
        if (wrappers.empty()) continue;
        if (!current) {
            GOMarkedContainer* copy = GOVMoveOCChainCopy(wrappers, current);
            if (!copy || !current) {
                delete copy;
                current = nullptr;
                continue;
            }
            // The copy goes in while the child is still there to mark the place. Once the child is
            // removed the copy slides into its index, and the walk continues below it.
            content->InsertRelative(child, copy, false);
        }
        GOContentObject* moved = content->Remove(child);
        // The walk runs backwards, so inserting at 0 restores the order: b goes in first, then a
        // before it.
        if (moved) current->InsertAt(0, moved);
        fChanged = true;
    }
    --fDepth;
    return fChanged != before;
}

bool GOVChangeMoveOCToContents::Lift(GOContentObject* object, const std::vector<GOMarkedContainer*>& wrappers,
                                     std::vector<GOContentObject*>& out) {
    if (GOMarkedContainer* sequence = dynamic_cast<GOMarkedContainer*>(object)) {
        if (GOVRemoveFromOCIsOC(sequence)) {
            // The chain holds plain pointers to sequences still in the content. They stay valid
            // because the caller deletes a sequence only after Lift has returned.
            std::vector<GOMarkedContainer*> inner(wrappers);
            inner.push_back(sequence);
            GOContent* content = sequence->GetContent();
            Push(content, inner);
            // Push has given the objects their own copies of the chain, so the children move up
            // and the old sequence goes. For OC1(OC2(x)) the result is OC1'(OC2'(x)), with both
            // originals deleted.
            while (content && content->GetCount() > 0) {
                GOContentObject* child = content->Remove(content->GetAt(0));
                if (!child) break;
                out.push_back(child);
            }
            return true;
        }
        // A sequence with another tag adds nothing to the chain and stays in place around its
        // content.
        Push(sequence->GetContent(), wrappers);
        return false;
    }
    if (GOForm* form = dynamic_cast<GOForm*>(object)) {
        const void* key = GOVRemoveFromOCFormKey(form);
        if (std::find(fFormPath.begin(), fFormPath.end(), key) != fFormPath.end()) return false;
        // The form itself stays unmarked, as its content takes over the chain. Its key is noted
        // for the removal, which reports the form as changed.
        if (!wrappers.empty() && fShared) fShared->insert(key);
        fFormPath.push_back(key);
        Push(form->GetContent(), wrappers);
        fFormPath.pop_back();
    }
    return false;
}
