/*
 * Sets the opposite of the recorded form on undo and the recorded form on redo.
 */
#include "GAUndoStringHex.h"

GAUndoStringHex::GAUndoStringHex(const GAString& string, bool hex) : fString(string), fHex(hex ? 1 : 0) {}

void GAUndoStringHex::Undo() { fString.SetHex(fHex == 0); }

void GAUndoStringHex::Redo() { fString.SetHex(fHex != 0); }
