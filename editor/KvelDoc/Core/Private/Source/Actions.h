#pragma once
// Undoable actions and a document's history of them. Every edit is an action
// run through Action::Execute: the permission check, an error-collecting
// level of the document's logger, the first execution, and the hand-over to
// the history (or the action's deletion). A grouping scope makes everything a
// command does one undo step.
#include <cstdint>
#include <deque>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "ChangesNotifier.h"
#include "Error.h"
#include "Security.h"
#include "StatusReporting.h"

namespace KvelObj {
class Object;
}

namespace KvelDoc {

class ActionList;
class Content;
class ContentObject;
class Document;
class Group;

class Action {
public:
    using Permissions = Security::Permissions;
    enum : uint32_t { kActionID = 0x41634944 };  // 'AcID': the serial number on tagged errors

    class Error : public KvelSys::Core::Error {
    public:
        enum : int32_t { kUnidentified = 0, kCancelled = 1 };
        explicit Error(int32_t reason);
        ~Error() override;
        const char* what() const noexcept override;
        KvelSys::Core::uni16string GetDescription() const override;
        KvelSys::Core::uni16string GetMessageText() const override { return GetDescription(); }
        KvelSys::Core::Error* Clone() const override { return new Error(*this); }
        int32_t GetReason() const { return fReason; }

    private:
        int32_t fReason;
    };

    Action(ActionList* history, Permissions permissions);
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action();

    virtual KvelSys::Core::uni16string GetUndoName() const { return GetName(); }
    virtual KvelSys::Core::uni16string GetName() const = 0;
    virtual bool CanDo() = 0;
    virtual void Do() = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    // After each Do, Redo and Undo.
    virtual void Finish() = 0;
    // What kind of action this is (0 for any not told apart), and whether
    // the history keeps it without telling its listeners: steps the system
    // takes on its own, such as those of a save, are not the user's.
    virtual int32_t GetKind() const { return 0; }
    virtual bool IsSilent() const { return false; }

    void PerformUndo();
    void PerformRedo();

    // The action when it was done and handed to the history; null when it
    // was refused or failed, and then it is deleted. An action without a
    // history is done and deleted (null too): nothing could undo it. The
    // caller gives up the action in every case. No exception leaves:
    // failures become errors of the action's logger.
    Action* Execute(bool namesGroup = false);

    // The process-wide defaults when none is set.
    KvelSys::StatusReporting& GetStatusReporting();
    KvelSys::Core::ErrorLogger& GetErrorLogger();
    void SetStatusReporting(KvelSys::StatusReporting* reporter) { fStatusReporting = reporter; }
    void SetErrorLogger(KvelSys::Core::ErrorLogger* logger) { fErrorLogger = logger; }
    ActionList* GetHistory() const { return fHistory; }
    int32_t GetSerial() const { return fSerial; }
    bool IsLinked() const { return fLinked; }
    void SetLinked(bool linked) { fLinked = linked; }
    bool NamesGroup() const { return fNamesGroup; }
    Permissions GetPermissions() const { return fPermissions; }

    // The serial number the next action gets.
    static int32_t NextSerial();

private:
    ActionList* fHistory;
    KvelSys::StatusReporting* fStatusReporting = nullptr;
    KvelSys::Core::ErrorLogger* fErrorLogger = nullptr;
    int32_t fSerial;
    bool fLinked = false;
    bool fNamesGroup = false;
    Permissions fPermissions;
};

// Actions done as one: undone from the last to the first, each run inside
// one change bracket.
class ActionGroup : public Action {
public:
    ActionGroup(ActionList* history, const KvelSys::Core::uni16string& name);
    // The children from the last to the first.
    ~ActionGroup() override;

    KvelSys::Core::uni16string GetName() const override;
    bool CanDo() override;
    void Do() override;
    void Redo() override;
    void Undo() override;
    void Finish() override {}

    // Takes the action; a child naming groups names a group without a name.
    void AddChild(Action* action);
    const std::vector<Action*>& GetChildren() const { return fChildren; }
    const KvelSys::Core::uni16string& GetOwnName() const { return fName; }

private:
    std::vector<Action*> fChildren;
    KvelSys::Core::uni16string fName;
};

class ActionList : public KvelSys::Broadcaster {
public:
    enum : uint32_t {
        kDone = 0x416C446F,     // 'AlDo'
        kUndone = 0x416C556E,   // 'AlUn'
        kRedone = 0x416C5265,   // 'AlRe'
        kCleared = 0x416C436C   // 'AlCl'
    };

