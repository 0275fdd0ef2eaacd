#pragma once
// A new indirect object was created. Undoing only marks it undone; the
// record keeps the object alive while it is in the history.
#include "GAObject.h"
#include "GAUndoInfo.h"

class GAUndoObjectCreate : public GAUndoInfo {
public:
    explicit GAUndoObjectCreate(const GAObject& object);
    void Undo() override;
    void Redo() override;

    const GAObject& GetObject() const { return fObject; }
    bool IsUndone() const { return fUndone != 0; }

private:
    GAObject fObject;
    uint8_t fUndone;
};
