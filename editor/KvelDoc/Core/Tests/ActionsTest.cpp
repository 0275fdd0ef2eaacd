// Actions and their history: execution with refusals and failures turned
// into logged errors, grouping scopes with their names and tags, undo and
// redo by steps with linked actions, clearing (also inside a scope), the
// broadcasts with their open-group counts, content actions' change records,
// and a seeded run of mixed operations against a model of the steps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Actions.h"
#include "ContentClasses.h"
#include "Listener.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;

namespace actions_test {

using KvelSys::Core::uni16string;

// The order matters to the seeded test, which casts 1 + random() % 5 to this type: Succeed has to
// stay 0 and the five other outcomes have to follow it without gaps.
enum class Outcome { Succeed, Refuse, Cancel, Error, StdException, Int };

// Shared record of what the scripted actions did. live rises in their constructor and falls in
// their destructor, so a test can tell that an action was deleted without touching its dangling
// pointer.
struct Trace {
    std::vector<std::string> events;
    // A serial is entered by the first successful Do and erased by the destructor. A missing
    // serial therefore means a deleted action, one that never ran or a group, not an undone one;
    // that is stored as false.
    std::map<int32_t, bool> done;  // serial -> done now
    int live = 0;
    // Stays -1 until some Undo has run, then holds the ChangesNotifier depth read inside the
    // latest one.
    int depthAtUndo = -1;
};

// Set by SetUp and nulled by TearDown. ScriptedAction dereferences it without a check, even in its
// destructor, so each action has to be gone before TearDown nulls it.
Trace* gTrace = nullptr;

// An action whose first run is decided by fOutcome and which writes each step it takes to gTrace.
// Undo and Redo do not look at fOutcome, because an action enters the history's undo and redo
// after a Do that succeeded.
class ScriptedAction : public Action {
public:
    ScriptedAction(ActionList* history, Outcome outcome, const std::string& name, bool linked = false)
        : Action(history, Permissions()), fOutcome(outcome), fName(name) {
        SetLinked(linked);
        ++gTrace->live;
    }
    ~ScriptedAction() override {
        --gTrace->live;
        gTrace->done.erase(GetSerial());
    }
    uni16string GetName() const override { return AnsiStringToUni16(fName); }
    // Refusal is decided here and not in Do: the switch there has no case for Refuse, so a Do run
    // in spite of this answer would fall into default and be recorded as a success.
    bool CanDo() override { return fOutcome != Outcome::Refuse; }
    // The throwing cases leave before the trace is written. A failed action thus adds no "do"
    // event and no done entry, which keeps the exact comparisons of events in the tests
    // meaningful.
    void Do() override {
        switch (fOutcome) {
        case Outcome::Cancel:
            throw KvelSys::StatusReporting::Cancel();
        case Outcome::Error:
            throw KvelSys::Core::Error(3);
        case Outcome::StdException:
            throw std::runtime_error("std failure");
        case Outcome::Int:
            throw 7;
        default:
            break;
        }
        gTrace->events.push_back("do " + fName);
        gTrace->done[GetSerial()] = true;
    }
    void Redo() override {
        gTrace->events.push_back("redo " + fName);
        gTrace->done[GetSerial()] = true;
    }
    void Undo() override {
        gTrace->events.push_back("undo " + fName);
        gTrace->depthAtUndo = ChangesNotifier::Instance().GetDepth();
        gTrace->done[GetSerial()] = false;
    }
    void Finish() override {}

private:
    Outcome fOutcome;
    std::string fName;
};

// One received broadcast. openGroups is -1 when the payload was no DoneParameter, which keeps that
// case apart from a real count of 0.
struct Heard {
    uint32_t code;
    int32_t openGroups;
};

class HistoryListener : public KvelSys::Listener {
public:
    // dynamic_cast on a pointer yields null both for a missing payload and for one of another
    // type, so either ends up as -1 instead of failing.
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        const auto* done = dynamic_cast<ActionList::DoneParameter*>(payload);
        heard.push_back({code, done != nullptr ? done->GetOpenGroups() : -1});
        return true;
    }
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> out;
        for (const Heard& h : heard) out.push_back(h.code);
        return out;
    }
    std::vector<Heard> heard;
};

