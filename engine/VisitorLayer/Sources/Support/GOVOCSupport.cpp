/*
 * Answers three questions about optional-content groups: which ones a name pattern picks, whether
 * and in what order an Order tree lists them, and whether switching a chosen group changes what is
 * visible. The last is a search over group states. SwitchesVisibility collects the groups and
 * keeps two state tables that differ only in the chosen group; GOVOCFind fills in the other groups
 * one at a time, and GOVOCJudge evaluates both tables in three-valued logic after each step. One
 * step counter serves the whole call, so its limit covers all chosen groups together.
 */
#include "GOVOCSupport.h"

#include <vector>

#include "GAException.h"
#include "GOOCExpressionNode.h"
#include "GOOCGroup.h"
#include "GOOCMemberDict.h"
#include "GOOCOrderNode.h"
#include "GOOCProperties.h"

namespace GOVOCSupport {

void ChooseGroups(GOOCProperties& properties, bool allLayers, const GString& pattern, bool ignoreCase,
                  bool subString, bool invert, GTable<GOOCGroup*>& out) {
    out.RemoveAll();
    // With `allLayers` set, the pattern and its three flags have no effect.
    if (allLayers)
        properties.GetGroups(out);
    else
        properties.FindGroupsByName(out, pattern, ignoreCase, subString, invert);
}

bool OrderContains(const GOOCOrderNode& node, const GOOCGroup* group) {
    // An explicit stack: the tree is bounded, yet no recursion is needed.
    GTable<const GOOCOrderNode*> pending;
    // The start node's own group is not compared; only nodes below it count as listed.
    pending.Append(&node);
    while (!pending.IsEmpty()) {
        const GOOCOrderNode* current = pending[pending.Count() - 1];
        pending.RemoveAt(pending.Count() - 1);
        for (int32_t i = 0; i < current->GetChildCount(); ++i) {
            const GOOCOrderNode* child = current->GetChild(i);
            // The first test keeps a null `group` from matching a child that has no group.
            if (child->GetGroup() && child->GetGroup() == group) return true;
            if (child->GetChildCount() > 0) pending.Append(child);
        }
    }
    return false;
}

void OrderGroupsBreadthFirst(const GOOCOrderNode& root, GTable<GOOCGroup*>& out) {
    out.RemoveAll();
    GTable<const GOOCOrderNode*> level;
    level.Append(&root);
    // `level` grows while it is walked and so serves as the queue; Count() must be read again on
    // each pass. A root with children A and B, where A has a child C, gives A, B, C.
    for (int32_t next = 0; next < level.Count(); ++next) {
        const GOOCOrderNode* current = level[next];
        for (int32_t i = 0; i < current->GetChildCount(); ++i) {
            const GOOCOrderNode* child = current->GetChild(i);
            if (child->GetGroup()) out.Append(child->GetGroup());
            if (child->GetChildCount() > 0) level.Append(child);
        }
    }
}

}  // namespace GOVOCSupport

