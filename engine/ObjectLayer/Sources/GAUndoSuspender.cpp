/*
 * Saves the flag before setting it and writes it back on destruction, so the flag must outlive the
 * scope.
 */
#include "GAUndoSuspender.h"

#include "GADoc.h"
#include "GAUndoManager.h"

GAUndoSuspender::GAUndoSuspender(const GADoc& doc) : GAUndoSuspender(doc.GetUndoManager().SuspendedFlag()) {}

GAUndoSuspender::GAUndoSuspender(uint8_t& flag) : fFlag(&flag), fPrevious(flag) { flag = 1; }

GAUndoSuspender::~GAUndoSuspender() { *fFlag = fPrevious; }