    class DoneParameter : public KvelSys::BroadcastParameter {
    public:
        explicit DoneParameter(int32_t openGroups) : fOpenGroups(openGroups) {}
        int32_t GetOpenGroups() const { return fOpenGroups; }

    private:
        int32_t fOpenGroups;
    };

    // Opens a group on the document's history for a block; everything done
    // meanwhile becomes one undo step when the outermost scope closes.
    class GroupScope {
    public:
        GroupScope(Content& content, const KvelSys::Core::uni16string& name);
        GroupScope(Document& document, const KvelSys::Core::uni16string& name);
        ~GroupScope() noexcept(false);
        GroupScope(const GroupScope&) = delete;
        GroupScope& operator=(const GroupScope&) = delete;
        ActionGroup* GetGroup() const { return fGroup; }

    private:
        void Open(Document& document, const KvelSys::Core::uni16string& name);

        ActionList* fHistory = nullptr;
        ActionGroup* fGroup = nullptr;
        int32_t fSerial = 0;
        KvelSys::Core::ErrorLogger* fLogger = nullptr;
        int fUncaught = 0;
    };

    // Over undo steps only when `steps` is set: it stops at actions that are
    // not linked, at 0 and at the end.
    class StepIterator {
    public:
        StepIterator(const std::vector<Action*>* actions, uint32_t index, bool steps);
        StepIterator& operator++();
        StepIterator& operator--();
        StepIterator& operator+=(int32_t count);
        bool operator==(const StepIterator& other) const {
            return fActions == other.fActions && fIndex == other.fIndex;
        }
        bool operator!=(const StepIterator& other) const { return !(*this == other); }
        Action* operator*() const { return (*fActions)[fIndex]; }
        uint32_t GetIndex() const { return fIndex; }

    private:
        bool IsLinkedAt(uint32_t index) const;

        const std::vector<Action*>* fActions;
        uint32_t fIndex;
        bool fSteps;
    };

    // A history without a document skips the document's steps (marks,
    // modified flag).
    explicit ActionList(Document* document);
    // Clears (broadcasting 'AlCl').
    ~ActionList() override;

    void Add(Action* action);
    void AddDone(Action* action);
    void BeginGroup(ActionGroup* group);
    // Closing with no group open does nothing.
    void EndGroup();
    void Undo(bool wholeStep);
    void Redo(bool wholeStep);
    // Deletes every action; the open groups go with them.
    void Clear();

    StepIterator Begin(bool steps) const { return StepIterator(&fActions, 0, steps); }
    StepIterator Current(bool steps) const { return StepIterator(&fActions, fPosition, steps); }
    StepIterator End(bool steps) const {
        return StepIterator(&fActions, static_cast<uint32_t>(fActions.size()), steps);
    }

    Document* GetDocument() const { return fDocument; }
    int32_t GetPosition() const { return fPosition; }
    size_t GetSize() const { return fActions.size(); }
    int32_t GetOpenGroupCount() const { return static_cast<int32_t>(fOpenGroups.size()); }
    // The serial number of the last done step, 0 with nothing done.
    int32_t GetCurrentStepSerial() const;

private:
    friend class Action;
    friend class GroupScope;
    // The done broadcast of an added action.
    void NotifyDone(Action* action);
    // Closes the group when it is the innermost one still open.
    void EndGroupOf(ActionGroup* group);
    void Broadcast(uint32_t code);

    Document* fDocument;
    std::vector<Action*> fActions;
    int32_t fPosition = 0;
    std::deque<ActionGroup*> fOpenGroups;
};

// The base of actions that change objects of a content: the areas they
// change are recorded and posted after each step.
class ContentAction : public Action {
public:
    ContentAction(Content* content, Permissions permissions);

    bool CanDo() override;
    void Finish() override;

    // The boxes the what-flags select of the object.
    void AddChange(const ContentObject& object, WhatFlags what);
    // The area as it is.
    void AddChange(const KvelObj::Rectangle& area, WhatFlags what);

    Content* GetContent() const { return fContent; }
    const ContentChanges& GetChanges() const { return fChanges; }

private:
    Content* fContent;
    ContentChanges fChanges;
    Group* fSavedLayer;
    // Whether the saved layer is still the content's is asked by identity.
    uint64_t fSavedLayerID = 0;
};

}  // namespace KvelDoc
