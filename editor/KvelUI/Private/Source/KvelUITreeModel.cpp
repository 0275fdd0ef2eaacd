/*
 * Announces changes in a hierarchy of models and supplies a node tree that owns its children, with
 * a default model built on it. KvelUIDefaultTreeModel answers queries about a model through
 * fNodes, which maps each registered model to its node, and it listens to those same models. A
 * change message from one of them is looked up there, turned into a path and sent on as a tree
 * update. Map and listeners follow only the constructor, SetRoot and InsertNode; a child added
 * directly to a node stays unknown to the model.
 */
#include "KvelUITreeModel.h"

#include <deque>
#include <stdexcept>

namespace KvelUI {

TreeModelUpdateEvent::~TreeModelUpdateEvent() = default;

bool KvelUITreeModel::SendUpdate(uint32_t kind, const KvelUITreePath& parent, int32_t first, int32_t last) {
    const TreeModelUpdateEvent event(kind, parent, first, last);
    TreeModelUpdateParameter parameter(&event);
    return BroadcastMessage(kTreeModelChanged, &parameter);
}

bool KvelUITreeModel::NodesInserted(const KvelUITreePath& parent, int32_t first, int32_t last) {
    return SendUpdate(TreeModelUpdateEvent::kInserted, parent, first, last);
}

bool KvelUITreeModel::NodesRemoved(const KvelUITreePath& parent, int32_t first, int32_t last) {
    return SendUpdate(TreeModelUpdateEvent::kRemoved, parent, first, last);
}

bool KvelUITreeModel::NodesChanged(const KvelUITreePath& parent, int32_t first, int32_t last) {
    return SendUpdate(TreeModelUpdateEvent::kChanged, parent, first, last);
}

bool KvelUITreeModel::TreeChanged() {
    // An empty valid path means the root, so the path is invalidated to keep "whole tree" distinct
    // from "children of the root".
    KvelUITreePath none;
    none.Invalidate();
    return SendUpdate(TreeModelUpdateEvent::kWholeTree, none, -1, -1);
}

// A valid path of length zero gives the root's model.
KvelUIModel* KvelUITreeModel::GetModelAtPath(const KvelUITreePath& path) {
    if (!path.IsValid()) return nullptr;
    KvelUIModel* current = GetRoot();
    for (uint32_t i = 0; current && i < path.GetLength(); ++i) {
        const int32_t index = path.At(i);
        // Checked before GetChild because the default model throws on a bad index, while a stale
        // path should only give null. For path 0, 2 where the first child has two children, index
        // 2 fails here.
        if (index < 0 || index >= GetChildCount(current)) return nullptr;
        current = GetChild(current, index);
    }
    return current;
}

bool KvelUIMutableTreeModel::BeginUpdate() {
    // A sideways cast: this interface does not derive from KvelUITreeModel, so it succeeds only if
    // the concrete class inherits from both.
    auto* tree = dynamic_cast<KvelUITreeModel*>(this);
    return tree ? tree->BroadcastBeginUpdate() : false;
}

bool KvelUIMutableTreeModel::EndUpdate() {
    auto* tree = dynamic_cast<KvelUITreeModel*>(this);
    return tree ? tree->BroadcastEndUpdate() : false;
}

KvelUITreeNode::~KvelUITreeNode() {
    // Without recursion, however deep the tree (outlines of a file): each
    // descendant gives up its children before it is deleted.
    std::vector<KvelUITreeNode*> pending;
    pending.swap(fChildren);
    while (!pending.empty()) {
        KvelUITreeNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->fChildren.begin(), node->fChildren.end());
        // The node's own destructor runs in the delete below; children still listed there would be
        // deleted twice, once by it and once from pending.
        node->fChildren.clear();
        delete node;
    }
}

KvelUITreeNode* KvelUITreeNode::GetChild(int32_t index) const {
    if (index < 0) throw std::out_of_range("KvelUITreeNode::GetChild: negative index");
    return fChildren.at(static_cast<size_t>(index));
}