// Gives each test a new document with a listener on its history and an empty trace, and checks at
// the end that no scripted action was left behind.
class ActionsTest : public ::testing::Test {
protected:
    // gTrace comes first, since constructing any ScriptedAction already counts in it.
    void SetUp() override {
        gTrace = &fTrace;
        fDocument.reset(new Document);
        History().AddListener(&fListener);
    }
    // The order is essential. Resetting the document deletes the history and the actions in it,
    // whose destructors still write to gTrace; only then can live be compared with 0 and the
    // pointer nulled. A non-zero count is a leaked action or a double deletion.
    void TearDown() override {
        fDocument.reset();
        EXPECT_EQ(fTrace.live, 0);
        gTrace = nullptr;
    }
    ActionList& History() { return fDocument->GetActionList(); }
    // Hands out a raw pointer that the caller has to pass on, through Execute or through AddChild
    // of a group. When Execute returns null the action has been deleted and the pointer is dead.
    // The logger set here is what makes failures show up in the document's error aggregator.
    ScriptedAction* Make(Outcome outcome, const std::string& name, bool linked = false) {
        auto* action = new ScriptedAction(&History(), outcome, name, linked);
        action->SetErrorLogger(&fDocument->GetErrorAggregator());
        return action;
    }
    std::string Description(uint32_t index) {
        return Uni16ToAnsi(fDocument->GetErrorAggregator().GetError(index)->GetDescription());
    }
    // Name of the latest done step: steps back once from the current position, counting whole
    // steps and not linked actions. At the beginning there is nothing to step back to, so the
    // empty string is returned before the iterator would be decremented past Begin.
    std::string StepName() {
        auto current = History().Current(true);
        if (current == History().Begin(true)) return "";
        --current;
        return Uni16ToAnsi((*current)->GetUndoName());
    }

    Trace fTrace;
    std::unique_ptr<Document> fDocument;
    // Members are destroyed in reverse order, so this listener would go before the document it is
    // registered with. The reset in TearDown avoids that by ending the document while the listener
    // still exists.
    HistoryListener fListener;
};

}  // namespace actions_test

using namespace actions_test;

// A refusal differs from a failure: it too returns null and deletes the action, but neither an
// error nor a broadcast comes of it.
TEST_F(ActionsTest, ARefusedActionIsDeletedSilently) {
    EXPECT_EQ(Make(Outcome::Refuse, "a")->Execute(), nullptr);
    EXPECT_EQ(fTrace.live, 0);
    EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), 0u);
    EXPECT_TRUE(fListener.heard.empty());
    EXPECT_EQ(History().GetSize(), 0u);
}

// Covers the four ways Do can throw. The thrown int stands for whatever is neither a library error
// nor a std::exception and gets a general text, while a std::exception keeps its own what(). A
// cancellation is logged as well, but with level 0 instead of 3.
TEST_F(ActionsTest, FailuresBecomeOneLoggedErrorEach) {
    const struct {
        Outcome outcome;
        const char* description;
        int32_t level;
    } cases[] = {
        {Outcome::Cancel, "ACTION CANCELLED", 0},
        {Outcome::Int, "ACTION UNKNOWN ERROR", 3},
        {Outcome::StdException, "std failure", 3},
        {Outcome::Error, "Unspecified error occured", 3},
    };
    uint32_t index = 0;
    for (const auto& c : cases) {
        ScriptedAction* action = Make(c.outcome, "a");
        // Read before Execute, because the failing action no longer exists when the serial is
        // printed below.
        const int32_t serial = action->GetSerial();
        EXPECT_EQ(action->Execute(), nullptr);
        EXPECT_EQ(fTrace.live, 0);
        ASSERT_EQ(fDocument->GetErrorAggregator().GetCount(), index + 1);
        EXPECT_EQ(Description(index), c.description);
        EXPECT_EQ(fDocument->GetErrorAggregator().GetError(index)->GetCode(), c.level);
        // Logged after the action's level closed: no tag.
        EXPECT_FALSE(fDocument->GetErrorAggregator().GetError(index)->Has<long>(Action::kActionID)) << serial;
        // Errors pile up in the aggregator over the cases, so case n is found at index n and the
        // count after it is n + 1.
        ++index;
    }
    EXPECT_TRUE(fListener.heard.empty());
    EXPECT_EQ(History().GetSize(), 0u);
}

