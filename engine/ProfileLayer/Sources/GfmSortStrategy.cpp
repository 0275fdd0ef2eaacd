/*
 * Puts a folder's child nodes in order by moving them one at a time with MoveChild, which goes
 * through the tree where possible and otherwise changes the node directly. The alphabetic strategy
 * sorts again after every event. The manual strategy follows the order list of its sorting file in
 * Sort, and after other events rewrites that list from the children as they stand.
 */
#include "GfmSortStrategy.h"

#include <algorithm>
#include <vector>

#include "GfmSortingInfo.h"

GfmSortStrategy::~GfmSortStrategy() {}

void GfmSortStrategy::MoveChild(int32_t from, int32_t to) {
    if (from == to) return;
    GfmFileTree::IndexPath path;
    if (fTree && fTree->GetIndexPath(fNode, path)) {
        GfmFileTree::Change change(GfmFileTree::kMoveNode);
        change.path = path;
        change.path.Append(from);
        change.target = path;
        change.target.Append(to);
        fTree->Apply(change);
        return;
    }
    // Counted as the tree counts a move: the target position is taken with the
    // child still in place.
    const int32_t count = fNode->ChildCount();
    // Taking the child out shifts the later ones down by one. Moving child 0 of 4 behind the last
    // is asked for as to = 4, which becomes 3 and passes the range check.
    if (from < to) --to;
    if (from >= 0 && from < count && to >= 0 && to < count) fNode->MoveChild(from, to);
}

namespace {

// The position of a child node, searched from just after `start` round.
int32_t SortStrategyFindChild(const GfmFileNode& node, int32_t start, const GfmFileNode* child) {
    const int32_t count = node.ChildCount();
    for (int32_t k = 0; k < count; ++k) {
        // A start of -1 begins at child 0. When the children are nearly in order, the first probe
        // usually hits.
        const int32_t i = (start + 1 + k) % count;
        if (node.ChildAt(i) == child) return i;
    }
    return -1;
}

GString SortStrategyNameOf(const GfmFileNode* node) {
    GString name;
    if (node->GetEntry()) node->GetEntry()->GetName(name);
    return name;
}

}  // namespace

void GfmAlphabeticSortStrategy::Sort() {
    std::vector<GfmFileNode*> children;
    std::vector<GString> names;
    for (int32_t i = 0; i < fNode->ChildCount(); ++i) children.push_back(fNode->ChildAt(i));
    std::vector<size_t> order(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        order[i] = i;
        names.push_back(SortStrategyNameOf(children[i]));
    }
    // Only indices are sorted, against names read once beforehand. The stable sort leaves children
    // of equal name in their present order, so sorting again moves nothing.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return GString::LocaleCompare(names[a], names[b], true) < 0; });
    int32_t previous = -1;
    for (size_t j = 0; j < order.size(); ++j) {
        // Children before position j are placed already, so moves only go towards the front. C, A,
        // B becomes A, C, B and then A, B, C with two moves.
        const int32_t b = SortStrategyFindChild(*fNode, previous, children[order[j]]);
        // A child that is no longer in the node is skipped; its pointer is only compared.
        if (b < 0) continue;
        if (b != static_cast<int32_t>(j)) MoveChild(b, static_cast<int32_t>(j));
        previous = static_cast<int32_t>(j);
    }
}

GfmManualSortStrategy::GfmManualSortStrategy(GfmFileNode* node, GfmFileTree* tree, GfmSortingInfoFile* file)
    : GfmSortStrategy(node, tree), fFile(file) {}

GfmManualSortStrategy::~GfmManualSortStrategy() {}

void GfmManualSortStrategy::ChildChanged(int32_t) {
    if (fFile) fFile->RebuildOrderList(*fNode);
}

void GfmManualSortStrategy::ChildRenamed(int32_t) {
    if (fFile) fFile->RebuildOrderList(*fNode);
}

void GfmManualSortStrategy::ChildMoved(int32_t from, int32_t to) {
    MoveChild(from, to);
    if (fFile) fFile->RebuildOrderList(*fNode);
}

void GfmManualSortStrategy::Sort() {
    if (!fFile) return;
    // A copy, because RebuildOrderList empties the file's own list and a move through the tree can
    // set off other code.
    const GTable<GString> list(fFile->GetOrderList());
    GString folder;
    if (fNode->GetEntry()) folder = fNode->GetEntry()->GetPathName().GetString();
    folder.Append(GString("/"));
    int32_t notFound = 0;
    int32_t previous = -1;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t count = fNode->ChildCount();
        // Missing names leave no gap: with the list x, A, B and no child x, A has i = 1 and
        // notFound = 1 and goes to position 0.
        const int32_t target = i - notFound;
        // Names are compared as text: a name from the file never becomes a path.
        GString wanted(folder);
        wanted.Append(list[i]);
        int32_t found = -1;
        for (int32_t k = 0; k < count && found < 0; ++k) {
            const int32_t c = (previous + 1 + k) % count;
            const GfmFileRef& entry = fNode->ChildAt(c)->GetEntry();
            if (entry && entry->GetPathName().GetString() == wanted)
                found = c;
        }
        // A name listed twice finds a child placed already: it counts as missing.
        if (found < 0 || found < target) {
            ++notFound;
            continue;
        }
        if (found != target) MoveChild(found, target);
        previous = target;
    }
    if (list.Count() != fNode->ChildCount() || notFound > 0) fFile->RebuildOrderList(*fNode);
}
