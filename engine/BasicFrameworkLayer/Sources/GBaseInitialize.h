#pragma once
// The framework's counted start-up and shut-down. Every engine library that
// builds on the framework calls GBaseInitialize from its own start-up and
// GBaseTerminate from its own shut-down; only the first start-up and the
// last shut-down do work. Between them the framework's process-wide objects
// exist: the encodings, the progress center, the trace settings, the string
// tables with the built-in English texts, the file types, the idle-time
// manager and the inter-process manager.
//
// Both may be called from any thread: the counter and both sequences run
// under one lock, so a caller waits until a sequence running elsewhere is
// complete.
#include <cstdint>

// Counts the call; the first one builds the framework. False only when the
// platform cannot run the engine (the framework stays down and the call is
// not counted). A step that fails removes what the earlier steps built and
// passes its exception on, leaving the framework down and the count at 0.
bool GBaseInitialize();

// Counts the call down; the last one removes the framework. A call without
// a matching start-up changes nothing but the allocator: every call ends by
// giving the pooled allocator's cached memory back.
void GBaseTerminate();

// How many start-ups are outstanding.
int32_t GBaseInitializeCount();

// Send the framework's empty-message signals 100 (the host is idle), 101
// (the periodic tick) and 105 (a measurement-unit preference was changed),
// making each signal when nobody has asked for it yet.
void GBroadcastIdle();
void GBroadcastSignal101();
void GBroadcastSignal105();
