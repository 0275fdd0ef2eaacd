/*
 * Defines the virtual destructor through which records of derived types are deleted.
 */
#include "GAUndoInfo.h"

GAUndoInfo::~GAUndoInfo() {}
