#include "GANativeTempIndex.h"

#include <algorithm>

#include "GException.h"

GANativeTempIndex::GANativeTempIndex() {
    // Block 1 is free and is the last free block.
    fLinks.Append(1);
    fLinks.Append(0);
}

GANativeTempIndex::~GANativeTempIndex() = default;

uint32_t GANativeTempIndex::GetFirstBlock(const GAObjectId& key) const {
    const uint32_t* first = fFirstBlocks.Lookup(key);
    return first ? *first : 0;
}

int64_t GANativeTempIndex::GetLength(const GAObjectId& key) const {
    const int64_t* length = fLengths.Lookup(key);
    return length ? *length : 0;
}

uint32_t GANativeTempIndex::GetNextBlock(uint32_t block) const {
    if (block >= static_cast<uint32_t>(fLinks.Count())) return 0;
    return fLinks[static_cast<int32_t>(block)];
}

uint32_t GANativeTempIndex::Allocate() {
    const uint32_t h = fLinks[0];
    const uint32_t next = fLinks[static_cast<int32_t>(h)];
    if (next != 0) {
        fLinks[0] = next;
    } else {
        // No freed block is left: the file grows by the block just past the end.
        if (fLinks.Count() == INT32_MAX) throw GMemoryException();
        const uint32_t end = static_cast<uint32_t>(fLinks.Count());
        fLinks.Append(0);
        fLinks[0] = end;
    }
    fLinks[static_cast<int32_t>(h)] = 0;
    return h;
}

uint32_t GANativeTempIndex::StartChain(const GAObjectId& key) {
    const uint32_t block = Allocate();
    if (fFirstBlocks.Contains(key)) {
        fPending.Set(key, block);
    } else {
        fFirstBlocks.Set(key, block);
    }
    return block;
}

uint32_t GANativeTempIndex::AllocateAfter(uint32_t block) {
    const uint32_t next = Allocate();
    fLinks[static_cast<int32_t>(block)] = next;
    return next;
}

void GANativeTempIndex::SetLength(const GAObjectId& key, int64_t length) { fLengths.Set(key, length); }

void GANativeTempIndex::Commit(const GAObjectId& key) {
    uint32_t pending = 0;
    if (!fPending.Get(key, pending)) return;
    uint32_t old = 0;
    if (fFirstBlocks.Get(key, old)) FreeBlocks(old);
    fFirstBlocks.Set(key, pending);
    fPending.Remove(key);
}

void GANativeTempIndex::FreeChain(const GAObjectId& key) {
    // The length goes too: a chain started for the key later must not be
    // read with the length of the data freed here.
    fLengths.Remove(key);
    uint32_t first = 0;
    if (!fFirstBlocks.Get(key, first)) return;
    fFirstBlocks.Remove(key);
    FreeBlocks(first);
}

void GANativeTempIndex::Discard(const GAObjectId& key) {
    uint32_t pending = 0;
    if (fPending.Get(key, pending)) {
        fPending.Remove(key);
        FreeBlocks(pending);
        return;
    }
    FreeChain(key);
}

void GANativeTempIndex::FreeBlocks(uint32_t first) {
    if (first == 0) return;
    // A chain is ascending when no other chain was freed while it was being
    // written; when one was, the chain may have taken a lower block late.
    // Sorting it first keeps the free list ascending either way.
    bool ascending = true;
    for (uint32_t b = first, next = fLinks[static_cast<int32_t>(b)]; next != 0;
         b = next, next = fLinks[static_cast<int32_t>(b)]) {
        if (next <= b) {
            ascending = false;
            break;
        }
    }
    if (!ascending) {
        GTable<uint32_t> blocks;
        for (uint32_t b = first; b != 0; b = fLinks[static_cast<int32_t>(b)]) {
            // A block met twice means the chain runs into itself: stop there.
            if (blocks.Count() >= fLinks.Count()) break;
            blocks.Append(b);
        }
        std::sort(blocks.Data(), blocks.Data() + blocks.Count());
        blocks.SetCount(static_cast<int32_t>(std::unique(blocks.Data(), blocks.Data() + blocks.Count()) - blocks.Data()));
        for (int32_t i = 0; i + 1 < blocks.Count(); ++i) fLinks[static_cast<int32_t>(blocks[i])] = blocks[i + 1];
        fLinks[static_cast<int32_t>(blocks[blocks.Count() - 1])] = 0;
        first = blocks[0];
    }

    // Merge the ascending chain into the ascending free list.
    uint32_t previous = 0;  // the free-list entry whose link is examined
    uint32_t chain = first;
    while (chain != 0) {
        const uint32_t free = fLinks[static_cast<int32_t>(previous)];
        if (free == 0) {
            // The free list ended: the rest of the chain goes after it.
            fLinks[static_cast<int32_t>(previous)] = chain;
            return;
        }
        // A block that is free already would link the list into a loop.
        if (free == chain) return;
        if (free > chain) {
            // Splice in the run of chain blocks below the next free block.
            fLinks[static_cast<int32_t>(previous)] = chain;
            uint32_t last = chain;
            uint32_t rest = fLinks[static_cast<int32_t>(last)];
            while (rest != 0 && rest < free) {
                last = rest;
                rest = fLinks[static_cast<int32_t>(last)];
            }
            fLinks[static_cast<int32_t>(last)] = free;
            previous = free;
            chain = rest;
        } else {
            previous = free;
        }
    }
}
