#pragma once
// The sweep's active list: the segments that cross the sweep row, from left
// to right. Segments join and leave it in pairs anywhere and neighbours swap
// places all the time, so it is a balanced search tree threaded in list
// order rather than an array: joining, leaving, a segment's slot (its rank)
// and the segment in a slot all cost a logarithm of the width, and the
// neighbours of a segment are one step away. Each place also carries an
// order label, copied into its segment's activePosition, that compares as
// the slots do: the event queue orders events at one row by it. Labels are
// spread over 62 bits and only a crowded stretch around a new place is
// relabelled when no label is left between two neighbours.
#include <cstdint>
#include <vector>

#include "RecombineRecords.h"

namespace KvelSetop {

class ActiveList {
public:
    ActiveList() = default;
    ActiveList(const ActiveList&) = delete;
    ActiveList& operator=(const ActiveList&) = delete;

    // Empty, every node back in the store (one block the first time).
    void Reset();
    // Empty; the nodes come back at the next Reset.
    void Clear();

    int64_t Size() const { return fCount; }
    bool IsEmpty() const { return fCount == 0; }
    CSegment* First() const { return fFirst != nullptr ? fFirst->segment : nullptr; }
    CSegment* Last() const { return fLast != nullptr ? fLast->segment : nullptr; }
    static bool Holds(const CSegment* s) { return s->activeNode != nullptr && s->activeNode->segment == s; }
    // The neighbours of an active segment; null beyond the ends.
    static CSegment* LeftOf(const CSegment* s) {
        const CActiveNode* n = s->activeNode->previous;
        return n != nullptr ? n->segment : nullptr;
    }
    static CSegment* RightOf(const CSegment* s) {
        const CActiveNode* n = s->activeNode->next;
        return n != nullptr ? n->segment : nullptr;
    }
    // The slot of an active segment from 0 at the left, and the segment in
    // a slot.
    static int64_t Rank(const CSegment* s);
    CSegment* At(int64_t rank) const;

    // The slot a bisection of the slots [0, size) ends in, probing the
    // middle slot (lo + hi) / 2 as an array would: `goesBefore` of a probed
    // segment true moves the upper end there, false the lower end. The same
    // probes an array search makes, so that the answer is the array's even
    // where the order does not agree with `goesBefore` throughout; each
    // probe starts from the smallest subtree holding the slots still open.
    template <class GoesBefore>
    CSegment* Bisect(GoesBefore goesBefore) const;

    void PushBack(CSegment* s);
    // s goes right after the active segment x (at the left end for null).
    void InsertAfter(CSegment* x, CSegment* s);
    void Erase(CSegment* s);
    // s takes the place of the active segment old.
    static void Replace(CSegment* old, CSegment* s);
    // The active segment l and its right neighbour trade places.
    static void SwapWithRight(CSegment* l);

    std::vector<CSegment*> Segments() const;

private:
    void Link(CActiveNode* before, CActiveNode* n);
    void Rotate(CActiveNode* x);
    void GiveLabel(CActiveNode* n);
    void Relabel(CActiveNode* n);

    ActiveNodeStore fNodes;
    CActiveNode* fRoot = nullptr;
    CActiveNode* fFirst = nullptr;
    CActiveNode* fLast = nullptr;
    int64_t fCount = 0;
    uint32_t fSeed = 0;
};

template <class GoesBefore>
CSegment* ActiveList::Bisect(GoesBefore goesBefore) const {
    const auto sizeOf = [](const CActiveNode* n) { return n != nullptr ? n->size : int64_t(0); };
    int64_t lo = 0, hi = fCount;
    const CActiveNode* sub = fRoot;
    int64_t base = 0;
    while (lo + 1 < hi) {
        // Every probe from here on lies in [lo + 1, hi - 1].
        for (;;) {
            const int64_t at = base + sizeOf(sub->left);
            if (hi - 1 < at) {
                sub = sub->left;
            } else if (lo + 1 > at) {
                base = at + 1;
                sub = sub->right;
            } else {
                break;
            }
        }
        const int64_t mid = (lo + hi) / 2;
        const CActiveNode* n = sub;
        for (int64_t rank = mid - base;;) {
            const int64_t left = sizeOf(n->left);
            if (rank < left) {
                n = n->left;
            } else if (rank == left) {
                break;
            } else {
                rank -= left + 1;
                n = n->right;
            }
        }
        if (goesBefore(*n->segment))
            hi = mid;
        else
            lo = mid;
    }
    return At(lo);
}

}  // namespace KvelSetop