// Reason and level are two numbers: reason 5 gives code 4. The clone has to keep its dynamic type,
// since a dynamic_cast to a reference throws std::bad_cast when the type does not match.
TEST_F(ActionsTest, ActionErrorTextsAndLevels) {
    Action::Error other(5);
    EXPECT_EQ(other.GetCode(), 4);
    EXPECT_STREQ(other.what(), "Action::Error (use GetDescription() for more details on the error)");
    std::unique_ptr<KvelSys::Core::Error> copy(Action::Error(1).Clone());
    EXPECT_EQ(dynamic_cast<Action::Error&>(*copy).GetReason(), 1);
}

TEST_F(ActionsTest, AFailingRunFinishesTheRunningPhase) {
    KvelSys::StatusReporting reporter;
    // The phase is started by the test and not by the action, so the last check shows that a
    // failing Execute also ends a phase that was already running.
    reporter.Start(10);
    ScriptedAction* action = Make(Outcome::Int, "a");
    action->SetStatusReporting(&reporter);
    EXPECT_EQ(action->Execute(), nullptr);
    EXPECT_FALSE(reporter.IsRunning());
}

// Follows one scope through its life: nothing is announced while it is open, closing it sends a
// single kDone with 0 open groups, and one Undo takes back its three actions in reverse order.
TEST_F(ActionsTest, ThreeActionsInOneScopeAreOneStep) {
    {
        ActionList::GroupScope scope(*fDocument, u"three");
        for (const char* name : {"a", "b", "c"}) EXPECT_NE(Make(Outcome::Succeed, name)->Execute(), nullptr);
        EXPECT_TRUE(fListener.heard.empty());
    }
    ASSERT_EQ(History().GetSize(), 1u);
    ASSERT_EQ(fListener.heard.size(), 1u);
    EXPECT_EQ(fListener.heard[0].code, ActionList::kDone);
    EXPECT_EQ(fListener.heard[0].openGroups, 0);
    // Forgets the three "do" events, so that the comparison below is with the undo events alone.
    fTrace.events.clear();
    History().Undo(true);
    EXPECT_EQ(fTrace.events, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
    // Undo runs at notifier depth 1: the step is bracketed once as a whole, and being three
    // actions in a group does not nest it deeper.
    EXPECT_EQ(fTrace.depthAtUndo, 1);
    EXPECT_EQ(fListener.heard.back().code, ActionList::kUndone);
}

TEST_F(ActionsTest, NestedScopesAreOneStepAnnouncedAtTheOutermostClose) {
    {
        ActionList::GroupScope outer(*fDocument, u"");
        Make(Outcome::Succeed, "a")->Execute();
        {
            ActionList::GroupScope inner(*fDocument, u"inner");
            Make(Outcome::Succeed, "b")->Execute();
        }
        // Closing the inner scope leaves the outer group open, so the kDone is still held back.
        EXPECT_TRUE(fListener.heard.empty());
        // The inner group is kept as a child of its own and not flattened: the children are the
        // action "a" and the group holding "b".
        ASSERT_EQ(outer.GetGroup()->GetChildren().size(), 2u);
        EXPECT_NE(dynamic_cast<ActionGroup*>(outer.GetGroup()->GetChildren()[1]), nullptr);
    }
    EXPECT_EQ(fListener.Codes(), std::vector<uint32_t>{ActionList::kDone});
    EXPECT_EQ(History().GetSize(), 1u);
}

// Shows which name wins for a group. The argument of Execute says whether the action may name its
// group: the first action run with true wins over an earlier one run with false and is not
// displaced by a later true. Without such an action the first one names the group, and a name
// given to the scope beats them all.
TEST_F(ActionsTest, ScopeNames) {
    {
        ActionList::GroupScope scope(*fDocument, u"");
        Make(Outcome::Succeed, "first")->Execute(false);
        Make(Outcome::Succeed, "namer")->Execute(true);
        Make(Outcome::Succeed, "late")->Execute(true);
    }
    EXPECT_EQ(StepName(), "namer");
    { ActionList::GroupScope scope(*fDocument, u""); Make(Outcome::Succeed, "first")->Execute(false); }
    EXPECT_EQ(StepName(), "first");
    { ActionList::GroupScope scope(*fDocument, u""); }
    EXPECT_EQ(StepName(), "INTERNAL ERROR: Empty ActionGroup");
    { ActionList::GroupScope scope(*fDocument, u"own"); Make(Outcome::Succeed, "x")->Execute(true); }
    EXPECT_EQ(StepName(), "own");
}

TEST_F(ActionsTest, ANewActionDropsTheUndoneSteps) {
    for (const char* name : {"a", "b", "c"}) Make(Outcome::Succeed, name)->Execute();
    History().Undo(true);
    History().Undo(true);
    // Undone actions stay alive for a possible Redo, so after two undos the count is still 3.
    EXPECT_EQ(fTrace.live, 3);
    Make(Outcome::Succeed, "d")->Execute();
    // Executing "d" deletes the undone "b" and "c": 3 - 2 + 1 = 2 alive, and the same two, "a" and
    // "d", make up the history.
    EXPECT_EQ(fTrace.live, 2);
    EXPECT_EQ(History().GetSize(), 2u);
    fListener.heard.clear();
    // Nothing is left to redo, and a Redo without effect must not be announced.
    History().Redo(true);
    EXPECT_TRUE(fListener.heard.empty());
}

// A linked action executes on its own but is undone and redone together with the unlinked one
// before it. It also sends no kDone, as it begins no new step.
TEST_F(ActionsTest, ALinkedActionBelongsToTheStepBeforeIt) {
    Make(Outcome::Succeed, "a")->Execute();
    fListener.heard.clear();
    Make(Outcome::Succeed, "linked", true)->Execute();
    EXPECT_TRUE(fListener.heard.empty());
    fTrace.events.clear();
    History().Undo(true);
    EXPECT_EQ(fTrace.events, (std::vector<std::string>{"undo linked", "undo a"}));
    EXPECT_EQ(History().GetPosition(), 0);
    History().Redo(true);
    EXPECT_EQ(fTrace.events.back(), "redo linked");
    // The position counts actions, linked ones included, so redoing this single step takes it from
    // 0 to 2. The step iterators below see the same two actions as one element.
    EXPECT_EQ(History().GetPosition(), 2);
    // Step iterators skip the linked action.
    auto at = History().Begin(true);
    ++at;
    EXPECT_EQ(at, History().End(true));
    EXPECT_EQ(History().Current(true), History().End(true));
}

TEST_F(ActionsTest, UndoAtTheStartAndRedoAtTheEndSendNothing) {
    History().Undo(true);
    Make(Outcome::Succeed, "a")->Execute();
    // Drops the kDone of the action itself, so that the check sees what the Redo at the end sends.
    fListener.heard.clear();
    History().Redo(true);
    EXPECT_TRUE(fListener.heard.empty());
}

// Clearing deletes the actions but says nothing about the document's contents, so the document
// stays modified even though its history is empty.
TEST_F(ActionsTest, ClearBroadcastsAndLeavesTheModifiedFlag) {
    Make(Outcome::Succeed, "a")->Execute();
    EXPECT_TRUE(fDocument->GetModifiedFlag());
    History().Clear();
    EXPECT_EQ(fListener.heard.back().code, ActionList::kCleared);
    EXPECT_TRUE(fDocument->GetModifiedFlag());
    EXPECT_EQ(fTrace.live, 0);
}

// Modified means that the current step is not the saved one, in either direction: after saving at
// "a", executing "b" sets the flag, undoing "b" clears it and undoing "a" as well sets it again.
TEST_F(ActionsTest, TheModifiedFlagFollowsTheSavedStep) {
    Make(Outcome::Succeed, "a")->Execute();
    fDocument->SetSavedUndoPosition(History().GetCurrentStepSerial());
    EXPECT_FALSE(fDocument->IsModified());
    Make(Outcome::Succeed, "b")->Execute();
    EXPECT_TRUE(fDocument->GetModifiedFlag());
    History().Undo(true);
    EXPECT_FALSE(fDocument->GetModifiedFlag());
    History().Undo(true);
    EXPECT_TRUE(fDocument->GetModifiedFlag());
}

TEST_F(ActionsTest, ErrorsInAScopeCarryTheOutermostGroupsSerial) {
    int32_t serial = 0;
    {
        ActionList::GroupScope outer(*fDocument, u"");
        // Taken while the scope is open. It is the outer group's serial that the error must carry,
        // although the action failed inside the inner group.
        serial = outer.GetGroup()->GetSerial();
        ActionList::GroupScope inner(*fDocument, u"");
        Make(Outcome::Int, "a")->Execute();
        // Inside a scope an error is held back; it reaches the aggregator when the outermost scope
        // closes.
        EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), 0u);
    }
    ASSERT_EQ(fDocument->GetErrorAggregator().GetCount(), 1u);
    EXPECT_EQ(*fDocument->GetErrorAggregator().GetError(0)->Find<long>(Action::kActionID), serial);
}