namespace {

// A value of a visibility under partial states: a group without a state is
// open.
enum GOVOCTri : int8_t { kGOVOCNo = 0, kGOVOCYes = 1, kGOVOCOpen = 2 };

typedef GDict<GOOCGroup*, bool> GOVOCStates;

// Both tables must hold the same keys, with equal values for each group but the chosen one;
// GOVOCAssign and GOVOCUnassign keep them in step.
struct GOVOCSearch {
    const GTable<GOOCGroupBase*>& objects;
    GOVOCStates shown;   // the chosen group in the state that should show
    GOVOCStates hidden;  // the same states, the chosen group flipped
    int64_t steps = 0;
};

// The limit is 1 << 22 = 4194304: that step still passes and the next one throws. Objects are
// counted as well as expression nodes.
void GOVOCCount(GOVOCSearch& search) {
    if (++search.steps > GOVOCSupport::kMaxSearchSteps)
        throw GASimpleException(GOVOCSupport::kMessageTooComplex);
}

GOVOCTri GOVOCGroupValue(GOOCGroup* group, const GOVOCStates& states) {
    const bool* on = states.Lookup(group);
    return on ? (*on ? kGOVOCYes : kGOVOCNo) : kGOVOCOpen;
}

// Kleene's three-valued reading of the expression, with the results a full
// evaluation gives for childless operators and groups that did not resolve.
GOVOCTri GOVOCEvaluate(GOVOCSearch& search, const GOOCExpressionNode* root, const GOVOCStates& states) {
    // `next` is the index of the child to visit next, and `result` is the node's answer so far.
    struct Frame {
        const GOOCExpressionNode* node;
        int32_t next;
        GOVOCTri result;
    };
    // An explicit stack: the expression is bounded, yet deep ones need no
    // recursion.
    std::vector<Frame> frames;
    // Carries the answer of the frame just popped to its parent; `returning` tells the parent that
    // it is there to be read.
    GOVOCTri value = kGOVOCNo;
    frames.push_back({root, 0, kGOVOCNo});
    bool returning = false;
    while (!frames.empty()) {
        Frame& frame = frames.back();
        const GOOCExpressionNode* node = frame.node;
        const int32_t op = node->GetOperator();
        if (!returning) {
            GOVOCCount(search);
            if (node->GetGroup()) {
                value = GOVOCGroupValue(node->GetGroup(), states);
                frames.pop_back();
                returning = true;
                continue;
            }
            // The start value is also the answer of a childless operator: yes for And, no for Or
            // and Not. An operator that is none of the three visits no child and stays at no.
            frame.result = op == GOOCExpressionNode::kAnd ? kGOVOCYes : kGOVOCNo;
        } else {
            // `value` is the answer of the child frame.next - 1.
            if (op == GOOCExpressionNode::kNot) {
                // Moving `next` to the end means that Not reads only its first child.
                frame.result = value == kGOVOCOpen ? kGOVOCOpen : (value == kGOVOCYes ? kGOVOCNo : kGOVOCYes);
                frame.next = node->GetChildCount();
            } else if (op == GOOCExpressionNode::kAnd) {
                // One definite no decides the And, even after an open child, so the remaining
                // children are skipped. For children open, yes, no the result goes from yes to
                // open, stays open, then becomes no.
                if (value == kGOVOCNo) {
                    frame.result = kGOVOCNo;
                    frame.next = node->GetChildCount();
                } else if (value == kGOVOCOpen) {
                    frame.result = kGOVOCOpen;
                }
            } else if (op == GOOCExpressionNode::kOr) {
                // The mirror of And: one definite yes decides, while an open child only turns no
                // into open.
                if (value == kGOVOCYes) {
                    frame.result = kGOVOCYes;
                    frame.next = node->GetChildCount();
                } else if (value == kGOVOCOpen) {
                    frame.result = kGOVOCOpen;
                }
            }
        }
        const bool operates = op == GOOCExpressionNode::kNot || op == GOOCExpressionNode::kAnd ||
                              op == GOOCExpressionNode::kOr;
        if (operates && frame.next < node->GetChildCount()) {
            const GOOCExpressionNode* child = node->GetChild(frame.next++);
            // The push may move the vector's storage, so `frame` must not be used after it; the
            // loop continues and takes a new reference.
            frames.push_back({child, 0, kGOVOCNo});
            returning = false;
            continue;
        }
        value = frame.result;
        frames.pop_back();
        returning = true;
    }
    return value;
}

// Whether every object is visible.
GOVOCTri GOVOCAllVisible(GOVOCSearch& search, const GOVOCStates& states) {
    GOVOCTri all = kGOVOCYes;
    for (int32_t i = 0; i < search.objects.Count(); ++i) {
        GOOCGroupBase* object = search.objects[i];
        // A membership dictionary without an expression counts as visible.
        GOVOCTri value = kGOVOCYes;
        GOVOCCount(search);
        if (!object->IsMemberDict()) {
            value = GOVOCGroupValue(static_cast<GOOCGroup*>(object), states);
        } else if (const GOOCExpressionNode* expression = static_cast<GOOCMemberDict*>(object)->GetExpression()) {
            value = GOVOCEvaluate(search, expression, states);
        }
        if (value == kGOVOCNo) return kGOVOCNo;
        if (value == kGOVOCOpen) all = kGOVOCOpen;
    }
    return all;
}

// 1 found, 0 impossible under these states, -1 still open.
int32_t GOVOCJudge(GOVOCSearch& search) {
    // A definite answer cannot change when more groups get a state, so a no here, or a yes for the
    // flipped table below, rules out the whole branch.
    const GOVOCTri shown = GOVOCAllVisible(search, search.shown);
    if (shown == kGOVOCNo) return 0;
    const GOVOCTri hidden = GOVOCAllVisible(search, search.hidden);
    if (hidden == kGOVOCYes) return 0;
    return shown == kGOVOCYes && hidden == kGOVOCNo ? 1 : -1;
}

void GOVOCAssign(GOVOCSearch& search, GOOCGroup* group, bool on) {
    search.shown.Set(group, on);
    search.hidden.Set(group, on);
}

void GOVOCUnassign(GOVOCSearch& search, GOOCGroup* group) {
    search.shown.Remove(group);
    search.hidden.Remove(group);
}

// Depth first over the other groups, on before off.
bool GOVOCFind(GOVOCSearch& search, const GTable<GOOCGroup*>& others) {
    // Its size is the search depth: others[0] up to others[size - 1] have a state, the rest are
    // open. With two groups and no early answer the order is on/on, on/off, off/on, off/off.
    std::vector<bool> triedOff;  // per assigned group: whether off is being tried
    for (;;) {
        const int32_t verdict = GOVOCJudge(search);
        if (verdict == 1) return true;
        const int32_t assigned = static_cast<int32_t>(triedOff.size());
        if (verdict == -1 && assigned < others.Count()) {
            GOVOCAssign(search, others[assigned], true);
            triedOff.push_back(false);
            continue;
        }
        // Back to the nearest group still to be tried off.
        while (!triedOff.empty() && triedOff.back()) {
            GOVOCUnassign(search, others[static_cast<int32_t>(triedOff.size()) - 1]);
            triedOff.pop_back();
        }
        // Every assigned group has been tried both ways and unassigned again, so the tables are
        // back to the chosen group alone.
        if (triedOff.empty()) return false;
        triedOff.back() = true;
        GOVOCAssign(search, others[static_cast<int32_t>(triedOff.size()) - 1], false);
    }
}

}  // namespace

