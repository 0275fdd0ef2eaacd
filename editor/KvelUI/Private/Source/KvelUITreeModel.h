#pragma once
// Tree models: a hierarchy of models addressed by tree paths, with 'trmc'
// update events; the interface of editable trees; tree nodes; and the
// default tree model, which turns a node's own 'modc' into a node change.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "KvelUIEvent.h"
#include "KvelUIModel.h"
#include "KvelUITreePath.h"
#include "Listener.h"

namespace KvelUI {

class KvelUIMimeDataMap;
class KvelUITreeSelection;

constexpr uint32_t kTreeModelChanged = KvelSys::Core::FourCharCode("trmc");

// The event behind a 'trmc': it lives only for the broadcast.
class TreeModelUpdateEvent : public KvelUIEvent {
public:
    enum Kind : uint32_t { kInserted = 0, kRemoved = 1, kChanged = 2, kWholeTree = 3 };
    TreeModelUpdateEvent(uint32_t kind, const KvelUITreePath& parent, int32_t first, int32_t last)
        : KvelUIEvent(KvelSys::Core::FourCharCode("tmue")), fKind(kind), fParent(parent), fFirst(first), fLast(last) {}
    ~TreeModelUpdateEvent() override;

    uint32_t GetKind() const { return fKind; }
    // Invalid and empty for the whole tree.
    const KvelUITreePath& GetParent() const { return fParent; }
    // -1 for the whole tree; last is inclusive.
    int32_t GetFirst() const { return fFirst; }
    int32_t GetLast() const { return fLast; }

private:
    uint32_t fKind;
    KvelUITreePath fParent;
    int32_t fFirst;
    int32_t fLast;
};

using TreeModelUpdateParameter = KvelSys::BroadcastSingleParameter<const TreeModelUpdateEvent*>;

class KvelUITreeModel : public KvelUIModel {
public:
    // The root's model, null without a root.
    virtual KvelUIModel* GetRoot() = 0;
    virtual int32_t GetChildCount(KvelUIModel* model) = 0;
    virtual KvelUIModel* GetChild(KvelUIModel* model, int32_t index) = 0;
    // A leaf never has children and shows no disclosure control.
    virtual bool IsLeaf(KvelUIModel* model) = 0;

    // False when a listener stopped the 'trmc'.
    bool NodesInserted(const KvelUITreePath& parent, int32_t first, int32_t last);
    bool NodesRemoved(const KvelUITreePath& parent, int32_t first, int32_t last);
    bool NodesChanged(const KvelUITreePath& parent, int32_t first, int32_t last);
    bool TreeChanged();

    // Null for an invalid path and for a path the tree no longer has.
    KvelUIModel* GetModelAtPath(const KvelUITreePath& path);

private:
    bool SendUpdate(uint32_t kind, const KvelUITreePath& parent, int32_t first, int32_t last);
};

// The second interface of editable tree models.
class KvelUIMutableTreeModel {
public:
    virtual ~KvelUIMutableTreeModel() = default;
    // 'bega' and 'enda' on the tree model; false when this is none.
    virtual bool BeginUpdate();
    virtual bool EndUpdate();
    virtual bool CanInsert(KvelUIModel* parentModel, int32_t index) = 0;
    virtual bool CanRemove(KvelUIModel* parentModel, int32_t index) = 0;
    virtual void InsertSubtree(KvelUIModel* parentModel, int32_t index, KvelUIModel* model) = 0;
    // The caller owns the model returned.
    virtual KvelUIModel* RemoveSubtree(KvelUIModel* parentModel, int32_t index) = 0;
};

class KvelUITreeNode {
public:
    KvelUITreeNode() = default;
    // Deletes every child.
    virtual ~KvelUITreeNode();
    KvelUITreeNode(const KvelUITreeNode&) = delete;
    KvelUITreeNode& operator=(const KvelUITreeNode&) = delete;

    // Out of range raises std::out_of_range.
    KvelUITreeNode* GetChild(int32_t index) const;
    int32_t GetChildCount() const { return static_cast<int32_t>(fChildren.size()); }
    KvelUITreeNode* GetParent() const { return fParent; }

    // Takes the node; index 0..count, beyond it std::out_of_range.
    void InsertChild(int32_t index, KvelUITreeNode* node);
    void AppendChild(KvelUITreeNode* node);
    // The caller owns the child returned; it has no parent any more.
    KvelUITreeNode* RemoveChild(int32_t index);

    KvelUITreePath GetPath() const;

private:
    KvelUITreeNode* fParent = nullptr;
    std::vector<KvelUITreeNode*> fChildren;
};

class KvelUIDefaultTreeNode : public KvelUITreeNode {
public:
    // Takes the model.
    KvelUIDefaultTreeNode(KvelUIModel* model, bool leaf) : fModel(model), fLeaf(leaf) {}
    // Deletes the model, then the base deletes the children.
    ~KvelUIDefaultTreeNode() override;

    KvelUIModel* GetModel() const { return fModel; }
    bool IsLeaf() const { return fLeaf; }

private:
    KvelUIModel* fModel;
    bool fLeaf;
};

class KvelUIDefaultTreeModel : public KvelUITreeModel, public KvelSys::Listener {
public:
    // Takes the root (may be null).
    explicit KvelUIDefaultTreeModel(KvelUIDefaultTreeNode* root);
    // Deletes the whole tree; 'modd' comes last.
    ~KvelUIDefaultTreeModel() override;

    KvelUIModel* GetRoot() override;
    // A model that is not in the tree has no children and is a leaf.
    int32_t GetChildCount(KvelUIModel* model) override;
    // An invalid index, or a model not in the tree, raises std::out_of_range.
    KvelUIModel* GetChild(KvelUIModel* model, int32_t index) override;
    bool IsLeaf(KvelUIModel* model) override;

    // The node that holds the model, null when none.
    KvelUIDefaultTreeNode* GetNode(KvelUIModel* model) const;

    // Replaces the whole tree ('modc'); the old one is deleted after it.
    void SetRoot(KvelUIDefaultTreeNode* node);
    // Takes the node and announces it under its parent.
    void InsertNode(KvelUITreeNode* parentNode, int32_t index, KvelUITreeNode* node);

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

private:
    void Register(KvelUITreeNode* node);
    void Unregister(KvelUITreeNode* node);

    std::unordered_map<KvelUIModel*, KvelUIDefaultTreeNode*> fNodes;
    KvelUIDefaultTreeNode* fRoot;
};

// Drag and drop of a tree view; action masks 1 move, 2 copy, 4 link.
class KvelUITreeModelTransferHandler {
public:
    virtual ~KvelUITreeModelTransferHandler() = default;
    virtual bool CanExport(KvelUITreeModel* model, KvelUITreeSelection* selection);
    // Null: nothing to export. The caller owns the set.
    virtual KvelUIMimeDataMap* CreateExportData(KvelUITreeModel* model, KvelUITreeSelection* selection);
    virtual uint32_t GetSourceActions();
    virtual bool CanImport(KvelUITreeModel* model, KvelUIMimeDataMap* data, const KvelUITreePath& location);
    virtual void Import(KvelUITreeModel* model, KvelUIMimeDataMap* data, const KvelUITreePath& location,
                        uint32_t action);
    virtual uint32_t GetImportActions(KvelUITreeModel* model, KvelUIMimeDataMap* data, const KvelUITreePath& location);
};

}  // namespace KvelUI
