#include "KvelUIStringModels.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace KvelUI {

using KvelSys::Core::uni16string;

namespace {

uni16string StringValueOf(KvelUIModel* model) {
    auto* text = dynamic_cast<KvelUIStringModel*>(model);
    return text ? text->GetValue() : uni16string();
}

}  // namespace

// --- KvelUIStringListModel ---

KvelUIStringListModel::KvelUIStringListModel(uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) AppendItem(new KvelUIPersistentStringModel);
}

uni16string KvelUIStringListModel::GetString(uint32_t index) { return StringValueOf(GetItem(index)); }

void KvelUIStringListModel::SetString(uint32_t index, const uni16string& text) {
    GetItem(index);
    ReplaceItem(index, new KvelUIPersistentStringModel(text));
}

void KvelUIStringListModel::InsertString(uint32_t index, const uni16string& text) {
    if (index > GetSize()) throw std::out_of_range("KvelUIStringListModel::InsertString");
    InsertItem(index, new KvelUIPersistentStringModel(text));
}

void KvelUIStringListModel::AppendString(const uni16string& text) { InsertString(GetSize(), text); }

void KvelUIStringListModel::RemoveString(uint32_t index) { delete RemoveItem(index); }

// --- KvelUIStringTableModel ---

KvelUIStringTableModel::KvelUIStringTableModel(int32_t columnCount) : fColumnCount(columnCount < 0 ? 0 : columnCount) {}

KvelUIStringListModel* KvelUIStringTableModel::Row(uint32_t row) {
    auto* list = dynamic_cast<KvelUIStringListModel*>(GetItem(row));
    if (!list) throw std::out_of_range("KvelUIStringTableModel: the row is no string list");
    return list;
}

KvelUIModel* KvelUIStringTableModel::GetChild(KvelUIModel* rowModel, int32_t column) {
    auto* list = dynamic_cast<KvelUIStringListModel*>(rowModel);
    if (!list || column < 0) throw std::out_of_range("KvelUIStringTableModel::GetChild");
    return list->GetItem(static_cast<uint32_t>(column));
}

uni16string KvelUIStringTableModel::GetCellText(uint32_t row, uint32_t column) { return Row(row)->GetString(column); }

void KvelUIStringTableModel::SetCellText(uint32_t row, uint32_t column, const uni16string& text) {
    Row(row)->SetString(column, text);
    ItemsChanged(row, row);
}

void KvelUIStringTableModel::AppendRow() { AppendItem(new KvelUIStringListModel(static_cast<uint32_t>(fColumnCount))); }

// --- the string tree ---

KvelUIStringTreeNode::KvelUIStringTreeNode(const uni16string& text, int32_t leaf)
    : fModel(new KvelUITreeStringModel(text, KvelUITreePath(), leaf)) {}

KvelUIStringTreeNode::~KvelUIStringTreeNode() { delete fModel; }

KvelUIStringTreeModel::KvelUIStringTreeModel(KvelUIStringTreeNode* root)
    : fRoot(root ? root : new KvelUIStringTreeNode(uni16string(), 0)) {}

KvelUIStringTreeModel::~KvelUIStringTreeModel() { delete fRoot; }

KvelUIStringTreeNode* KvelUIStringTreeModel::NodeAt(const KvelUITreePath& path) const {
    KvelUITreeNode* node = fRoot;
    for (const int32_t index : path.GetIndices()) node = node->GetChild(index);
    auto* typed = dynamic_cast<KvelUIStringTreeNode*>(node);
    if (!typed) throw std::out_of_range("KvelUIStringTreeModel: a node that holds no string");
    return typed;
}

KvelUIStringTreeNode* KvelUIStringTreeModel::NodeOf(KvelUIModel* model) const {
    auto* text = dynamic_cast<KvelUITreeStringModel*>(model);
    if (!text) throw std::out_of_range("KvelUIStringTreeModel: no model of a string tree");
    return NodeAt(text->GetPath());
}

KvelUIModel* KvelUIStringTreeModel::GetRoot() {
    fRoot->GetModel()->SetPath(KvelUITreePath());
    return fRoot->GetModel();
}

int32_t KvelUIStringTreeModel::GetChildCount(KvelUIModel* model) { return NodeOf(model)->GetChildCount(); }

KvelUIModel* KvelUIStringTreeModel::GetChild(KvelUIModel* model, int32_t index) {
    auto* text = dynamic_cast<KvelUITreeStringModel*>(model);
    if (!text) throw std::out_of_range("KvelUIStringTreeModel::GetChild");
    KvelUITreePath path = text->GetPath();
    path.Append(index);
    KvelUIStringTreeNode* child = NodeAt(path);
    child->GetModel()->SetPath(path);
    return child->GetModel();
}

bool KvelUIStringTreeModel::IsLeaf(KvelUIModel* model) {
    auto* text = dynamic_cast<KvelUITreeStringModel*>(model);
    return text && text->GetLeaf() != 0;
}

bool KvelUIStringTreeModel::CanInsert(KvelUIModel*, int32_t) { return true; }

bool KvelUIStringTreeModel::CanRemove(KvelUIModel*, int32_t) { return true; }

bool KvelUIStringTreeModel::Holds(const KvelUITreeNode* node, const KvelUIModel* model) const {
    auto* typed = dynamic_cast<const KvelUIStringTreeNode*>(node);
    if (typed && typed->GetModel() == model) return true;
    for (int32_t i = 0; i < node->GetChildCount(); ++i)
        if (Holds(node->GetChild(i), model)) return true;
    return false;
}

void KvelUIStringTreeModel::InsertSubtree(KvelUIModel* parentModel, int32_t index, KvelUIModel* model) {
    // Deleting the tree itself or one of its own models would leave the
    // tree, or a node of it, pointing at freed memory.
    if (model == this || Holds(fRoot, model)) return;
    std::unique_ptr<KvelUIModel> given(model);
    auto* other = dynamic_cast<KvelUIStringTreeModel*>(model);
    if (!other) return;
    KvelUIStringTreeNode* parent = NodeOf(parentModel);
    if (index < 0 || index > parent->GetChildCount()) throw std::out_of_range("KvelUIStringTreeModel::InsertSubtree");
    const KvelUITreePath path = parent->GetPath();
    parent->InsertChild(index, other->TakeRoot());
    NodesInserted(path, index, index);
}

KvelUIModel* KvelUIStringTreeModel::RemoveSubtree(KvelUIModel* parentModel, int32_t index) {
    KvelUIStringTreeNode* parent = NodeOf(parentModel);
    const KvelUITreePath path = parent->GetPath();
    auto removed = std::unique_ptr<KvelUITreeNode>(parent->RemoveChild(index));
    auto* node = dynamic_cast<KvelUIStringTreeNode*>(removed.get());
    if (!node) throw std::out_of_range("KvelUIStringTreeModel::RemoveSubtree");
    removed.release();
    auto* branch = new KvelUIStringTreeModel(node);
    NodesRemoved(path, index, index);
    return branch;
}

KvelUIStringTreeNode* KvelUIStringTreeModel::TakeRoot() {
    KvelUIStringTreeNode* old = fRoot;
    fRoot = new KvelUIStringTreeNode(uni16string(), 0);
    Changed();
    return old;
}

// --- KvelUIStringModelComparator ---

bool KvelUIStringModelComparator::Less(KvelUIModel* modelA, KvelUIModel* modelB) {
    const uni16string a = StringValueOf(modelA);
    const uni16string b = StringValueOf(modelB);
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace KvelUI
