#pragma once
// Lists, tables and trees of plain text. Every string is a stored string
// model of its own, so that each cell announces its change and the list or
// tree around it turns that into an item change.
#include <cstdint>

#include "KvelUIListModel.h"
#include "KvelUITreeModel.h"
#include "KvelUIValueModels.h"

namespace KvelUI {

// Items are owned KvelUIPersistentStringModels. Indices outside the list
// raise std::out_of_range.
class KvelUIStringListModel : public KvelUIDefaultListModel {
public:
    // That many empty strings.
    explicit KvelUIStringListModel(uint32_t count = 0);

    KvelSys::Core::uni16string GetString(uint32_t index);
    // A new item in place of the old one, which is deleted.
    void SetString(uint32_t index, const KvelSys::Core::uni16string& text);
    void InsertString(uint32_t index, const KvelSys::Core::uni16string& text);
    void AppendString(const KvelSys::Core::uni16string& text);
    // Deletes the removed item.
    void RemoveString(uint32_t index);
};

// Rows are owned string lists, one string per column.
class KvelUIStringTableModel : public KvelUIDefaultListModel, public KvelUICompositeModel {
public:
    explicit KvelUIStringTableModel(int32_t columnCount);

    int32_t GetColumnCount() override { return fColumnCount; }
    // The cell of a row model of this table.
    KvelUIModel* GetChild(KvelUIModel* rowModel, int32_t column) override;
    KvelSys::Core::uni16string GetCellText(uint32_t row, uint32_t column);
    // The row's own change, then one change of the row in the table.
    void SetCellText(uint32_t row, uint32_t column, const KvelSys::Core::uni16string& text);
    // Column-count empty strings at the end.
    void AppendRow();

private:
    KvelUIStringListModel* Row(uint32_t row);

    int32_t fColumnCount;
};

// The string of a tree node, with the node's path as the tree handed it out.
class KvelUITreeStringModel : public KvelUIPersistentStringModel {
public:
    KvelUITreeStringModel(const KvelSys::Core::uni16string& text, const KvelUITreePath& path, int32_t leaf)
        : KvelUIPersistentStringModel(text), fPath(path), fLeaf(leaf) {}

    const KvelUITreePath& GetPath() const { return fPath; }
    void SetPath(const KvelUITreePath& path) { fPath = path; }
    // Non-zero: the node never has children.
    int32_t GetLeaf() const { return fLeaf; }

private:
    KvelUITreePath fPath;
    int32_t fLeaf;
};

class KvelUIStringTreeNode : public KvelUITreeNode {
public:
    KvelUIStringTreeNode(const KvelSys::Core::uni16string& text, int32_t leaf);
    // Deletes the model, then the base deletes the children.
    ~KvelUIStringTreeNode() override;
    KvelUITreeStringModel* GetModel() const { return fModel; }

private:
    KvelUITreeStringModel* fModel;
};

// Nodes are found by path from the root. The models handed out are the
// nodes' string models, with their paths set on the way.
class KvelUIStringTreeModel : public KvelUITreeModel, public KvelUIMutableTreeModel {
public:
    // Takes the root; none gives an empty string that is no leaf.
    explicit KvelUIStringTreeModel(KvelUIStringTreeNode* root = nullptr);
    ~KvelUIStringTreeModel() override;

    KvelUIModel* GetRoot() override;
    int32_t GetChildCount(KvelUIModel* model) override;
    KvelUIModel* GetChild(KvelUIModel* model, int32_t index) override;
    bool IsLeaf(KvelUIModel* model) override;

    bool CanInsert(KvelUIModel* parentModel, int32_t index) override;
    bool CanRemove(KvelUIModel* parentModel, int32_t index) override;
    // Moves the root of a string tree model under the parent and deletes
    // that model; any other model is deleted without inserting. The tree
    // itself and the models it holds are refused: nothing is inserted and
    // nothing deleted.
    void InsertSubtree(KvelUIModel* parentModel, int32_t index, KvelUIModel* model) override;
    // A new string tree model of the removed branch; the caller owns it.
    KvelUIModel* RemoveSubtree(KvelUIModel* parentModel, int32_t index) override;
    // A fresh empty root in place of the old one, which the caller owns.
    KvelUIStringTreeNode* TakeRoot();

private:
    // Out of range raises std::out_of_range.
    KvelUIStringTreeNode* NodeAt(const KvelUITreePath& path) const;
    KvelUIStringTreeNode* NodeOf(KvelUIModel* model) const;
    bool Holds(const KvelUITreeNode* node, const KvelUIModel* model) const;

    KvelUIStringTreeNode* fRoot;
};

// By code units, a shorter prefix first.
class KvelUIStringModelComparator : public KvelUIModelComparator {
public:
    bool Less(KvelUIModel* modelA, KvelUIModel* modelB) override;
};

}  // namespace KvelUI