// Clear deletes the open groups while the two scope objects live on. Their later closing must
// neither touch the cleared history nor announce anything.
TEST_F(ActionsTest, ClearInsideAScopeLeavesNoOpenGroupBehind) {
    {
        ActionList::GroupScope outer(*fDocument, u"");
        ActionList::GroupScope inner(*fDocument, u"");
        Make(Outcome::Succeed, "a")->Execute();
        History().Clear();
        EXPECT_EQ(History().GetOpenGroupCount(), 0);
        fListener.heard.clear();
        // With no group open the action is a step of its own.
        Make(Outcome::Succeed, "b")->Execute();
        EXPECT_EQ(fListener.Codes(), std::vector<uint32_t>{ActionList::kDone});
    }
    // The step "b" survives the closing of both scopes, and the next check shows that they added
    // no second kDone.
    EXPECT_EQ(History().GetSize(), 1u);
    EXPECT_EQ(fListener.heard.size(), 1u);
}

// A group can also be built by hand: AddChild takes actions that have not run, and the group's
// Execute runs them in order. The exact list of events would show a child that ran twice.
TEST_F(ActionsTest, AGroupExecutedAsAnActionRunsItsChildrenOnce) {
    auto* group = new ActionGroup(&History(), u"g");
    group->AddChild(Make(Outcome::Succeed, "a"));
    group->AddChild(Make(Outcome::Succeed, "b"));
    EXPECT_EQ(group->Execute(), group);
    EXPECT_EQ(fTrace.events, (std::vector<std::string>{"do a", "do b"}));
    EXPECT_EQ(History().GetSize(), 1u);
    History().Undo(true);
    History().Redo(true);
    EXPECT_EQ(fTrace.events.back(), "redo b");
}

