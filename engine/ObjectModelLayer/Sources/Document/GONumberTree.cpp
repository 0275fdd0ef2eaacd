/*
 * Finds, inserts, removes and lists integer keys in a number tree by walking its dictionaries
 * recursively. A walk carries its own set of entered nodes, so the set must start empty and cannot
 * serve a second walk. Lookup and removal skip nodes by "Limits", while insertion picks the
 * nearest kid. Edits start in the leaf and are completed on the way back up, where a parent splits
 * or drops the kid it came through and renews its own limits. The root has no parent, so Put
 * splits it itself; Put and Remove announce the change last.
 */
#include "GONumberTree.h"

#include <cmath>

#include "GAArray.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAObjectImp.h"
#include "GDict.h"
#include "GName.h"
#include "GPair.h"
#include "GSignal.h"

namespace {

// The nodes one walk has entered.
typedef GDict<GAObjectImp*, bool> GONumberTreeSeen;

// An array under "Kids" decides alone: when a node has both entries, it is taken as inner and its
// "Nums" is ignored by the walks.
bool GONumberTreeIsInner(const GADict& node) {
    GAObject kids;
    node.Get(kids, GName("Kids"));
    return kids.GetType() == kGAArray;
}

GAArray GONumberTreeKids(const GADict& node) {
    GAArray kids;
    node.GetArray(kids, GName("Kids"));
    return kids;
}

GAArray GONumberTreeNums(const GADict& node) {
    GAArray nums;
    node.GetArray(nums, GName("Nums"));
    return nums;
}

GADict GONumberTreeKid(const GAArray& kids, int32_t i) {
    GADict kid;
    kids.GetDict(kid, i);
    return kid;
}

int32_t GONumberTreeKeyAt(const GAArray& array, int32_t i) {
    GANumber number;
    array.GetNumber(number, i);
    return number.GetLong();
}

GANumber GONumberTreeNumber(const GADoc& doc, int32_t value) { return GANumber(doc, value, kGADirect); }

// Enters a node once per walk and no deeper than the limit.
bool GONumberTreeEnter(const GADict& node, GONumberTreeSeen& seen, int32_t depth) {
    // The start node has depth 0, so depths 0 to 255 are entered and 256 raises.
    if (depth >= GONumberTree::kDepthLimit) throw GAExWrongObjectType();
    // Nodes are told apart by object, not by handle, since each step down makes a new GADict.
    // Lookup, removal and collection skip a node met again, while insertion and the edge-key walk
    // raise.
    if (seen.Contains(node.GetObjectImp())) return false;
    seen.Set(node.GetObjectImp(), true);
    return true;
}

// Whether the key lies outside the node's "Limits".
bool GONumberTreeOutside(const GADict& node, int32_t key) {
    // Both ends belong to the node: with [10 20], keys 10 and 20 are inside and 21 is outside.
    // Without a "Limits" array nothing is ruled out, and the node is searched.
    GAObject limits;
    node.Get(limits, GName("Limits"));
    if (limits.GetType() != kGAArray) return false;
    const GAArray range(limits);
    return key < GONumberTreeKeyAt(range, 0) || key > GONumberTreeKeyAt(range, 1);
}

// Tries the kids in order until one has the key. A miss in one kid does not end the search, so a
// file's tree whose limits overlap is still searched in full.
bool GONumberTreeLookup(const GADict& node, int32_t key, GAObject& out, GONumberTreeSeen& seen, int32_t depth) {
    if (!GONumberTreeEnter(node, seen, depth)) return false;
    if (GONumberTreeOutside(node, key)) return false;
    if (GONumberTreeIsInner(node)) {
        const GAArray kids = GONumberTreeKids(node);
        for (int32_t i = 0; i < kids.GetCount(); ++i)
            if (GONumberTreeLookup(GONumberTreeKid(kids, i), key, out, seen, depth + 1)) return true;
        return false;
    }
    const GAArray nums = GONumberTreeNums(node);
    // Only whole pairs: a key left at the end of an odd array has no value.
    for (int32_t i = 0; i + 1 < nums.GetCount(); i += 2) {
        if (GONumberTreeKeyAt(nums, i) != key) continue;
        nums.Get(out, i + 1);
        return true;
    }
    return false;
}

// Follows the first or last kids down to a leaf and reads the key there. It does not consult
// "Limits" on the way, which lets UpdateLimits rebuild them from it. An empty leaf or an inner
// node without kids gives 0, which a caller cannot tell from a real key 0.
int32_t GONumberTreeEdgeKey(const GADict& start, bool last) {
    GADict node = start;
    GONumberTreeSeen seen;
    for (int32_t depth = 0;; ++depth) {
        // There is a single way down here, so a node met again means a loop; with no other branch
        // to try, it raises.
        if (!GONumberTreeEnter(node, seen, depth)) throw GAExWrongObjectType();
        if (!GONumberTreeIsInner(node)) break;
        const GAArray kids = GONumberTreeKids(node);
        if (kids.GetCount() == 0) return 0;
        node = GONumberTreeKid(kids, last ? kids.GetCount() - 1 : 0);
    }
    const GAArray nums = GONumberTreeNums(node);
    if (!last) return nums.GetCount() == 0 ? 0 : GONumberTreeKeyAt(nums, 0);
    return nums.GetCount() > 1 ? GONumberTreeKeyAt(nums, nums.GetCount() - 2) : 0;
}

void GONumberTreeInsert(const GADict& node, int32_t key, const GAObject& value, GONumberTreeSeen& seen,
                        int32_t depth) {
    if (!GONumberTreeEnter(node, seen, depth)) throw GAExWrongObjectType();
    const GADoc doc = node.GetDoc();
    if (GONumberTreeIsInner(node)) {
        const GAArray kids = GONumberTreeKids(node);
        int32_t best = 2147483647;
        int32_t chosen = -1;
        // The smallest distance wins, and the earlier kid on a tie. For key 7, limits [1 5] and
        // [10 20] give 2 and 3, so the first kid takes the pair and its upper limit becomes 7.
        // Distance 0 ends the search, as nothing can be nearer.
        for (int32_t i = 0; i < kids.GetCount(); ++i) {
            const int32_t distance = GONumberTree::Distance(GONumberTreeKid(kids, i), key);
            if (distance < best) {
                best = distance;
                chosen = i;
            }
            if (distance == 0) break;
        }
        // An inner node without kids has nowhere to put the pair.
        if (chosen < 0) throw GAExWrongObjectType();
        const GADict kid = GONumberTreeKid(kids, chosen);
        GONumberTreeInsert(kid, key, value, seen, depth + 1);
        // Split only after the pair is in, so that the kid is measured with its new entry. The
        // sibling holds the kid's last entries and must go directly behind it to keep the key
        // order.
        const GADict sibling = GONumberTree::Split(kid);
        if (sibling.IsValid()) kids.Insert(chosen + 1, sibling);
    } else {
        const GAArray nums = GONumberTreeNums(node);
        // Pairs stay aligned: a key left without a value at the end of the
        // array stays behind every pair, as a split leaves it.
        const int32_t pairs = nums.GetCount() / 2 * 2;
        // With 7 elements there are 6 in whole pairs: a new largest key goes in at index 6, its
        // value at 7, and the leftover key moves to 8.
        int32_t i = 0;
        for (; i < pairs; i += 2) {
            const int32_t at = GONumberTreeKeyAt(nums, i);
            if (at == key) {
                nums.Put(i + 1, value);
                break;
            }
            // The first larger key marks the place, so a sorted leaf stays sorted.
            if (at > key) {
                nums.Insert(i, GONumberTreeNumber(doc, key));
                nums.Insert(i + 1, value);
                break;
            }
        }
        // Both breaks leave i below pairs. This runs only when the existing keys are all smaller
        // than the new one, or when there are no pairs yet.
        if (i >= pairs) {
            nums.Insert(pairs, GONumberTreeNumber(doc, key));
            nums.Insert(pairs + 1, value);
        }
    }
    // Comes last, because the new pair or a new sibling may have moved either edge of this node.
    GONumberTree::UpdateLimits(node);
}

bool GONumberTreeRemove(const GADict& node, int32_t key, GONumberTreeSeen& seen, int32_t depth) {
    if (!GONumberTreeEnter(node, seen, depth)) return false;
    if (GONumberTreeOutside(node, key)) return false;
    if (GONumberTreeIsInner(node)) {
        const GAArray kids = GONumberTreeKids(node);
        for (int32_t j = 0; j < kids.GetCount(); ++j) {
            const GADict kid = GONumberTreeKid(kids, j);
            if (!GONumberTreeRemove(kid, key, seen, depth + 1)) continue;
            // An emptied kid must go before the limits are renewed: left in place as the last kid,
            // it would report 0 as the largest key. Returning right afterwards also keeps the
            // shifted indexes out of the loop.
            if (GONumberTree::IsEmpty(kid)) kids.RemoveAt(j);
            GONumberTree::UpdateLimits(node);
            return true;
        }
        return false;
    }
    const GAArray nums = GONumberTreeNums(node);
    for (int32_t i = 0; i + 1 < nums.GetCount(); i += 2) {
        if (GONumberTreeKeyAt(nums, i) != key) continue;
        // The value goes first; removing the key first would shift the value down to index i.
        nums.RemoveAt(i + 1);
        nums.RemoveAt(i);
        GONumberTree::UpdateLimits(node);
        return true;
    }
    return false;
}

// Appends to whatever out already holds and does not look at "Limits".
void GONumberTreeCollect(const GADict& node, GTable<int32_t>& out, GONumberTreeSeen& seen, int32_t depth) {
    if (!GONumberTreeEnter(node, seen, depth)) return;
    if (GONumberTreeIsInner(node)) {
        const GAArray kids = GONumberTreeKids(node);
        for (int32_t i = 0; i < kids.GetCount(); ++i) GONumberTreeCollect(GONumberTreeKid(kids, i), out, seen, depth + 1);
        return;
    }
    const GAArray nums = GONumberTreeNums(node);
    for (int32_t i = 0; i < nums.GetCount(); i += 2) out.Append(GONumberTreeKeyAt(nums, i));
}

}  // namespace

