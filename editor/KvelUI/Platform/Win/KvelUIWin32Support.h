#pragma once
// What every Win32 part of the UI shares: window classes registered once,
// the report of an exception that a window procedure must not let out, and
// rectangles between the toolkit's form and Win32's.
#include <windows.h>

#include "KvelUIGeometry.h"

namespace KvelUI {

bool RegisterWindowClassOnce(const char16_t* name, WNDPROC procedure, HINSTANCE instance, HBRUSH background);

// Call from a catch block: what leaves a window procedure ends the process
// under Wine, so it is reported and the message gets its default answer.
void ReportWin32Failure(const char* where);

inline KvelUIRect FromRECT(const RECT& rect) { return MakeRect(rect.top, rect.left, rect.bottom, rect.right); }

inline RECT ToRECT(const KvelUIRect& rect) {
    RECT result;
    result.left = rect.left;
    result.top = rect.top;
    result.right = rect.right;
    result.bottom = rect.bottom;
    return result;
}

}  // namespace KvelUI
