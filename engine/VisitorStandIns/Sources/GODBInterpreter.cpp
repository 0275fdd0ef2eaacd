/*
 * Keeps one process-wide pointer to the current interpreter. SetCurrent deletes nothing; passing
 * its answer back later restores the earlier interpreter.
 */
#include "GODBInterpreter.h"

namespace {
GODBInterpreter* gGODBInterpreterCurrent = nullptr;
}

GODBInterpreter::~GODBInterpreter() = default;

void GODBInterpreter::RecordChanged(int32_t) {}

GODBInterpreter* GODBInterpreter::Current() { return gGODBInterpreterCurrent; }

GODBInterpreter* GODBInterpreter::SetCurrent(GODBInterpreter* interpreter) {
    GODBInterpreter* previous = gGODBInterpreterCurrent;
    gGODBInterpreterCurrent = interpreter;
    return previous;
}
