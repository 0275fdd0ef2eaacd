#include "ObjectUpgrader.h"

#include <memory>
#include <stdexcept>

#include "ContentClasses.h"
#include "MarkReaders.h"
#include "ObjectTypes.h"

namespace KvelDoc {

namespace {

constexpr uint32_t kReplaceObjectChange = 16;
constexpr float kUpgradeProgressMaximum = 20.0f;

// The pass offers every object; a plain function, which the callable holds
// without state of its own.
bool OfferEveryObject(ContentObject&) { return true; }

// The next content object after the object in its parent's list.
ContentObject* UpgradeNextSibling(const KvelDB::Object* object) {
    for (KvelDB::Object* at = object->next; at != nullptr; at = at->next)
        if ((at->flags & KvelDB::kContent) != 0) return static_cast<ContentObject*>(at);
    return nullptr;
}

ContentObject* UpgradeFirstChild(const KvelDB::List* list) {
    for (KvelDB::Object* at = list->head; at != nullptr; at = at->next)
        if ((at->flags & KvelDB::kContent) != 0) return static_cast<ContentObject*>(at);
    return nullptr;
}

// The ancestor of the object (itself included) whose database parent is the
// list, or null when the object is not below it.
ContentObject* UpgradeChildOfListAbove(ContentObject* object, const KvelDB::Object* list) {
    for (KvelDB::Object* at = object; at != nullptr; at = at->parent)
        if (at->parent == list) return (at->flags & KvelDB::kContent) != 0 ? static_cast<ContentObject*>(at) : nullptr;
    return nullptr;
}

// Offers every child of the list to the types; whether every child that is
// a group came out up to date.
bool UpgradeChildrenOf(const KvelDB::List* list, const ObjectUpgrader::Predicate& predicate) {
    bool all = true;
    ContentObject* child = UpgradeFirstChild(list);
    while (child != nullptr) {
        // Kept for a type that takes the object away altogether.
        ContentObject* following = UpgradeNextSibling(child);
        if (predicate(*child)) {
            ContentObject* upgraded = UpgradeObject(child);
            ContentObject* placed = upgraded != nullptr ? UpgradeChildOfListAbove(upgraded, list) : nullptr;
            if (placed != nullptr) following = UpgradeNextSibling(placed);
        } else if (dynamic_cast<Group*>(child) != nullptr && !IsUpToDate(*child)) {
            all = false;
        }
        child = following;
    }
    return all;
}

}  // namespace

bool IsUpToDate(ContentObject& object) { return object.GetProperties().GetBool(kUpToDateMark); }

void MarkUpToDate(ContentObject& object) { object.GetProperties().SetBool(kUpToDateMark, true); }

ContentObject* UpgradeObject(ContentObject* object) {
    if (object == nullptr) return nullptr;
    if (IsUpToDate(*object)) return object;
    for (const auto& type : ObjectTypesNewestFirst())
        if (ContentObject* replacement = type->Upgrade(*object)) return replacement;
    MarkUpToDate(*object);
    return object;
}

bool ReplaceObject(ContentObject& old, ContentObject* replacement) {
    std::unique_ptr<ContentObject> held(replacement);
    if (!held || held.get() == &old) {
        held.release();
        return false;
    }
    Content* content = old.GetContent();
    if (content != nullptr && content->IsBeingParsed()) {
        // What is read is no edit: nothing to undo.
        if (!old.ReplaceWith(*held)) return false;
        ContentObject* placed = held.release();
        ContentChanges changes(content);
        changes.Add(KvelObj::Rectangle(), WhatFlags(kReplaceObjectChange));
        ChangesNotifier::Instance().PostContentChanges(changes);
        delete &old;
        MarkUpToDate(*placed);
        return true;
    }
    if (old.parent == nullptr) return false;
    ContentObject* placed = held.get();
    auto* action = new ReplaceObjectAction(old, held.release());
    bool done = false;
    action->SetDoneFlag(&done);
    action->SetLinked(true);
    // On return the action belongs to the history or is gone.
    if (Action* kept = action->Execute()) static_cast<ReplaceObjectAction*>(kept)->SetDoneFlag(nullptr);
    if (done) MarkUpToDate(*placed);
    return done;
}

void UpgradeContent(Visitable& content, KvelSys::StatusReporting* reporter) {
    ObjectUpgrader upgrader(&OfferEveryObject, reporter);
    if (reporter != nullptr) reporter->Start(kUpgradeProgressMaximum);
    content.Accept(upgrader);
    if (reporter != nullptr) reporter->Finish();
}

void InstallObjectUpgrader() { AddPostReadStep(&UpgradeContent); }

ReplaceObjectAction::ReplaceObjectAction(ContentObject& old, ContentObject* replacement)
    : ContentAction(old.GetContent(), Security::Permissions(Security::kWrite)), fOld(&old), fNew(replacement) {}

ReplaceObjectAction::~ReplaceObjectAction() {
    if (fDone)
        delete fOld;
    else
        delete fNew;
}

KvelSys::Core::uni16string ReplaceObjectAction::GetName() const { return u"Replace object"; }

void ReplaceObjectAction::Do() {
    AddChange(KvelObj::Rectangle(), WhatFlags(kReplaceObjectChange));
    if (fNew == nullptr || !fOld->ReplaceWith(*fNew)) throw std::logic_error("the object has no place to replace");
    fDone = true;
    if (fDoneFlag != nullptr) *fDoneFlag = true;
}

void ReplaceObjectAction::Redo() {
    if (fDone) return;
    fOld->Exchange(*fNew);
    fDone = true;
}

void ReplaceObjectAction::Undo() {
    if (!fDone) return;
    fNew->Exchange(*fOld);
    fDone = false;
}

bool ObjectUpgrader::VisitGroup(Group& group) { return !IsUpToDate(group); }

void ObjectUpgrader::LeaveGroup(Group& group) {
    if (IsUpToDate(group)) return;
    const bool all = UpgradeChildrenOf(&group, fPredicate);
    group.GetProperties().SetBool(kUpToDateMark, all);
}

void ObjectUpgrader::LeaveContent(Content& content) {
    if (KvelDB::Layer* root = content.GetRootList()) UpgradeChildrenOf(root, fPredicate);
}

}  // namespace KvelDoc
