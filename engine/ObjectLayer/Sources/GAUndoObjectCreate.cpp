/*
 * Sets a mark on undo and clears it on redo, leaving the object itself unchanged.
 */
#include "GAUndoObjectCreate.h"

GAUndoObjectCreate::GAUndoObjectCreate(const GAObject& object) : fObject(object), fUndone(0) {}

void GAUndoObjectCreate::Undo() { fUndone = 1; }

void GAUndoObjectCreate::Redo() { fUndone = 0; }
