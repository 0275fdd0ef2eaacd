/*
 * Runs the undoable steps of a document and keeps their history. Execute does an action and hands
 * it to the ActionList, which owns it from then on; a position in the list separates done actions
 * from undone ones. While a group is open, new actions become its children and are undone and
 * redone with it. Linked actions count as one step with the action before them. Finish follows
 * each Do, Undo and Redo, and in a ContentAction it posts the areas that were changed.
 */
#include "Actions.h"

#include <exception>
#include <stdexcept>

#include "ContentClasses.h"
#include "DocumentTexts.h"

namespace KvelDoc {

namespace {

// Groups and single actions draw from the same counter. The constructor increments before it
// reads, so the first serial is 1 and 0 is free to mean "no step" in GetCurrentStepSerial.
int32_t& ActionSerialCounter() {
    static int32_t counter = 0;
    return counter;
}

// Tags every error of a closing level with the serial number of the step.
KvelSys::Core::ErrorHandler TagWithSerial(int32_t serial) {
    // The serial is captured by value, so the handler does not depend on the action still
    // existing. The error arrives as const, and the cast is what lets the tag be written into it.
    return [serial](const KvelSys::Core::Error& error) {
        const_cast<KvelSys::Core::Error&>(error).Set<long>(Action::kActionID, serial);
    };
}

// Logs what Execute caught, whatever it was.
void LogCaught(KvelSys::Core::ErrorLogger& logger, std::exception_ptr caught) {
    // Rethrowing is the way to get the type back from an exception_ptr. The handlers are tried
    // from top to bottom, so the specific types must stay above std::exception and the catch-all.
    try {
        std::rethrow_exception(caught);
    } catch (const KvelSys::StatusReporting::Cancel&) {
        logger.Report(Action::Error(Action::Error::kCancelled));
    } catch (const KvelSys::Core::Error& error) {
        logger.Report(error);
    } catch (const std::exception& error) {
        logger.Report(KvelSys::Core::StdExceptionWrapper(error));
    } catch (...) {
        logger.Report(Action::Error(Action::Error::kUnidentified));
    }
}

}  // namespace

Action::Error::Error(int32_t reason)
    : KvelSys::Core::Error(reason == kUnidentified ? 3 : reason == kCancelled ? 0 : 4), fReason(reason) {}

Action::Error::~Error() = default;

const char* Action::Error::what() const noexcept {
    return "Action::Error (use GetDescription() for more details on the error)";
}

KvelSys::Core::uni16string Action::Error::GetDescription() const {
    KvelSys::Core::uni16string text;
    LocalizeDocKey(text, fReason == kCancelled ? "ACTION CANCELLED" : "ACTION UNKNOWN ERROR");
    return text;
}

// Only looks ahead and uses nothing up: the next action constructed gets this number.
int32_t Action::NextSerial() { return ActionSerialCounter() + 1; }

Action::Action(ActionList* history, Permissions permissions)
    : fHistory(history), fSerial(++ActionSerialCounter()), fPermissions(permissions) {}

Action::~Action() = default;

KvelSys::StatusReporting& Action::GetStatusReporting() {
    static KvelSys::StatusReporting fallback;
    return fStatusReporting != nullptr ? *fStatusReporting : fallback;
}

KvelSys::Core::ErrorLogger& Action::GetErrorLogger() {
    static KvelSys::Core::ErrorLogger fallback;
    return fErrorLogger != nullptr ? *fErrorLogger : fallback;
}

void Action::PerformUndo() {
    Undo();
    Finish();
}

void Action::PerformRedo() {
    Redo();
    Finish();
}

// Returns the action only if a history has taken it. Otherwise it deletes the action and returns
// null, also when CanDo refuses or when the step succeeded without a history. The action must
// therefore come from new, and the caller may go on only with the returned pointer.
Action* Action::Execute(bool namesGroup) {
    fNamesGroup = namesGroup;
    // Once the history holds the action it is the history's: a failure
    // after that is logged, but the action is not deleted.
    bool handedOver = false;
    std::exception_ptr caught;
    try {
        if (CanDo()) {
            KvelSys::Core::ErrorLogger& logger = GetErrorLogger();
            logger.BeginCollection();
            try {
                // Do and Finish come before Add, so a step that throws in either of them never
                // enters the history.
                Do();
                Finish();
                if (fHistory != nullptr) {
                    fHistory->Add(this);
                    // Set before NotifyDone, because a listener may throw when the history already
                    // owns the action; deleting it then would leave a dangling pointer in the
                    // list.
                    handedOver = true;
                    fHistory->NotifyDone(this);
                }
            } catch (...) {
                caught = std::current_exception();
            }
            // Reached after a failure too, so each BeginCollection that returned gets its
            // EndCollection.
            logger.EndCollection(TagWithSerial(fSerial));
            if (!caught && handedOver) return this;
        }
    } catch (...) {
        // The first error wins: one thrown by EndCollection does not replace what the step itself
        // threw.
        if (!caught) caught = std::current_exception();
    }
    if (caught) {
        try {
            LogCaught(GetErrorLogger(), caught);
        } catch (...) {
            // A logger that fails leaves nothing else to tell.
        }
    }
    if (handedOver) return this;
    try {
        KvelSys::StatusReporting& reporter = GetStatusReporting();
        if (reporter.IsRunning()) reporter.Finish();
    } catch (...) {
    }
    delete this;
    return nullptr;
}

ActionGroup::ActionGroup(ActionList* history, const KvelSys::Core::uni16string& name)
    : Action(history, Permissions()), fName(name) {}

ActionGroup::~ActionGroup() {
    for (auto at = fChildren.rbegin(); at != fChildren.rend(); ++at) delete *at;
}

// Falls back from the group's own name to that of its first child, and to a fixed text if there
// are no children.
KvelSys::Core::uni16string ActionGroup::GetName() const {
    if (!fName.empty()) return fName;
    if (!fChildren.empty()) return fChildren.front()->GetName();
    return u"INTERNAL ERROR: Empty ActionGroup";
}

// The group itself is built with empty permissions, so the answer comes from the children. A group
// without children can be done.
bool ActionGroup::CanDo() {
    for (Action* child : fChildren)
        if (!child->CanDo()) return false;
    return true;
}

void ActionGroup::Do() {
    // The children stay the group's: they are run, not executed again.
    ChangesBracket bracket;
    for (Action* child : fChildren) {
        child->Do();
        child->Finish();
    }
}

void ActionGroup::Redo() {
    ChangesBracket bracket;
    for (Action* child : fChildren) child->PerformRedo();
}

void ActionGroup::Undo() {
    ChangesBracket bracket;
    // Backwards, because a later child worked on the state the earlier ones left: A, B is undone
    // as B, A.
    for (auto at = fChildren.rbegin(); at != fChildren.rend(); ++at) (*at)->PerformUndo();
}

void ActionGroup::AddChild(Action* action) {
    // The first child executed with namesGroup set gives an unnamed group its name; later ones do
    // not change it. Execute stores that flag before it calls Add, so it is already valid here.
    if (fName.empty() && action->NamesGroup()) fName = action->GetName();
    fChildren.push_back(action);
}

ActionList::ActionList(Document* document) : fDocument(document) {}

ActionList::~ActionList() { Clear(); }

void ActionList::Add(Action* action) {
    // The innermost open group takes the action. The history's own list and position do not move,
    // and the undone actions were already dropped when the outermost group was added.
    if (!fOpenGroups.empty()) {
        fOpenGroups.back()->AddChild(action);
        return;
    }
    // Makes room before anything is deleted, so the push_back below cannot fail for lack of memory
    // once the undone actions are gone.
    fActions.reserve(static_cast<size_t>(fPosition) + 1);
    // With five actions and position 3, the actions at indexes 3 and 4 are deleted, the new one
    // goes to index 3 and the position becomes 4.
    while (fActions.size() > static_cast<size_t>(fPosition)) {
        // In order from the position: the first undone first.
        Action* undone = fActions[static_cast<size_t>(fPosition)];
        // Taken out of the list before it is deleted, so the list holds no pointer to an action
        // being destroyed.
        fActions.erase(fActions.begin() + fPosition);
        delete undone;
    }
    fActions.push_back(action);
    fPosition = static_cast<int32_t>(fActions.size());
}

void ActionList::NotifyDone(Action* action) {
    // Inside an open group nothing is announced; closing the outermost group sends one message for
    // the whole.
    if (fOpenGroups.empty() && !action->IsLinked() && !action->IsSilent()) Broadcast(kDone);
}

void ActionList::AddDone(Action* action) {
    Add(action);
    NotifyDone(action);
}

void ActionList::BeginGroup(ActionGroup* group) {
    // Added before it is pushed: a nested group becomes a child of the one already open. The other
    // way round it would be added to itself.
    Add(group);
    fOpenGroups.push_back(group);
}

void ActionList::EndGroup() {
    if (fOpenGroups.empty()) return;
    ActionGroup* group = fOpenGroups.back();
    const bool linked = group->IsLinked();
    fOpenGroups.pop_back();
    if (fOpenGroups.empty() && !linked) Broadcast(kDone);
}

void ActionList::EndGroupOf(ActionGroup* group) {
    // After Clear the group may already be deleted, so the pointer is only compared here and not
    // followed.
    if (!fOpenGroups.empty() && fOpenGroups.back() == group) EndGroup();
}

// With wholeStep it goes back through linked actions up to and including the first unlinked one.
// For A, B and C with B and C linked, and position 3, it undoes C, B and A and ends at 0. Without
// it, exactly one action is undone.
void ActionList::Undo(bool wholeStep) {
    if (fPosition == 0) return;
    for (;;) {
        Action* action = fActions[static_cast<size_t>(fPosition - 1)];
        // A step that cannot be undone stays done: the history keeps
        // standing where the document does.
        action->PerformUndo();
        --fPosition;
        if (!wholeStep || fPosition == 0 || !action->IsLinked()) break;
    }
    Broadcast(kUndone);
}

void ActionList::Redo(bool wholeStep) {
    if (static_cast<size_t>(fPosition) == fActions.size()) return;
    for (;;) {
        fActions[static_cast<size_t>(fPosition)]->PerformRedo();
        ++fPosition;
        // Looks at the action that would come next, where Undo looks at the one just undone: a
        // step begins with an unlinked action and its linked ones follow.
        if (!wholeStep || static_cast<size_t>(fPosition) == fActions.size() ||
            !fActions[static_cast<size_t>(fPosition)]->IsLinked())
            break;
    }
    Broadcast(kRedone);
}

void ActionList::Clear() {
    // The open groups are deleted with the actions: a scope still open
    // finds no group to close.
    fOpenGroups.clear();
    std::vector<Action*> actions;
    // The list is already empty and the position 0 while the actions are destroyed, so code called
    // from their destructors sees no half-deleted history.
    actions.swap(fActions);
    fPosition = 0;
    for (Action* action : actions) delete action;
    Broadcast(kCleared);
}

// Gives the serial of the action that begins the last done step, not of the linked ones after it:
// for A with serial 1 and linked B with serial 2, both done, it is 1. With nothing done it is 0.
int32_t ActionList::GetCurrentStepSerial() const {
    StepIterator current = Current(true);
    if (current == Begin(true)) return 0;
    --current;
    return (*current)->GetSerial();
}

void ActionList::Broadcast(uint32_t code) {
    DoneParameter parameter(GetOpenGroupCount());
    BroadcastMessage(code, &parameter);
    // The destructor also goes through Clear, so leaving out kCleared means that no call reaches
    // the document from there.
    if (fDocument != nullptr && code != kCleared) fDocument->SetModified(fDocument->IsModified());
}

ActionList::GroupScope::GroupScope(Content& content, const KvelSys::Core::uni16string& name) {
    if (content.GetDocument() == nullptr) throw std::invalid_argument("GroupScope: the content has no document");
    Open(*content.GetDocument(), name);
}

ActionList::GroupScope::GroupScope(Document& document, const KvelSys::Core::uni16string& name) {
    Open(document, name);
}

void ActionList::GroupScope::Open(Document& document, const KvelSys::Core::uni16string& name) {
    // Remembers how many exceptions are in flight now, so the destructor can tell whether the
    // scope is being left by a new one.
    fUncaught = std::uncaught_exceptions();
    fHistory = &document.GetActionList();
    auto* group = new ActionGroup(fHistory, name);
    group->SetStatusReporting(&document.GetStatusReporting());
    group->SetErrorLogger(&document.GetErrorAggregator());
    fLogger = &document.GetErrorAggregator();
    // Copied because Clear may delete the group while the scope is still open, and the destructor
    // needs the serial for tagging.
    fSerial = group->GetSerial();
    fLogger->BeginCollection();
    try {
        fHistory->BeginGroup(group);
    } catch (...) {
        delete group;
        // A constructor that throws gets no destructor call, so the collection opened above has to
        // be closed here.
        fLogger->EndCollection(TagWithSerial(fSerial));
        throw;
    }
    fGroup = group;
}

// May throw, so that a failure while closing the group reaches the caller. The two closing steps
// have separate try blocks: the error collection is ended even if closing the group failed, and
// the first failure is kept.
ActionList::GroupScope::~GroupScope() noexcept(false) {
    std::exception_ptr failure;
    try {
        fHistory->EndGroupOf(fGroup);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        fLogger->EndCollection(TagWithSerial(fSerial));
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // A second exception during unwinding would end the program. If the scope opened with 0
    // exceptions in flight and is left by a throw, the count is now 1 and the failure is dropped.
    if (failure && std::uncaught_exceptions() == fUncaught) std::rethrow_exception(failure);
}

ActionList::StepIterator::StepIterator(const std::vector<Action*>* actions, uint32_t index, bool steps)
    : fActions(actions), fIndex(index), fSteps(steps) {
    // In step mode the iterator rests on unlinked actions or at the end, so a start on a linked
    // action moves forward.
    if (fSteps)
        while (fIndex < fActions->size() && IsLinkedAt(fIndex)) ++fIndex;
}

bool ActionList::StepIterator::IsLinkedAt(uint32_t index) const { return (*fActions)[index]->IsLinked(); }

ActionList::StepIterator& ActionList::StepIterator::operator++() {
    ++fIndex;
    if (fSteps)
        while (fIndex < fActions->size() && IsLinkedAt(fIndex)) ++fIndex;
    return *this;
}

ActionList::StepIterator& ActionList::StepIterator::operator--() {
    // Must not be called at index 0, where the unsigned index would wrap around. Going back stops
    // at 0 even if that action is linked.
    --fIndex;
    if (fSteps)
        while (fIndex != 0 && IsLinkedAt(fIndex)) --fIndex;
    return *this;
}

ActionList::StepIterator& ActionList::StepIterator::operator+=(int32_t count) {
    for (; count > 0; --count) ++*this;
    for (; count < 0; ++count) --*this;
    return *this;
}

// Without a content or a document there is no history, so Execute runs the action and then deletes
// it.
ContentAction::ContentAction(Content* content, Permissions permissions)
    : Action(content != nullptr && content->GetDocument() != nullptr ? &content->GetDocument()->GetActionList()
                                                                       : nullptr,
             permissions),
      fContent(content),
      fChanges(content),
      fSavedLayer(content != nullptr ? content->GetCurrentLayer() : nullptr) {
    if (content != nullptr && content->GetDocument() != nullptr)
        SetErrorLogger(&content->GetDocument()->GetErrorAggregator());
    // The ID is kept beside the pointer so that Finish can look the layer up without touching an
    // object that may be deleted.
    if (fSavedLayer != nullptr) fSavedLayerID = fSavedLayer->GetID();
}

bool ContentAction::CanDo() {
    Document* document = fContent != nullptr ? fContent->GetDocument() : nullptr;
    return document == nullptr || document->HasPermission(GetPermissions());
}

// Turns the kinds of change into one area: each bit adds the bounding boxes it affects, and the
// union is recorded once. Clipping paths take other boxes than ordinary objects. With bits 0xA a
// clipping path adds its own box 4 and, through 0x8, box 4 of the nearest ancestor that is not a
// clipping path; if there is none, 0x8 adds nothing.
void ContentAction::AddChange(const ContentObject& source, WhatFlags what) {
    auto& object = const_cast<ContentObject&>(source);
    const bool clipping = (object.flags & kClippingPath) != 0;
    const uint32_t bits = what.GetBits();
    KvelObj::Rectangle area;
    if ((bits & 0x4) != 0) area.Unite(object.GetBoundingBox(4, 1.0));
    if ((bits & 0x21) != 0) {
        area.Unite(object.GetBoundingBox(4, 1.0));
        if (!clipping) area.Unite(object.GetBoundingBox(16, 1.0));
    }
    if ((bits & 0x2) != 0) area.Unite(object.GetBoundingBox(clipping ? 4 : 16, 1.0));
    if ((bits & 0x8) != 0) {
        if (!clipping) {
            area.Unite(object.GetBoundingBox(16, 1.0));
        } else {
            ContentObject* ancestor = object.GetParent();
            while (ancestor != nullptr && (ancestor->flags & kClippingPath) != 0) ancestor = ancestor->GetParent();
            if (ancestor != nullptr) area.Unite(ancestor->GetBoundingBox(4, 1.0));
        }
    }
    fChanges.Add(area, what);
}

void ContentAction::AddChange(const KvelObj::Rectangle& area, WhatFlags what) { fChanges.Add(area, what); }

void ContentAction::Finish() {
    // Acts only if the step left the content without a current layer; a layer that is still set is
    // not changed.
    if (fContent != nullptr && fSavedLayer != nullptr && fContent->GetCurrentLayer() == nullptr) {
        // The saved layer may be gone: it is used only while the content
        // still holds it.
        if (fContent->FindObject(fSavedLayerID) == fSavedLayer) {
            ContentObject* top = fSavedLayer;
            while (top->GetParent() != nullptr) top = top->GetParent();
            // The outermost parent of the saved layer is what becomes current. The cast gives null
            // if that object is not a Group.
            fContent->SetCurrentLayer(dynamic_cast<Group*>(top));
        } else {
            // The saved layer is gone, so the last object of the iteration takes its place; an
            // empty content keeps no current layer.
            ContentObject* last = nullptr;
            for (ObjectIterator at = fContent->ContentBegin(), end = fContent->ContentEnd(); at != end; ++at)
                last = *at;
            if (last != nullptr) fContent->SetCurrentLayer(dynamic_cast<Group*>(last));
        }
    }
    // Each step posts what it changed, once.
    ContentChanges step(fContent);
    // Swapped out before posting, so the action starts its next Undo or Redo with no changes, and
    // a failure while posting cannot cause them to be posted again.
    std::swap(step, fChanges);
    if (fContent != nullptr && !step.IsEmpty()) ChangesNotifier::Instance().PostContentChanges(step);
}

}  // namespace KvelDoc
