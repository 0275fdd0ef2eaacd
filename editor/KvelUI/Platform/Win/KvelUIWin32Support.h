#pragma once
// What every Win32 part of the UI shares: window classes registered once,
// and the report of an exception that a window procedure must not let out.
#include <windows.h>

namespace KvelUI {

bool RegisterWindowClassOnce(const char16_t* name, WNDPROC procedure, HINSTANCE instance, HBRUSH background);

// Call from a catch block: what leaves a window procedure ends the process
// under Wine, so it is reported and the message gets its default answer.
void ReportWin32Failure(const char* where);

}  // namespace KvelUI