// By the time kDone is sent the action is already part of the history. An exception from a
// listener is therefore logged as one error, and Execute still returns the action.
TEST_F(ActionsTest, ListenersThrowingOnDoneDoNotCostTheAction) {
    struct Thrower : KvelSys::Listener {
        bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
            if (code == ActionList::kDone) throw std::runtime_error("listener");
            return true;
        }
    } thrower;
    History().AddListener(&thrower);
    ScriptedAction* action = Make(Outcome::Succeed, "a");
    EXPECT_EQ(action->Execute(), action);
    EXPECT_EQ(History().GetSize(), 1u);
    EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), 1u);
    // thrower is a local while the history lives until TearDown, so it has to be taken off the
    // list before the test returns.
    History().RemoveListener(&thrower);
}

namespace actions_test {

// Content actions that record what they are told to.
class RecordingAction : public ContentAction {
public:
    // The same callback serves Do, Undo and Redo. What it captures by reference has to live as
    // long as the action can still be run, and here that is the body of the test.
    RecordingAction(Content* content, std::function<void(RecordingAction&)> record)
        : ContentAction(content, Permissions()), fRecord(std::move(record)) {}
    uni16string GetName() const override { return u"record"; }
    void Do() override { fRecord(*this); }
    void Redo() override { fRecord(*this); }
    void Undo() override { fRecord(*this); }

private:
    std::function<void(RecordingAction&)> fRecord;
};

// Stores one element per notification, each a copy of its entries. The outer size thus counts
// notifications and the inner one the changes within each.
struct ContentRecorder : ContentListener {
    void ContentChanged(Content*, const ContentChanges& changes) override { records.push_back(changes.GetChanges()); }
    std::vector<std::vector<ContentChanges::Entry>> records;
};

}  // namespace actions_test

