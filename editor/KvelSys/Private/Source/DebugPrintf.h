#pragma once
// Developer messages of the file readers: formatted like printf and handed
// to the installed hook; nothing happens when none is installed.
#include <string>

namespace KvelSys {

using DebugPrintfHook = void (*)(const std::string& message);

// Installs `hook` (null removes it); answers the one it replaces.
DebugPrintfHook SetDebugPrintfHook(DebugPrintfHook hook);

void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KvelSys
