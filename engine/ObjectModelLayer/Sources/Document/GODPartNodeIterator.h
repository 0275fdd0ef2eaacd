#pragma once
// Walks a document-part node and its descendants in document order (a node
// before its children), optionally only over the nodes of one named level.
// A null current node is the end; iterators are equal when their current
// nodes are.
#include "GSharedObject.h"
#include "GString.h"

class GODPartNode;

class GODPartNodeIterator {
public:
    // The end iterator.
    GODPartNodeIterator() = default;
    // Every node from `start` on.
    explicit GODPartNodeIterator(GODPartNode* start);
    // The nodes whose level name is `levelName` (every node when empty).
    GODPartNodeIterator(GODPartNode* start, const GString& levelName);
    virtual ~GODPartNodeIterator();

    virtual GODPartNodeIterator& operator++();
    virtual GODPartNodeIterator& operator--();
    virtual GODPartNode* operator*() const { return fCurrent.Get(); }

    bool operator==(const GODPartNodeIterator& other) const { return fCurrent.Get() == other.fCurrent.Get(); }
    bool operator!=(const GODPartNodeIterator& other) const { return !(*this == other); }

private:
    bool Skipped() const;
    void StepForward();
    void StepBackward();

    GSharedObject<GODPartNode> fStart;
    GString fLevelName;
    GSharedObject<GODPartNode> fCurrent;
};
