/*
 * Hands out Edge slots from malloc'd blocks chained through fHead; slots are not released singly,
 * and FreeAll ends the life of them all.
 */
#include "EdgeBlockPool.h"

#include <cstdlib>

namespace VOZOrivu {
namespace Private {

Edge* EdgeBlockPool::NewBlock() {
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (!block) return nullptr;
    block->next = fHead;
    fHead = block;
    // The first entry goes to the caller at once. A failed malloc returns null before any state
    // changes.
    fLeft = kEntriesPerBlock - 1;
    fNextFree = block->entries + 1;
    return block->entries;
}

Edge* EdgeBlockPool::Allocate() {
    if (fLeft == 0) return NewBlock();
    --fLeft;
    return fNextFree++;
}

void EdgeBlockPool::FreeAll() {
    while (fHead) {
        Block* next = fHead->next;
        std::free(fHead);
        fHead = next;
    }
    fNextFree = nullptr;
    fLeft = 0;
}

size_t EdgeBlockPool::BlockCount() const {
    size_t count = 0;
    for (const Block* block = fHead; block; block = block->next) ++count;
    return count;
}

}  // namespace Private
}  // namespace VOZOrivu
