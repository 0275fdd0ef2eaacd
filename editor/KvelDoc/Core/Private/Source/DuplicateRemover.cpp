/*
 * Sorts engine objects into three lists as editable objects leave and re-enter their content, and
 * settles them at a write. Leaving makes an engine object pending; UnlinkDuplicates and then
 * DisposeRemoved, in that order, cut the remaining links and detach the pending objects, which the
 * removed list then owns. A return takes an object off the pending list or moves it from removed
 * to revived. What is still in the removed list is deleted with the remover.
 */
#include "DuplicateRemover.h"

#include <algorithm>

#include "ContentClasses.h"
#include "GOClippingObject.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOInlinePS.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

bool Listed(const std::vector<GOObject*>& list, const GOObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

void EraseFirst(std::vector<GOObject*>& list, const GOObject* object) {
    const auto at = std::find(list.begin(), list.end(), object);
    if (at != list.end()) list.erase(at);
}

// A reverse iterator's base() lies one place after its element, hence the step before the
// conversion: in [A, B, A] the match is the A at index 2, and that one is erased.
void EraseLast(std::vector<GOObject*>& list, const GOObject* object) {
    const auto at = std::find(list.rbegin(), list.rend(), object);
    if (at != list.rend()) list.erase(std::next(at).base());
}

// Whether an engine object lies inside another object of the list: up
// through each content to the container that owns it.
bool HasListedAncestor(const std::vector<GOObject*>& list, GOObject* object) {
    auto* at = dynamic_cast<GOContentObject*>(object);
    // Bounded by the tree's depth; the count only guards a broken tree.
    for (int depth = 0; at != nullptr && depth < 100000; ++depth) {
        GOContent* content = at->GetParent();
        GOContainer* owner = content != nullptr ? content->GetOwner() : nullptr;
        auto* up = dynamic_cast<GOContentObject*>(owner);
        if (up != nullptr && Listed(list, up)) return true;
        at = up;
    }
    return false;
}

}  // namespace

DuplicateRemover::~DuplicateRemover() {
    // An object inside another removed one is deleted with it.
    std::vector<GOObject*> owned;
    // Ancestors are tested before the first delete, because the test climbs through parents that a
    // delete would free. The check against owned keeps an object listed twice from being deleted
    // twice.
    for (GOObject* object : fRemoved)
        if (!HasListedAncestor(fRemoved, object) && !Listed(owned, object)) owned.push_back(object);
    for (GOObject* object : owned) delete object;
}

DuplicateRemover::EngineObjects DuplicateRemover::EngineObjectsOf(const ContentObject& object) const {
    EngineObjects out;
    if (fDocument == nullptr) return out;
    const auto& bindings = fDocument->GetObjectBindings();
    const auto found = bindings.find(object.GetID());
    if (found == bindings.end() || !found->second) return out;
    for (GOObject* engine : {static_cast<GOObject*>(found->second->GetEngineObject()),
                             found->second->GetAuxiliaryObject()})
        // The clipping kind alone: the class's whole set holds the kinds of
        // its bases, which every content object shares.
        if (engine != nullptr && !engine->GetTypeSet().Intersects(GOTypeSet(GOClippingObject::kKind)))
            out.push_back(engine);
    return out;
}

void DuplicateRemover::ObjectRemoved(ContentObject& object) {
    for (GOObject* engine : EngineObjectsOf(object)) {
        // A revived object was already detached by an earlier DisposeRemoved, so it goes straight
        // back to the removed list instead of waiting. Its pending descendants go along, as they
        // will be deleted with it.
        if (Listed(fRevived, engine)) {
            fRemoved.push_back(engine);
            MoveDescendants(engine, fPending, fRemoved);
            EraseFirst(fRevived, engine);
        } else {
            fPending.push_back(engine);
        }
    }
}

void DuplicateRemover::ObjectAdded(ContentObject& object) {
    for (GOObject* engine : EngineObjectsOf(object)) {
        EraseLast(fPending, engine);
        if (Listed(fRemoved, engine)) {
            fRevived.push_back(engine);
            EraseFirst(fRemoved, engine);
            // Descendants still counted as removed come back inside their parent, so they must
            // wait for the next write. If G and the C inside it are both removed and only G is
            // added back, G is revived and C becomes pending; adding C as well takes it off the
            // pending list.
            MoveDescendants(engine, fRemoved, fPending);
        }
    }
}

// The walk finishes before either list changes, since the visitor reads the source list through a
// pointer. Entries that move keep their relative order.
void DuplicateRemover::MoveDescendants(GOObject* object, EngineObjects& from, EngineObjects& to) {
    FindChildrenInListVisitor visitor(object, &from);
    object->Accept(visitor);
    std::vector<GOObject*> found = visitor.GetFound();
    EraseFirst(found, object);
    for (auto at = from.begin(); at != from.end();) {
        if (Listed(found, *at)) {
            to.push_back(*at);
            at = from.erase(at);
        } else {
            ++at;
        }
    }
}

void DuplicateRemover::UnlinkDuplicates() {
    if (fDocument == nullptr) return;
    RemoveDuplicateVisitor visitor(&fPending);
    fDocument->Accept(visitor);
}

void DuplicateRemover::DisposeRemoved() {
    for (GOObject* engine : fPending) {
        auto* content = dynamic_cast<GOContentObject*>(engine);
        if (content == nullptr || content->GetParent() == nullptr) continue;
        // Only an object that Remove hands back enters the removed list, since the destructor
        // deletes what is listed there.
        GOContentObject* taken = content->GetParent()->Remove(content);
        if (taken != nullptr) fRemoved.push_back(taken);
    }
    fPending.clear();
    fRevived.clear();
}

void FindChildrenInListVisitor::VisitInlinePS(GOInlinePS* object) { VisitObject(object); }

void FindChildrenInListVisitor::VisitContentObject(GOContentObject* object) {
    if (object != fRoot && Listed(*fList, object)) fFound.push_back(object);
    GOVDefault::VisitContentObject(object);
}

bool RemoveDuplicateVisitor::VisitDocument(Document& document) {
    fDocument = &document;
    return true;
}

bool RemoveDuplicateVisitor::VisitPage(Page& page) {
    return !page.GetPdfPage()->IsBound() || page.GetPdfPage()->IsRead();
}

bool RemoveDuplicateVisitor::VisitContent(Content& content) {
    const auto source = content.GetSource();
    return source && source->IsBound() && source->IsRead();
}

bool RemoveDuplicateVisitor::VisitContentObject(ContentObject& object) {
    if (fDocument == nullptr) return true;
    const auto& bindings = fDocument->GetObjectBindings();
    const auto found = bindings.find(object.GetID());
    if (found == bindings.end() || !found->second) return true;
    PdfContentObject& twin = *found->second;
    // Each link is tested by itself: a twin may have one pending engine object and one that stays
    // bound.
    if (Listed(*fPending, twin.GetEngineObject())) twin.SetEngineObject(nullptr);
    if (Listed(*fPending, twin.GetAuxiliaryObject())) twin.SetAuxiliaryObject(nullptr);
    return true;
}

}  // namespace KvelDoc