TEST_F(ActionsTest, AContentActionPostsEachStepsEntriesOnce) {
    Content content(fDocument.get());
    auto* object = new Path;
    content.AddObject(object);
    ContentRecorder recorder;
    ChangesNotifier::Instance().RegisterContentListener(&recorder, 0xFFFFFFFF, IsContent(&content), 0);
    const KvelObj::Rectangle own(5, 5, 10, 10);
    auto* action = new RecordingAction(&content, [&](RecordingAction& self) {
        // The two overloads differ in where the area comes from: for an object it is the object's
        // bounding box, for a rectangle the rectangle itself. The flags go through unchanged in
        // both.
        self.AddChange(*object, WhatFlags(0x4u));
        self.AddChange(own, WhatFlags(0x802u));
    });
    ASSERT_EQ(action->Execute(), action);
    ASSERT_EQ(recorder.records.size(), 1u);
    ASSERT_EQ(recorder.records[0].size(), 2u);
    EXPECT_EQ(recorder.records[0][0].what.GetBits(), 0x4u);
    EXPECT_EQ(recorder.records[0][0].area, object->GetBoundingBox(4, 1.0));
    EXPECT_EQ(recorder.records[0][1].area, own);
    EXPECT_EQ(recorder.records[0][1].what.GetBits(), 0x802u);
    History().Undo(true);
    History().Redo(true);
    // One notification each for do, undo and redo. The third again has 2 entries and not 6, so the
    // changes are emptied after each posting and do not add up.
    ASSERT_EQ(recorder.records.size(), 3u);
    EXPECT_EQ(recorder.records[2].size(), 2u);
    EXPECT_TRUE(action->GetChanges().IsEmpty());
}

TEST_F(ActionsTest, AContentActionRestoresTheCurrentLayer) {
    Content content(fDocument.get());
    auto* layer = new Layer;
    content.AddObject(layer);
    auto* inner = new Layer;
    layer->AddObject(inner);
    content.SetCurrentLayer(inner);
    auto* action = new RecordingAction(&content, [&](RecordingAction&) { content.SetCurrentLayer(nullptr); });
    action->Execute();
    // The nullptr set by the action does not outlast Execute. What is current afterwards is the
    // top-level layer, although the nested one had been passed to SetCurrentLayer.
    EXPECT_EQ(content.GetCurrentLayer(), layer);
}