void KvelUITreeNode::InsertChild(int32_t index, KvelUITreeNode* node) {
    // An index equal to the count appends: with three children, 3 is accepted and 4 throws.
    // Nothing has changed at that point, so the node still belongs to the caller.
    if (index < 0 || static_cast<size_t>(index) > fChildren.size())
        throw std::out_of_range("KvelUITreeNode::InsertChild: index beyond the children");
    fChildren.insert(fChildren.begin() + index, node);
    // The node is not taken out of an earlier parent, so it must have none; otherwise two parents
    // would delete it.
    node->fParent = this;
}

void KvelUITreeNode::AppendChild(KvelUITreeNode* node) { InsertChild(GetChildCount(), node); }

KvelUITreeNode* KvelUITreeNode::RemoveChild(int32_t index) {
    // Throws on a bad index before anything is changed.
    KvelUITreeNode* child = GetChild(index);
    child->fParent = nullptr;
    fChildren.erase(fChildren.begin() + index);
    return child;
}

// Climbs to the root, searching each parent's list for the position, then reverses the result. The
// third child of the root's first child collects 2, 0 and returns the path 0, 2; a node without a
// parent returns an empty path.
KvelUITreePath KvelUITreeNode::GetPath() const {
    std::vector<int32_t> positions;
    for (const KvelUITreeNode* node = this; node->fParent; node = node->fParent) {
        const std::vector<KvelUITreeNode*>& siblings = node->fParent->fChildren;
        int32_t position = -1;
        for (size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == node) {
                position = static_cast<int32_t>(i);
                break;
            }
        }
        positions.push_back(position);
    }
    KvelUITreePath path;
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) path.Append(*it);
    return path;
}

KvelUIDefaultTreeNode::~KvelUIDefaultTreeNode() { delete fModel; }

KvelUIDefaultTreeModel::KvelUIDefaultTreeModel(KvelUIDefaultTreeNode* root) : fRoot(root) { Register(fRoot); }

KvelUIDefaultTreeModel::~KvelUIDefaultTreeModel() {
    // The models die silently: their own 'modd' is no change of the tree.
    StopListening();
    fNodes.clear();
    delete fRoot;
    fRoot = nullptr;
}

namespace {

// Breadth first from the node: each default node that holds a model.
template <class Visit>
void ForEachModelNode(KvelUITreeNode* node, Visit visit) {
    // A null start visits nothing, which lets SetRoot and the constructor pass an empty tree.
    // Nodes that hold no model are skipped, but their children are still visited.
    std::deque<KvelUITreeNode*> queue;
    if (node) queue.push_back(node);
    while (!queue.empty()) {
        KvelUITreeNode* current = queue.front();
        queue.pop_front();
        if (auto* holder = dynamic_cast<KvelUIDefaultTreeNode*>(current))
            if (holder->GetModel()) visit(holder);
        for (int32_t i = 0; i < current->GetChildCount(); ++i) queue.push_back(current->GetChild(i));
    }
}

}  // namespace

void KvelUIDefaultTreeModel::Register(KvelUITreeNode* node) {
    // A model seen twice keeps the node seen last.
    ForEachModelNode(node, [this](KvelUIDefaultTreeNode* holder) {
        fNodes[holder->GetModel()] = holder;
        holder->GetModel()->AddListener(this);
    });
}

void KvelUIDefaultTreeModel::Unregister(KvelUITreeNode* node) {
    ForEachModelNode(node, [this](KvelUIDefaultTreeNode* holder) {
        // Calls into the model, so a subtree must be unregistered before it is deleted.
        holder->GetModel()->RemoveListener(this);
        fNodes.erase(holder->GetModel());
    });
}

KvelUIModel* KvelUIDefaultTreeModel::GetRoot() { return fRoot ? fRoot->GetModel() : nullptr; }

