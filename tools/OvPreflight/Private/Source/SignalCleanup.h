#pragma once
// What a run leaves behind when SIGINT, SIGTERM or SIGHUP stops it: the
// signals are taken by a thread of their own, which removes the files the
// run registered (its unfinished outputs) and the folders it registered
// (the engine's temporary folder) and ends the process with 128 + the
// signal's number. Files are registered in the same step that makes them,
// so none is made that a stop would miss.
#include <string>

namespace SignalCleanup {

// Blocks the three signals in the calling thread, and so in every thread it
// starts later, and starts the thread that waits for them. Once, before
// the process starts other threads.
void Install();
// A new empty file (mkstemp's `pattern`, ending in "XXXXXX"), registered;
// its path, or empty with errno set.
std::string MakeFile(const std::string& pattern);
// Registers a path that exists already (a hard link the run made).
void AddFile(const std::string& path);
// The file's registration ends (it was removed, or it is kept).
void Forget(const std::string& path);
// A folder removed with all it holds on a stop; empty: none.
void SetFolder(const std::string& path);
// Removes the folder with all it holds (links are removed, not followed).
void RemoveTree(const std::string& path);

}  // namespace SignalCleanup