// Runs random operations on the real history and on a small model side by side and compares them
// after every operation. The seed is fixed, so a failure recurs at the same op number, which the
// messages print.
TEST_F(ActionsTest, SeededOperationsAgreeWithAModelOfTheSteps) {
    std::mt19937 random(101);
    // The model: top-level steps with their linked flags, the position, the
    // open scopes (attached while their group is still in the history).
    struct ModelStep {
        int32_t serial;
        bool linked;
    };
    std::vector<ModelStep> steps;
    // Steps before this index are done, those from it onwards are undone and can be redone.
    size_t position = 0;
    // Emptied with pop_back so that the innermost scope closes first; a vector's own destructor
    // promises no such order.
    std::vector<std::unique_ptr<ActionList::GroupScope>> scopes;
    // Runs parallel to scopes. An entry turns false when Clear removes the group while its scope
    // object stays open; attachedCount is the number of true entries.
    std::vector<bool> attached;
    int attachedCount = 0;
    // Errors wait in pendingErrors until the last scope object closes. This depends on scopes and
    // not on attachedCount, because a Clear detaches the groups but does not release the errors
    // held back.
    uint32_t errors = 0, pendingErrors = 0;
    std::vector<Heard> expected;
    // Reads attachedCount at the moment of the call, so the callers have to update the count
    // first.
    auto broadcast = [&](uint32_t code) { expected.push_back({code, attachedCount}); };
    // A new top-level entry cuts off the undone ones: with 5 steps and position 3 the list shrinks
    // to 3, then grows to 4, and the position becomes 4.
    auto addTop = [&](int32_t serial, bool linked) {
        steps.resize(position);
        steps.push_back({serial, linked});
        position = steps.size();
    };
    for (int op = 0; op < 10000; ++op) {
        // 0 to 3 execute an action, 4 and 5 open a scope, 6 and 7 close one, 8 undoes or redoes, 9
        // may clear. With six scopes open, 4 and 5 fall through to the closing branch; other kinds
        // whose condition fails do nothing.
        const int kind = static_cast<int>(random() % 10);
        if (kind < 4) {
            // Two draws in three succeed outright. The rest pick evenly from the five other
            // outcomes, values 1 to 5 of the enum.
            const Outcome outcome = random() % 3 != 0 ? Outcome::Succeed : static_cast<Outcome>(1 + random() % 5);
            const bool linked = random() % 5 == 0;
            ScriptedAction* action = Make(outcome, "a" + std::to_string(op), linked);
            const int32_t serial = action->GetSerial();
            Action* result = action->Execute(random() % 2 == 0);
            if (outcome == Outcome::Succeed) {
                ASSERT_EQ(result, action);
                // With a group open the action becomes part of it, and the number of top-level
                // steps does not change.
                if (attachedCount == 0) {
                    addTop(serial, linked);
                    if (!linked) broadcast(ActionList::kDone);
                }
            } else {
                ASSERT_EQ(result, nullptr);
                if (outcome != Outcome::Refuse) {
                    if (scopes.empty())
                        ++errors;
                    else
                        ++pendingErrors;
                }
            }
        } else if (kind < 6 && scopes.size() < 6) {
            scopes.emplace_back(new ActionList::GroupScope(*fDocument, u""));
            // The group enters the history when the scope opens and not when it closes, so the
            // undone steps are dropped at this point already.
            if (attachedCount == 0) addTop(scopes.back()->GetGroup()->GetSerial(), false);
            attached.push_back(true);
            ++attachedCount;
        } else if (kind < 8 && !scopes.empty()) {
            scopes.pop_back();
            if (attached.back()) {
                --attachedCount;
                if (attachedCount == 0) broadcast(ActionList::kDone);
            }
            attached.pop_back();
            if (scopes.empty()) {
                errors += pendingErrors;
                pendingErrors = 0;
            }
        } else if (kind == 8 && scopes.empty()) {
            const bool undo = random() % 2 == 0;
            if (undo && position > 0) {
                // Passes over linked entries back to the one they belong to. With steps a, linked,
                // linked and position 3 it goes to 2, 1 and 0. The test for 0 comes first, as a
                // linked entry may also stand at the very start.
                do {
                    --position;
                } while (position > 0 && steps[position].linked);
                History().Undo(true);
                broadcast(ActionList::kUndone);
            } else if (!undo && position < steps.size()) {
                // The mirror image: takes one step and then the linked entries behind it, so
                // position 0 in the same example goes to 1, 2 and 3.
                do {
                    ++position;
                } while (position < steps.size() && steps[position].linked);
                History().Redo(true);
                broadcast(ActionList::kRedone);
            }
        } else if (kind == 9 && random() % 20 == 0) {
            History().Clear();
            steps.clear();
            position = 0;
            // The scope objects remain open, so the vector keeps its length and its entries are
            // just marked as detached. Zeroing the count comes before the broadcast, which is
            // expected to report 0 open groups.
            attached.assign(attached.size(), false);
            attachedCount = 0;
            broadcast(ActionList::kCleared);
        }
        ASSERT_EQ(History().GetSize(), steps.size()) << "op " << op;
        ASSERT_EQ(static_cast<size_t>(History().GetPosition()), position) << "op " << op;
        ASSERT_EQ(History().GetOpenGroupCount(), attachedCount) << "op " << op;
        ASSERT_EQ(fDocument->GetErrorAggregator().GetCount(), errors) << "op " << op;
    }
    while (!scopes.empty()) scopes.pop_back();
    // The broadcasts up to the last closing (which the model may not count
    // when its scope was detached) agree in code and open-group count.
    ASSERT_GE(fListener.heard.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        ASSERT_EQ(fListener.heard[index].code, expected[index].code) << index;
        ASSERT_EQ(fListener.heard[index].openGroups, expected[index].openGroups) << index;
    }
    // Every action of a done step is done, every one on the redo side undone.
    for (size_t index = 0; index < steps.size(); ++index) {
        // Groups are among the steps too but never write to the done map, so their serials are not
        // found and are skipped.
        const auto found = fTrace.done.find(steps[index].serial);
        if (found != fTrace.done.end()) {
            EXPECT_EQ(found->second, index < position) << index;
        }
    }
}

TEST_F(ActionsTest, TenThousandNestedScopes) {
    std::vector<std::unique_ptr<ActionList::GroupScope>> scopes;
    for (int depth = 0; depth < 10000; ++depth) {
        scopes.emplace_back(new ActionList::GroupScope(*fDocument, u""));
        // Hits depths 0, 1000 and so on up to 9000, which makes the 10 errors expected once the
        // last scope has closed.
        if (depth % 1000 == 0) Make(Outcome::Int, "x")->Execute();
    }
    EXPECT_EQ(History().GetOpenGroupCount(), 10000);
    while (!scopes.empty()) scopes.pop_back();
    EXPECT_EQ(History().GetSize(), 1u);
    EXPECT_EQ(fDocument->GetErrorAggregator().GetCount(), 10u);
    // The one step is a chain of 10000 groups inside each other, so undo and redo have to cope
    // with that depth.
    History().Undo(true);
    History().Redo(true);
}
