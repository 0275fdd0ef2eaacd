#pragma once
// The Win32 parts of the dialog controls, by imp factory operation.
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

// Null for an operation that is not a dialog control's.
KvelUIPaneImp* MakeWin32ControlImp(const char* operation, KvelUIPane* pane);

}  // namespace KvelUI
