/*
 * Blocks the caller in a nested GetMessageW loop controlled by one flag. RunModal raises the flag,
 * and a handler it dispatches calls StopModal to clear it.
 */
#include "KvelUIApplicationModalLoopImpWin.h"

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"

namespace KvelUI {

namespace {

// An empty message wakes the loop that waits in GetMessageW.
void WakeMainLoop() {
    if (HWND frame = GetFrameWindowHandle(KvelUIApplication::GetApplication())) {
        PostMessageA(frame, WM_NULL, 0, 0);
    } else {
        PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

}  // namespace

int32_t KvelUIApplicationModalLoopImpWin::RunModal(KvelUIWindow* window) {
    fRunning = true;
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            fRunning = false;
            return -1;
        }
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // The flag is read only after a dispatch, so StopModal also posts an empty message to give
        // GetMessageW something to return. A StopModal made before RunModal has no effect, because
        // RunModal sets the flag again.
        if (!fRunning) break;
    }
    fRunning = false;
    WakeMainLoop();
    return 0;
}

void KvelUIApplicationModalLoopImpWin::StopModal(KvelUIWindow* window) {
    fRunning = false;
    WakeMainLoop();
}

KvelUIApplicationModalLoopImp* MakeModalLoopImpWin() { return new KvelUIApplicationModalLoopImpWin; }

}  // namespace KvelUI