GONumberTree::GONumberTree(const GADict& root, bool announces) : fRoot(root), fAnnounces(announces) {
    if (!fRoot.Has(GName("Nums")) && !fRoot.Has(GName("Kids")))
        fRoot.Put(GName("Nums"), GAArray(fRoot.GetDoc(), kGADirect));
}

GONumberTree::~GONumberTree() = default;

bool GONumberTree::Lookup(const GADict& node, int32_t key, GAObject& out) {
    GONumberTreeSeen seen;
    return GONumberTreeLookup(node, key, out, seen, 0);
}

bool GONumberTree::Get(int32_t key, GAObject& out) const {
    out = GAObject();
    // Looked up into a separate object, so out stays null on a miss and also when the walk raises.
    GAObject found;
    if (!Lookup(fRoot, key, found)) return false;
    out = found;
    return true;
}

int32_t GONumberTree::FirstKey(const GADict& node) { return GONumberTreeEdgeKey(node, false); }

int32_t GONumberTree::LastKey(const GADict& node) { return GONumberTreeEdgeKey(node, true); }

// Touches only a node that already has a "Limits" array, so a root without one does not gain one.
// An end is rewritten only when it differs, which avoids needless changes to the PDF objects.
void GONumberTree::UpdateLimits(const GADict& node) {
    GAObject limits;
    node.Get(limits, GName("Limits"));
    if (limits.GetType() != kGAArray) return;
    const GAArray range(limits);
    const GADoc doc = node.GetDoc();
    const int32_t first = FirstKey(node);
    const int32_t last = LastKey(node);
    if (range.GetCount() < 1 || GONumberTreeKeyAt(range, 0) != first) range.Put(0, GONumberTreeNumber(doc, first));
    if (range.GetCount() < 2 || GONumberTreeKeyAt(range, 1) != last) range.Put(1, GONumberTreeNumber(doc, last));
}

