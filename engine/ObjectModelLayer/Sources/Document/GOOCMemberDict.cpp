/*
 * Turns a membership dictionary into an operator tree once, at construction, and answers
 * visibility and description queries by walking that tree. "VE" takes precedence over "OCGs" with
 * "P" whenever it is present, even if it proves unusable. Building also fills fGroups and
 * fGroupSet, which Contains and CollectGroups use instead of the tree. Later edits of the
 * dictionary do not reach the tree.
 */
#include "GOOCMemberDict.h"

#include <unordered_set>

#include "GAArray.h"
#include "GAName.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GOColorStrings.h"
#include "GOOCExpressionNode.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GString.h"

namespace {

// Texts of the operators in descriptions.
GString GOOCMemberOperatorText(int32_t op) {
    switch (op) {
        case GOOCExpressionNode::kNot:
            return GOGetColorString(1130540);
        case GOOCExpressionNode::kOr:
            return GOGetColorString(1130541);
        case GOOCExpressionNode::kAnd:
            return GOGetColorString(1130542);
        default:
            return GString();
    }
}

GOOCVisibilityItem MakeItem(int32_t kind, GOOCGroup* group = nullptr) {
    GOOCVisibilityItem item;
    item.kind = kind;
    item.group = group;
    return item;
}

// Thrown inside the parser when the expression cannot be valid as a whole.
struct GOOCMemberInvalidExpression {};

}  // namespace

GOOCMemberDict::GOOCMemberDict(GOOCProperties* owner, const GADict& dict) : GOOCGroupBase(owner, dict) {
    BuildExpression();
}

GOOCMemberDict::~GOOCMemberDict() { GOOCExpressionNode::Delete(fExpression); }

void GOOCMemberDict::BuildExpression() {
    GAObject ve;
    fDict.Get(ve, GName("VE"));
    if (ve.GetType() != kGANull) {
        // A "VE" of another type leaves fExpression null, so the dictionary counts as visible and
        // "OCGs" is not consulted.
        if (ve.GetType() != kGAArray) return;
        GTable<const void*> path;
        int32_t elements = 0;
        try {
            fExpression = ParseVisibilityExpression(GAArray(ve), 0, path, elements).Release();
        } catch (GOOCMemberInvalidExpression&) {
            fExpression = nullptr;
        }
        return;
    }
    GAObject ocgs;
    fDict.Get(ocgs, GName("OCGs"));
    if (ocgs.GetType() == kGANull) return;

    // Or serves "AnyOn", a missing "P" and unknown names. "AnyOff" becomes Not over And, "AllOff"
    // Not over Or. With one group on and one off, And gives false, so "AnyOff" is visible; Or
    // gives true, so "AllOff" is hidden.
    int32_t op = GOOCExpressionNode::kOr;
    bool negate = false;
    GAObject policy;
    fDict.Get(policy, GName("P"));
    if (policy.GetType() == kGAName) {
        const GAName name(policy);
        if (name.Equals("AllOn")) {
            op = GOOCExpressionNode::kAnd;
        } else if (name.Equals("AnyOff")) {
            op = GOOCExpressionNode::kAnd;
            negate = true;
        } else if (name.Equals("AllOff")) {
            negate = true;
        }
    }
    // New nodes stay in owning pointers until they are in the tree, so that
    // a failure on the way deletes them.
    GAutoPtr<GOOCExpressionNode> root(new GOOCExpressionNode(MakeItem(negate ? GOOCExpressionNode::kNot : op)));
    // The groups go under this node: the root itself, or the inner operator when the root is a
    // Not.
    GOOCExpressionNode* operatorNode = root.Get();
    if (negate) {
        GAutoPtr<GOOCExpressionNode> inner(new GOOCExpressionNode(MakeItem(op)));
        operatorNode = inner.Get();
        root->AppendChild(inner);
    }
    if (ocgs.GetType() == kGAArray) {
        const GAArray array(ocgs);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            AppendGroupOfObject(operatorNode, element);
        }
    } else if (ocgs.GetType() == kGADict) {
        // A single dictionary is treated like an array of one group.
        AppendGroupOfObject(operatorNode, ocgs);
    }
    fExpression = root.Release();
}

void GOOCMemberDict::AppendGroupOfObject(GOOCExpressionNode* node, const GAObject& object) {
    GOOCGroup* group = fOwner->GetGroupOfObject(object);
    node->AppendChild(GAutoPtr<GOOCExpressionNode>(new GOOCExpressionNode(MakeItem(GOOCExpressionNode::kGroup, group))));
    AddGroup(group, false);
}

// With `once` false, as for "OCGs", repeats stay in fGroups; with it true, as for "VE", they are
// skipped. The list A, B, A thus gives three entries from "OCGs" but two from "VE".
void GOOCMemberDict::AddGroup(GOOCGroup* group, bool once) {
    if (once && fGroupSet.Contains(group)) return;
    fGroups.Append(group);
    fGroupSet.Set(group, true);
}

