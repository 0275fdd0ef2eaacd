#pragma once
// The screens and text sizes as Win32 answers them: resolution, monitor
// rectangles and work areas, the document area, keeping a rectangle on
// the desktop, and the size of a text in a control's font.
#include <windows.h>

#include "KvelUIGeometry.h"
#include "KvelUIScreenRules.h"
#include "Uni16String.h"

namespace KvelUI {

double GetScreenResolutionX();
double GetScreenResolutionY();

// Monitor rectangles, zero when nothing is found.
KvelUIRect GetDesktopRect();
KvelUIRect GetMonitorRect(int32_t n);
KvelUIRect GetMainMonitorRect();
KvelUIRect GetFrontMonitorRect();

// Screen selectors: -2 the whole desktop, -1 the main screen, -3 the
// screen of the front window (or of the cursor), n >= 0 the n-th monitor.
enum : int32_t { kScreenFront = -3, kScreenDesktop = -2, kScreenMain = -1 };
KvelUIRect GetScreenRect(int32_t screen);
KvelUIRect GetScreenWorkArea(int32_t screen);
// The MDI client's window rectangle, else the main screen's work area.
KvelUIRect GetDocumentArea();
void KeepRectOnScreen(KvelUIRect& rect);
// The work area of the monitor nearest the rectangle, the rectangle
// moved and cut to fit in it.
KvelUIRect ClipToScreen(const KvelUIRect& rect);

// The metrics of the window's font (the system font when it has none).
TEXTMETRICW GetWindowTextMetrics(HWND window);
// The rectangle (0, 0, height, width) the text needs in the window's font,
// wrapped at the width; width 0 measures one line.
KvelUIRect MeasureTextInWindow(const KvelSys::Core::uni16string& text, HWND window, int32_t width);

// The text as it fits 1.35 × width on the context's font: unchanged when
// it does, a path compacted, else cut in the middle with "...".
KvelSys::Core::uni16string ShortenTextForWidth(const KvelSys::Core::uni16string& text, HDC context, int32_t width);

}  // namespace KvelUI
