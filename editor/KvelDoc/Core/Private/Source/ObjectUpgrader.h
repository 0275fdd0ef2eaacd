#pragma once
// Objects read from a file are offered once to the registered object types,
// newest first, so that a type that knows a better kind for an object (a
// box for a rectangular path, say) puts its own object in the old one's
// place. Each object carries an up-to-date mark so that it is offered only
// once, also across later reads of the same content. A replacement is
// immediate while its content is being parsed and an undoable action
// otherwise.
#include <boost/function.hpp>

#include "Actions.h"
#include "StatusReporting.h"
#include "Visitor.h"

namespace KvelDoc {

class ContentObject;

enum : long { kUpToDateMark = 0x4F555444 };  // 'OUTD'

bool IsUpToDate(ContentObject& object);
void MarkUpToDate(ContentObject& object);
// Null gives null; a marked object is returned as it is. Otherwise the
// first object a type replaced it with, newest type first, or the object
// itself, marked, when no type did.
ContentObject* UpgradeObject(ContentObject* object);
// Puts the replacement in the old object's place, with the old object's
// identity, and marks it up to date. The replacement is given up by the
// caller: when the old object cannot be replaced (it has no parent, or an
// action refused it) the replacement is deleted and false answered.
bool ReplaceObject(ContentObject& old, ContentObject* replacement);
// The upgrade pass over a content just read.
void UpgradeContent(Visitable& content, KvelSys::StatusReporting* reporter);
// Runs the pass after every content read.
void InstallObjectUpgrader();

// Owns the object out of the content: the old one while done, the new one
// while undone.
class ReplaceObjectAction : public ContentAction {
public:
    ReplaceObjectAction(ContentObject& old, ContentObject* replacement);
    ~ReplaceObjectAction() override;

    KvelSys::Core::uni16string GetName() const override;
    // Raises std::logic_error when the old object has no place to give.
    void Do() override;
    void Redo() override;
    void Undo() override;
    bool IsDone() const { return fDone; }
    // Told when Do has put the replacement in place: the caller may not
    // hold the action any more afterwards.
    void SetDoneFlag(bool* flag) { fDoneFlag = flag; }

private:
    bool* fDoneFlag = nullptr;
    ContentObject* fOld;
    ContentObject* fNew;
    bool fDone = false;
};

// Leaves every group whose children are all up to date marked; groups
// already marked are not entered.
class ObjectUpgrader : public VisitorBase {
public:
    using Predicate = boost::function<bool(ContentObject&)>;

    // The upgrade reports nothing: `reporter` is not kept.
    ObjectUpgrader(const Predicate& predicate, KvelSys::StatusReporting* reporter) : fPredicate(predicate) {}
    bool VisitGroup(Group& group) override;
    void LeaveGroup(Group& group) override;
    void LeaveContent(Content& content) override;

private:
    Predicate fPredicate;
};

}  // namespace KvelDoc