namespace GOVOCSupport {

bool SwitchesVisibility(const GTable<GOOCGroupBase*>& objects, const GDict<GOOCGroup*, bool>& chosen,
                        bool showWhenOn) {
    // The groups the objects refer to, each once, in the order met.
    GTable<GOOCGroup*> groups;
    // Finds duplicates quickly, while `groups` keeps the order in which the search assigns states.
    GDict<GOOCGroup*, bool> met;
    for (int32_t i = 0; i < objects.Count(); ++i) {
        GOOCGroupBase* object = objects[i];
        if (!object->IsMemberDict()) {
            GOOCGroup* group = static_cast<GOOCGroup*>(object);
            if (!met.Contains(group)) {
                met.Set(group, true);
                groups.Append(group);
            }
            continue;
        }
        const GTable<GOOCGroup*>& members = static_cast<GOOCMemberDict*>(object)->GetGroups();
        for (int32_t m = 0; m < members.Count(); ++m) {
            if (members[m] && !met.Contains(members[m])) {
                met.Set(members[m], true);
                groups.Append(members[m]);
            }
        }
    }
    GOVOCSearch search{objects, GOVOCStates(), GOVOCStates()};
    for (int32_t g = 0; g < groups.Count(); ++g) {
        GOOCGroup* group = groups[g];
        // A chosen group that no object refers to cannot switch them and is passed over.
        if (!chosen.Contains(group)) continue;
        GTable<GOOCGroup*> others;
        for (int32_t i = 0; i < groups.Count(); ++i)
            if (i != g) others.Append(groups[i]);
        search.shown.RemoveAll();
        search.hidden.RemoveAll();
        search.shown.Set(group, showWhenOn);
        search.hidden.Set(group, !showWhenOn);
        // Every other group on, then every one off: these settle the
        // policies of membership dictionaries at once.
        for (const bool on : {true, false}) {
            for (int32_t i = 0; i < others.Count(); ++i) GOVOCAssign(search, others[i], on);
            if (GOVOCJudge(search) == 1) return true;
            // GOVOCFind expects the other groups to be open when it starts, so the trial states
            // must go first.
            for (int32_t i = 0; i < others.Count(); ++i) GOVOCUnassign(search, others[i]);
        }
        // Needed for mixed states. If an object shows for "G and A and not B" and G is chosen, all
        // on fails through B and all off fails through A; the search then finds A on with B off.
        if (GOVOCFind(search, others)) return true;
    }
    return false;
}

}  // namespace GOVOCSupport
