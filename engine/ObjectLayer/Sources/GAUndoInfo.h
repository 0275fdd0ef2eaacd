#pragma once
// One edit of a document's objects, recorded so that it can be taken back
// and made again. Records hold counted handles: what they edit stays alive
// while they are in the history.
#include "GAllocator.h"

class GAUndoInfo : public GFastAllocatable {
public:
    virtual ~GAUndoInfo();
    virtual void Undo() = 0;
    virtual void Redo() = 0;

protected:
    GAUndoInfo() = default;
    GAUndoInfo(const GAUndoInfo&) = delete;
    GAUndoInfo& operator=(const GAUndoInfo&) = delete;
};
