/*
 * Steps through a subtree using only the nodes' own links, with no stack. Each public step repeats
 * a single move until it reaches a node of the wanted level or the end; Skipped is false for a
 * null node, which ends the loop.
 */
#include "GODPartNodeIterator.h"

#include "GODPartNode.h"

GODPartNodeIterator::GODPartNodeIterator(GODPartNode* start) : fStart(start), fCurrent(start) {}

GODPartNodeIterator::GODPartNodeIterator(GODPartNode* start, const GString& levelName)
    : fStart(start), fLevelName(levelName), fCurrent(start) {
    if (!fCurrent || fLevelName.IsEmpty()) return;
    while (fCurrent->GetLevelName() != fLevelName && fCurrent->GetChildCount() > 0) fCurrent = fCurrent->GetChild(0);
    if (fCurrent->GetLevelName() != fLevelName) fCurrent = nullptr;
}

GODPartNodeIterator::~GODPartNodeIterator() = default;

bool GODPartNodeIterator::Skipped() const {
    return fCurrent && !fLevelName.IsEmpty() && fCurrent->GetLevelName() != fLevelName;
}

void GODPartNodeIterator::StepForward() {
    if (fCurrent->GetChildCount() > 0) {
        fCurrent = fCurrent->GetChild(0);
        return;
    }
    // Climbs until an ancestor has a next sibling. The climb ends at the start node, so the
    // start's own siblings are not visited.
    for (GODPartNode* node = fCurrent.Get(); node && node != fStart.Get(); node = node->GetParent()) {
        if (GODPartNode* next = node->GetNextSibling()) {
            fCurrent = next;
            return;
        }
    }
    fCurrent = nullptr;
}

void GODPartNodeIterator::StepBackward() {
    if (fCurrent.Get() == fStart.Get()) {
        fCurrent = nullptr;
        return;
    }
    // The node before this one is the previous sibling's deepest last descendant, or the parent
    // when there is no such sibling.
    if (GODPartNode* previous = fCurrent->GetPrevSibling()) {
        GODPartNode* last = previous;
        while (last->GetChildCount() > 0) last = last->GetChild(last->GetChildCount() - 1);
        fCurrent = last;
        return;
    }
    fCurrent = fCurrent->GetParent();
}

GODPartNodeIterator& GODPartNodeIterator::operator++() {
    // An iterator at the end stays there in both directions.
    if (!fCurrent) return *this;
    do {
        StepForward();
    } while (Skipped());
    return *this;
}

GODPartNodeIterator& GODPartNodeIterator::operator--() {
    if (!fCurrent) return *this;
    do {
        StepBackward();
    } while (Skipped());
    return *this;
}
