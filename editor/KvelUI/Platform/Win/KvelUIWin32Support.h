#pragma once
// What every Win32 part of the UI shares: window classes registered once,
// the report of an exception that a window procedure must not let out,
// rectangles between the toolkit's form and Win32's, and the Unix file
// behind a DOS path.
#include <windows.h>

#include "FileSpec.h"
#include "KvelUIGeometry.h"

namespace KvelUI {

bool RegisterWindowClassOnce(const char16_t* name, WNDPROC procedure, HINSTANCE instance, HBRUSH background);

// Call from a catch block: what leaves a window procedure ends the process
// under Wine, so it is reported and the message gets its default answer.
void ReportWin32Failure(const char* where);

// The Unix file Wine maps a DOS path (Z:\...) to, its UTF-8 name read as
// such. False, with `file` unchanged, for a path with a zero in it, one Wine
// maps nowhere, or one whose folder is not there (Wine names a place below
// its device folder even for a drive it does not map).
bool UnixFileOfDosPath(const KvelSys::Core::uni16string& dosPath, KvelSys::FileSpec& file);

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