// Reads an operator name followed by operands, recursing into nested arrays. `path` holds the
// arrays open between the root and this one, so meeting one of them again means a cycle, while the
// same array used twice side by side is accepted. A null result rejects just this array, and
// AppendChild in the caller skips it; a throw rejects the whole expression.
GAutoPtr<GOOCExpressionNode> GOOCMemberDict::ParseVisibilityExpression(const GAArray& array, int32_t depth,
                                                                       GTable<const void*>& path, int32_t& elements) {
    if (array.GetCount() == 0) return GAutoPtr<GOOCExpressionNode>();
    GAObject first;
    array.Get(first, 0);
    if (first.GetType() != kGAName) return GAutoPtr<GOOCExpressionNode>();
    const GAName name(first);
    int32_t op = 0;
    if (name.Equals("Not")) {
        op = GOOCExpressionNode::kNot;
    } else if (name.Equals("And")) {
        op = GOOCExpressionNode::kAnd;
    } else if (name.Equals("Or")) {
        op = GOOCExpressionNode::kOr;
    } else {
        return GAutoPtr<GOOCExpressionNode>();
    }
    path.Append(array.GetObjectImp());
    GAutoPtr<GOOCExpressionNode> node(new GOOCExpressionNode(MakeItem(op)));
    for (int32_t i = 1; i < array.GetCount(); ++i) {
        // The count runs over the whole expression, not per array: element 65537 throws.
        if (++elements > kMaxExpressionElements) throw GOOCMemberInvalidExpression();
        GAObject element;
        array.Get(element, i);
        // The root array has depth 0, so nested arrays down to depth 63 are read and one at depth
        // 64 throws.
        if (element.GetType() == kGAArray) {
            // An expression that contains itself or nests without end has no
            // value: the whole expression is invalid.
            if (depth + 1 >= kMaxExpressionDepth || path.Find(element.GetObjectImp()) >= 0)
                throw GOOCMemberInvalidExpression();
            node->AppendChild(ParseVisibilityExpression(GAArray(element), depth + 1, path, elements));
            continue;
        }
        GOOCGroup* group = fOwner->GetGroupOfObject(element);
        AddGroup(group, true);
        if (group) {
            node->AppendChild(
                GAutoPtr<GOOCExpressionNode>(new GOOCExpressionNode(MakeItem(GOOCExpressionNode::kGroup, group))));
        }
    }
    // Closes this array, so that a sibling may refer to it again. A throw skips this step, but
    // then BuildExpression gives up the path as well.
    path.RemoveAt(path.Count() - 1);
    return node;
}

// A leaf asks its group; an operator stops at the first operand that settles it. And over on, off,
// on returns false at the second operand, and Or over the same states returns true at the first.
// Not looks at its first operand alone. When the loop runs out, And has met no false and Or no
// true, which is what `result` holds.
bool GOOCMemberDict::Evaluate(const GOOCExpressionNode* node, const GOOCStateTable& states) {
    if (node->GetGroup()) return node->GetGroup()->IsVisible(states);
    const int32_t op = node->GetOperator();
    bool result = op == GOOCExpressionNode::kAnd;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        const bool value = Evaluate(node->GetChild(i), states);
        if (op == GOOCExpressionNode::kNot) return !value;
        if (op == GOOCExpressionNode::kOr && value) return true;
        if (op == GOOCExpressionNode::kAnd && !value) return false;
    }
    return result;
}

// Writes infix text, with brackets around nested operators that have several operands. With AND
// and OR standing for the operator texts, And over 'A' and Or over 'B', 'C' reads: 'A' AND ( 'B'
// OR 'C' ).
void GOOCMemberDict::DescribeExpression(const GOOCExpressionNode* node, bool topLevel, GString& out) {
    const int32_t op = node->GetOperator();
    if (node->GetGroup() || op == GOOCExpressionNode::kGroup) {
        if (node->GetGroup()) {
            GString name;
            node->GetGroup()->GetDisplayName(name);
            out.Append(name);
        }
        return;
    }
    const GString text = GOOCMemberOperatorText(op);
    const int32_t count = node->GetChildCount();
    if (count == 0) {
        out.Append(text);
        return;
    }
    if (op == GOOCExpressionNode::kNot) {
        if (!topLevel) out.Append(GString("( "));
        out.Append(text);
        out.Append(GString(" "));
        DescribeExpression(node->GetChild(0), false, out);
        if (!topLevel) out.Append(GString(" )"));
        return;
    }
    const bool bracket = !topLevel && count > 1;
    // A lone operand is written without its operator's text, so at the top it takes over the top
    // position and needs no brackets either.
    const bool childTop = topLevel && count == 1;
    if (bracket) out.Append(GString("( "));
    DescribeExpression(node->GetChild(0), childTop, out);
    for (int32_t i = 1; i < count; ++i) {
        out.Append(GString(" "));
        out.Append(text);
        out.Append(GString(" "));
        DescribeExpression(node->GetChild(i), childTop, out);
    }
    if (bracket) out.Append(GString(" )"));
}

void GOOCMemberDict::GetDisplayName(GString& out) const {
    out.Clear();
    if (fExpression) DescribeExpression(fExpression, true, out);
}

bool GOOCMemberDict::IsVisible(const GOOCStateTable& states) const {
    return fExpression ? Evaluate(fExpression, states) : true;
}

bool GOOCMemberDict::Contains(const GOOCGroup* group) const {
    return fGroupSet.Contains(const_cast<GOOCGroup*>(group));
}

void GOOCMemberDict::CollectGroups(GTable<GOOCGroup*>& groups) const {
    // One pass over each table: looking each group up in the other would
    // cost the product of their lengths.
    std::unordered_set<const GOOCGroup*> held;
    held.reserve(static_cast<size_t>(groups.Count() + fGroups.Count()));
    for (int32_t i = 0; i < groups.Count(); ++i) held.insert(groups[i]);
    // fGroups can hold null, for elements that were no group, and repeats; the null test and the
    // result of insert keep both out of the caller's table.
    for (int32_t i = 0; i < fGroups.Count(); ++i)
        if (fGroups[i] && held.insert(fGroups[i]).second) groups.Append(fGroups[i]);
}
