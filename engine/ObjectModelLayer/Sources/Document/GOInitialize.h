#pragma once
// The document model's counted start-up and shut-down. Every tool that uses
// the model calls GOInitialize before it opens documents and GOTerminate
// when it is done; only the first start and the last stop do work. Between
// them the model's texts are registered and its process-wide objects exist:
// the walk context, the object factory, the scratch document (for objects
// that belong to no open document) and the implementation factory.
//
// The program registers the file layer (RegisterFileLayer) before its first
// start, as for any use of the object layer.
//
// Starts and stops come from the program's start-up and shut-down paths on
// one thread; the count has no lock.
#include <cstdint>

#include "GStringTable.h"

// Starts the framework and the object layer (each counted by its own layer),
// then counts the call; the first one builds the model. False when a lower
// layer or the font layer does not start (nothing is counted then). A first
// start that fails removes what it made and stops the lower layers again
// before it returns false or passes its exception on: the count stays 0 and
// the next call starts afresh.
bool GOInitialize();
// Counts the call down; the last one removes what the first start made.
// Every call stops the object layer and the framework once. A call without a
// matching start changes nothing.
void GOTerminate();
// How many starts are outstanding.
int32_t GOInitializeCount();

// The model's texts, for "enUS" in WinAnsiEncoding: the failures, then the
// colour descriptions and the signature texts below. Called by the first
// start.
void GORegisterStringTables();
// Makes and installs the object factory and the scratch document. Called by
// the first start.
void GOCreateGlobalObjects();

// The colour descriptions and the signature texts (1130500 to 1130600).
extern const GStringTableItem kGOStartupStrings[];
extern const int32_t kGOStartupStringCount;
