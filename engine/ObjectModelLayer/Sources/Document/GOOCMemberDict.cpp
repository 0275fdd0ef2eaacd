#include "GOOCMemberDict.h"

#include <memory>

#include "GAArray.h"
#include "GAName.h"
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

// Thrown inside the parser when the expression cannot be valid as a whole.
struct GOOCMemberInvalidExpression {};

}  // namespace

GOOCMemberDict::GOOCMemberDict(GOOCProperties* owner, const GADict& dict) : GOOCGroupBase(owner, dict) {
    BuildExpression();
}

GOOCMemberDict::~GOOCMemberDict() { delete fExpression; }

void GOOCMemberDict::BuildExpression() {
    GAObject ve;
    fDict.Get(ve, GName("VE"));
    if (ve.GetType() != kGANull) {
        if (ve.GetType() != kGAArray) return;
        GTable<const void*> path;
        int32_t elements = 0;
        try {
            fExpression = ParseVisibilityExpression(GAArray(ve), nullptr, 0, path, elements);
        } catch (GOOCMemberInvalidExpression&) {
            fExpression = nullptr;
        }
        return;
    }
    GAObject ocgs;
    fDict.Get(ocgs, GName("OCGs"));
    if (ocgs.GetType() == kGANull) return;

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
    std::unique_ptr<GOOCExpressionNode> root;
    GOOCExpressionNode* operatorNode = nullptr;
    if (negate) {
        root.reset(new GOOCExpressionNode(nullptr, GOOCExpressionNode::kNot));
        operatorNode = new GOOCExpressionNode(root.get(), op);
        root->AppendChild(operatorNode);
    } else {
        root.reset(new GOOCExpressionNode(nullptr, op));
        operatorNode = root.get();
    }
    if (ocgs.GetType() == kGAArray) {
        const GAArray array(ocgs);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            GOOCGroup* group = fOwner->GetGroupOfObject(element);
            operatorNode->AppendChild(new GOOCExpressionNode(operatorNode, GOOCExpressionNode::kGroup, group));
            AddGroup(group, false);
        }
    } else if (ocgs.GetType() == kGADict) {
        GOOCGroup* group = fOwner->GetGroupOfObject(ocgs);
        operatorNode->AppendChild(new GOOCExpressionNode(operatorNode, GOOCExpressionNode::kGroup, group));
        AddGroup(group, false);
    }
    fExpression = root.release();
}

void GOOCMemberDict::AddGroup(GOOCGroup* group, bool once) {
    if (once && fGroupSet.Contains(group)) return;
    fGroups.Append(group);
    fGroupSet.Set(group, true);
}

GOOCExpressionNode* GOOCMemberDict::ParseVisibilityExpression(const GAArray& array, GOOCExpressionNode* parent,
                                                              int32_t depth, GTable<const void*>& path,
                                                              int32_t& elements) {
    if (array.GetCount() == 0) return nullptr;
    GAObject first;
    array.Get(first, 0);
    if (first.GetType() != kGAName) return nullptr;
    const GAName name(first);
    int32_t op = 0;
    if (name.Equals("Not")) {
        op = GOOCExpressionNode::kNot;
    } else if (name.Equals("And")) {
        op = GOOCExpressionNode::kAnd;
    } else if (name.Equals("Or")) {
        op = GOOCExpressionNode::kOr;
    } else {
        return nullptr;
    }
    path.Append(array.GetObjectImp());
    std::unique_ptr<GOOCExpressionNode> node(new GOOCExpressionNode(parent, op));
    for (int32_t i = 1; i < array.GetCount(); ++i) {
        if (++elements > kMaxExpressionElements) throw GOOCMemberInvalidExpression();
        GAObject element;
        array.Get(element, i);
        if (element.GetType() == kGAArray) {
            // An expression that contains itself or nests without end has no
            // value: the whole expression is invalid.
            if (depth + 1 >= kMaxExpressionDepth || path.Find(element.GetObjectImp()) >= 0)
                throw GOOCMemberInvalidExpression();
            if (GOOCExpressionNode* child = ParseVisibilityExpression(GAArray(element), node.get(), depth + 1, path, elements))
                node->AppendChild(child);
            continue;
        }
        GOOCGroup* group = fOwner->GetGroupOfObject(element);
        AddGroup(group, true);
        if (group) node->AppendChild(new GOOCExpressionNode(node.get(), GOOCExpressionNode::kGroup, group));
    }
    path.RemoveAt(path.Count() - 1);
    return node.release();
}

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
    for (int32_t i = 0; i < fGroups.Count(); ++i) {
        if (fGroups[i] && groups.Find(fGroups[i]) < 0) groups.Append(fGroups[i]);
    }
}