KvelUIDefaultTreeNode* KvelUIDefaultTreeModel::GetNode(KvelUIModel* model) const {
    // Register skips nodes without a model, so null is never a key and looking it up finds
    // nothing.
    auto it = fNodes.find(model);
    return it == fNodes.end() ? nullptr : it->second;
}

int32_t KvelUIDefaultTreeModel::GetChildCount(KvelUIModel* model) {
    KvelUIDefaultTreeNode* node = GetNode(model);
    return node ? node->GetChildCount() : 0;
}

KvelUIModel* KvelUIDefaultTreeModel::GetChild(KvelUIModel* model, int32_t index) {
    KvelUIDefaultTreeNode* node = GetNode(model);
    if (!node) throw std::out_of_range("KvelUIDefaultTreeModel::GetChild: the model is not in the tree");
    // The node throws on a bad index; a child that is no default node gives null instead.
    auto* child = dynamic_cast<KvelUIDefaultTreeNode*>(node->GetChild(index));
    return child ? child->GetModel() : nullptr;
}

bool KvelUIDefaultTreeModel::IsLeaf(KvelUIModel* model) {
    KvelUIDefaultTreeNode* node = GetNode(model);
    return node ? node->IsLeaf() : true;
}

void KvelUIDefaultTreeModel::SetRoot(KvelUIDefaultTreeNode* node) {
    // Setting the same root again must stop here, or the tree would be deleted at the end while
    // still in use.
    if (node == fRoot) return;
    KvelUIDefaultTreeNode* old = fRoot;
    Unregister(old);
    fRoot = node;
    Register(fRoot);
    // By now the map describes the new tree, so listeners can query it during the broadcast. The
    // old tree is deleted only afterwards, which keeps model pointers they still hold valid until
    // then.
    Changed();
    delete old;
}

void KvelUIDefaultTreeModel::InsertNode(KvelUITreeNode* parentNode, int32_t index, KvelUITreeNode* node) {
    parentNode->InsertChild(index, node);
    // Comes after InsertChild, which may throw, and before the announcement, so that a listener
    // can already look up the new models.
    Register(node);
    NodesInserted(parentNode->GetPath(), index, index);
}

bool KvelUIDefaultTreeModel::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                             KvelSys::BroadcastParameter*) {
    // Each path returns true, so this listener never stops a model's broadcast for the others.
    if (messageCode != kModelChanged) return true;
    KvelUIDefaultTreeNode* node = GetNode(dynamic_cast<KvelUIModel*>(sender));
    if (!node) return true;
    KvelUITreePath path = node->GetPath();
    // The root has no parent to report an index under, so its change is sent as one of the whole
    // tree. For any other node the last step is split off: path 0, 2 becomes parent 0 with index
    // 2.
    if (path.IsRoot()) {
        TreeChanged();
    } else {
        const int32_t index = path.Back();
        path.RemoveLast();
        NodesChanged(path, index, index);
    }
    return true;
}

// The base handler refuses both export and import; a subclass has to override the checks as well
// as the transfer itself.
bool KvelUITreeModelTransferHandler::CanExport(KvelUITreeModel*, KvelUITreeSelection*) { return false; }

KvelUIMimeDataMap* KvelUITreeModelTransferHandler::CreateExportData(KvelUITreeModel*, KvelUITreeSelection*) {
    return nullptr;
}

// Offers copy alone, so a handler that moves nodes must override this mask.
uint32_t KvelUITreeModelTransferHandler::GetSourceActions() { return 2; }

bool KvelUITreeModelTransferHandler::CanImport(KvelUITreeModel*, KvelUIMimeDataMap*, const KvelUITreePath&) {
    return false;
}

void KvelUITreeModelTransferHandler::Import(KvelUITreeModel*, KvelUIMimeDataMap*, const KvelUITreePath&, uint32_t) {}

uint32_t KvelUITreeModelTransferHandler::GetImportActions(KvelUITreeModel*, KvelUIMimeDataMap*, const KvelUITreePath&) {
    return 2;
}

}  // namespace KvelUI