bool GONumberTree::IsEmpty(const GADict& node) {
    if (GONumberTreeIsInner(node)) return GONumberTreeKids(node).GetCount() == 0;
    GAObject nums;
    node.Get(nums, GName("Nums"));
    if (nums.GetType() == kGAArray) return GAArray(nums).GetCount() == 0;
    return true;
}

// With limits [10 20], key 25 gives 5, key 7 gives 3 and key 15 gives 0. A node without "Limits"
// also gives 0, so insertion takes it as containing the key.
int32_t GONumberTree::Distance(const GADict& node, int32_t key) {
    GAObject limits;
    node.Get(limits, GName("Limits"));
    if (limits.GetType() != kGAArray) return 0;
    const GAArray range(limits);
    const int64_t low = GONumberTreeKeyAt(range, 0);
    const int64_t high = GONumberTreeKeyAt(range, 1);
    // In 64 bits: the distance between two 32-bit keys may not fit 32.
    int64_t distance = 0;
    if (key > high)
        distance = key - high;
    else if (key < low)
        distance = low - key;
    return distance > 2147483647 ? 2147483647 : static_cast<int32_t>(distance);
}

// Moves one batch per call: a leaf of 300 pairs from a file goes down by 50, not to the limit. The
// caller must hang the returned sibling into the tree directly behind the node, or its entries are
// lost.
GADict GONumberTree::Split(const GADict& node) {
    const GADoc doc = node.GetDoc();
    if (GONumberTreeIsInner(node)) {
        const GAArray kids = GONumberTreeKids(node);
        const int32_t count = kids.GetCount();
        if (count <= kMaxEntries) return GADict();
        const GADict sibling = NewNode(doc, true, false);
        const GAArray moved = GONumberTreeKids(sibling);
        // The index stays fixed, because each removal brings the next kid down to it. With 101
        // kids it is 51: the first 51 stay and the other 50 move in their old order.
        for (int32_t k = 0; k < kSplitEntries; ++k) {
            GAObject kid;
            kids.Get(kid, count - kSplitEntries);
            kids.RemoveAt(count - kSplitEntries);
            moved.Append(kid);
        }
        UpdateLimits(sibling);
        UpdateLimits(node);
        return sibling;
    }
    const GAArray nums = GONumberTreeNums(node);
    const int32_t n = nums.GetCount();
    if (n / 2 <= kMaxEntries) return GADict();
    const GADict sibling = NewNode(doc, false, true);
    const GAArray moved = GONumberTreeNums(sibling);
    // Counted in whole pairs: 101 pairs give n = 202 and start = 102, so 51 pairs stay and 50
    // move. With a leftover key n is 203 and start is still 102, and that key stays behind in the
    // old leaf.
    const int32_t start = (n / 2) * 2 - 2 * kSplitEntries;
    for (int32_t k = 0; k < kSplitEntries; ++k) {
        GAObject key;
        GAObject value;
        nums.Get(key, start);
        nums.Get(value, start + 1);
        nums.RemoveAt(start + 1);
        nums.RemoveAt(start);
        moved.Append(key);
        moved.Append(value);
    }
    // The sibling still has the placeholder limits of NewNode and the node has lost its last keys,
    // so both need new ones.
    UpdateLimits(sibling);
    UpdateLimits(node);
    return sibling;
}

void GONumberTree::Insert(const GADict& node, int32_t key, const GAObject& value) {
    GONumberTreeSeen seen;
    GONumberTreeInsert(node, key, value, seen, 0);
}

void GONumberTree::Put(int32_t key, const GAObject& value) {
    Insert(fRoot, key, value);
    // The root must remain the same dictionary, since fRoot and whatever refers to the tree point
    // at it. A full leaf root therefore becomes an inner node over two new leaves: 101 pairs end
    // up as 51 and 50.
    const GADict sibling = Split(fRoot);
    if (!sibling.IsValid()) return Changed();
    const GADoc doc = fRoot.GetDoc();
    if (!GONumberTreeIsInner(fRoot)) {
        GAObject nums;
        fRoot.Get(nums, GName("Nums"));
        fRoot.Remove(GName("Nums"));
        // The same array object moves down: values keep their identity.
        const GADict first = NewNode(doc, false, false);
        first.Put(GName("Nums"), nums);
        UpdateLimits(first);
        const GAArray kids(doc, kGADirect);
        kids.Append(first);
        kids.Append(sibling);
        fRoot.Put(GName("Kids"), kids);
    } else {
        // The sibling took the last kids, so appending it keeps the order: of 101 kids 51 stay,
        // and with the sibling the root has 52.
        GONumberTreeKids(fRoot).Append(sibling);
    }
    Changed();
}

bool GONumberTree::RemoveKey(const GADict& node, int32_t key) {
    GONumberTreeSeen seen;
    return GONumberTreeRemove(node, key, seen, 0);
}

bool GONumberTree::Remove(int32_t key) {
    // A key that was not found has changed nothing, so nothing is announced.
    if (!RemoveKey(fRoot, key)) return false;
    Changed();
    return true;
}

void GONumberTree::Changed() const {
    if (fAnnounces)
        GSignal<GPair<GADoc, GAObject>>::Get(kGADocNumTreeChanged)->Send(GPair<GADoc, GAObject>(fRoot.GetDoc(), fRoot));
}

void GONumberTree::CollectKeys(const GADict& node, GTable<int32_t>& out) {
    GONumberTreeSeen seen;
    GONumberTreeCollect(node, out, seen, 0);
}

void GONumberTree::GetKeys(GTable<int32_t>& out) const {
    out.RemoveAll();
    CollectKeys(fRoot, out);
}

GADict GONumberTree::NewNode(const GADoc& doc, bool withKids, bool withNums) {
    const GADict node(doc, kGAIndirect);
    const GAArray limits(doc, kGADirect);
    // The two zeros are placeholders, but the array has to exist: UpdateLimits leaves a node
    // without "Limits" alone. Fill the node first, then call UpdateLimits.
    limits.Append(GONumberTreeNumber(doc, 0));
    limits.Append(GONumberTreeNumber(doc, 0));
    node.Put(GName("Limits"), limits);
    if (withKids) node.Put(GName("Kids"), GAArray(doc, kGADirect));
    if (withNums) node.Put(GName("Nums"), GAArray(doc, kGADirect));
    return node;
}
