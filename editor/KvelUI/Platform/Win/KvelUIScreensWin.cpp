/*
 * Answers questions about monitors and text sizes through Win32. The monitor lookups share one
 * enumeration callback, steered by a Search record that says whether to unite, probe or count
 * down. GetDesktopRect also refreshes the shared monitor count, and the screen selectors take a
 * shortcut through the system metrics when that count is 1. The text functions borrow a device
 * context, select the window's font, measure, and put the old font back before releasing the
 * context.
 */
#include "KvelUIScreensWin.h"

#include <shlwapi.h>

#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDrawing.h"
#include "KvelUIWin32Support.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

namespace {

using KvelSys::Core::uni16string;

// The monitor searches' shared values (UI thread only).
int32_t gMonitorCount = 0;

// One request and its answer. Uniting takes precedence over the probe, and the probe over the
// countdown. The count is the number of monitors visited, so it is complete only for a search that
// does not stop early.
struct Search {
    int32_t countdown = -1;       // the n-th monitor
    const RECT* probe = nullptr;  // the first monitor meeting it
    bool unite = false;
    int32_t count = 0;
    RECT found = {0, 0, 0, 0};
    bool hit = false;
};

BOOL CALLBACK VisitMonitor(HMONITOR, HDC, LPRECT area, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    ++search->count;
    if (search->unite) {
        RECT joined;
        UnionRect(&joined, &search->found, area);
        // UnionRect ignores an empty rectangle, so the zero start value adds nothing. Monitors
        // spanning 0 to 1920 and 1920 to 3840 join to 0 to 3840.
        search->found = joined;
        search->hit = true;
        return TRUE;
    }
    if (search->probe) {
        RECT meet;
        // Only a real overlap counts; a probe that merely touches the monitor's edge does not meet
        // it. Returning FALSE ends the enumeration at the first match.
        if (IntersectRect(&meet, search->probe, area)) {
            search->found = *area;
            search->hit = true;
            return FALSE;
        }
        return TRUE;
    }
    // For n = 1 the first visit lowers the countdown to 0 and the second one matches. A countdown
    // that starts at -1 never matches.
    if (search->countdown-- == 0) {
        search->found = *area;
        search->hit = true;
        return FALSE;
    }
    return TRUE;
}

// The callback writes into this local copy, which is complete on return because the enumeration
// runs synchronously.
Search Run(Search search) {
    EnumDisplayMonitors(nullptr, nullptr, &VisitMonitor, reinterpret_cast<LPARAM>(&search));
    return search;
}

KvelUIRect Found(const Search& search) { return search.hit ? FromRECT(search.found) : KvelUIRect(); }

void CountMonitors() {
    // The count is taken once and then reused. If no monitor was found it stays 0, and the next
    // call tries again.
    if (gMonitorCount == 0) GetDesktopRect();
}

KvelUIRect WholeScreen() { return MakeRect(0, 0, GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CXSCREEN)); }

KvelUIRect FirstMonitorMeeting(const RECT& probe) {
    Search search;
    search.probe = &probe;
    return Found(Run(search));
}

// The native window of the front-most listed visible window.
HWND FrontWindowHandle() {
    for (int32_t index = CountWindows() - 1; index >= 0; --index) {
        KvelUIWindow* window = GetWindowAt(index);
        KvelUIWindowImp* imp = window ? window->GetImp() : nullptr;
        const HWND handle = imp ? static_cast<HWND>(imp->GetNativeHandle()) : nullptr;
        if (handle && IsWindowVisible(handle)) return handle;
    }
    return nullptr;
}

double Resolution(int which) {
    HDC screen = GetDC(nullptr);
    // The result is 0 when there is no screen context, so a caller that divides by it has to
    // check.
    const int dots = screen ? GetDeviceCaps(screen, which) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dots;
}

HFONT WindowFont(HWND window) {
    // A window answers WM_GETFONT with null when it uses the system font. The stock font stands in
    // for it and needs no deletion.
    HFONT font = window ? reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)) : nullptr;
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

}  // namespace

double GetScreenResolutionX() { return Resolution(LOGPIXELSX); }
double GetScreenResolutionY() { return Resolution(LOGPIXELSY); }

KvelUIRect GetDesktopRect() {
    Search search;
    search.unite = true;
    search = Run(search);
    // This count decides which branch the screen functions take, so calling this function also
    // updates them after monitors were added or removed.
    gMonitorCount = search.count;
    return Found(search);
}

KvelUIRect GetMonitorRect(int32_t n) {
    // A negative number would never match, so it is turned away without an enumeration. A number
    // past the last monitor also gives the zero rectangle.
    if (n < 0) return KvelUIRect();
    Search search;
    search.countdown = n;
    return Found(Run(search));
}

// The primary monitor has its top left corner at the origin, so a probe of one pixel there finds
// it in whatever order the monitors are visited.
KvelUIRect GetMainMonitorRect() { return FirstMonitorMeeting(RECT{0, 0, 1, 1}); }

KvelUIRect GetFrontMonitorRect() {
    RECT probe = {0, 0, 1, 1};
    const HWND front = FrontWindowHandle();
    if (!front || !GetWindowRect(front, &probe)) {
        POINT cursor = {0, 0};
        GetCursorPos(&cursor);
        // With no usable front window, the pixel under the cursor becomes the probe.
        probe = RECT{cursor.x, cursor.y, cursor.x + 1, cursor.y + 1};
    }
    const KvelUIRect found = FirstMonitorMeeting(probe);
    // A window lying wholly off the monitors meets none of them, and the first monitor is used.
    if (RectWidth(found) != 0 || RectHeight(found) != 0) return found;
    return GetMonitorRect(0);
}

KvelUIRect GetScreenRect(int32_t screen) {
    CountMonitors();
    // With a single monitor each selector gives the same rectangle, even a number past the first.
    if (gMonitorCount == 1) return WholeScreen();
    switch (screen) {
        case kScreenDesktop: return GetDesktopRect();
        case kScreenMain: return GetMonitorRect(0);
        case kScreenFront: return GetFrontMonitorRect();
        default: return GetMonitorRect(screen);
    }
}

KvelUIRect GetScreenWorkArea(int32_t screen) {
    CountMonitors();
    if (gMonitorCount == 1) {
        RECT work;
        // The work area leaves out the taskbar. If the system does not report it, the whole screen
        // is used.
        if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return FromRECT(work);
        return WholeScreen();
    }
    switch (screen) {
        case kScreenDesktop: return GetDesktopRect();
        case kScreenMain: return GetMainMonitorRect();
        case kScreenFront: return GetFrontMonitorRect();
        default: return GetMonitorRect(screen);
    }
}

KvelUIRect GetDocumentArea() {
    const HWND client = GetMDIClientHandle(KvelUIApplication::GetApplication());
    RECT area;
    if (client && GetWindowRect(client, &area)) return FromRECT(area);
    return GetScreenWorkArea(kScreenMain);
}

void KeepRectOnScreen(KvelUIRect& rect) {
    // The desktop must be asked first, since that call refreshes the count tested on the next
    // line.
    KvelUIRect desktop = GetDesktopRect();
    if (gMonitorCount == 1) desktop = WholeScreen();
    rect = KeepRectInside(rect, desktop);
}

KvelUIRect ClipToScreen(const KvelUIRect& rect) {
    const RECT r = ToRECT(rect);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return rect;
    const KvelUIRect work = FromRECT(info.rcWork);
    KvelUIRect cut = rect;
    // Size is cut before position, because a rectangle larger than the work area could not be
    // moved inside it. With a work area 1920 wide, one from 100 to 2100 is cut to end at 2020 and
    // then moved. Without monitor information the rectangle comes back unchanged.
    if (RectWidth(cut) > RectWidth(work)) cut.right = cut.left + RectWidth(work);
    if (RectHeight(cut) > RectHeight(work)) cut.bottom = cut.top + RectHeight(work);
    return KeepRectInside(cut, work);
}

TEXTMETRICW GetWindowTextMetrics(HWND window) {
    // The metrics stay all zero when no device context is available.
    TEXTMETRICW metrics = {};
    HDC context = GetDC(window);
    if (!context) return metrics;
    HGDIOBJ old = SelectObject(context, WindowFont(window));
    GetTextMetricsW(context, &metrics);
    SelectObject(context, old);
    ReleaseDC(window, context);
    return metrics;
}

KvelUIRect MeasureTextInWindow(const uni16string& text, HWND window, int32_t width) {
    // An empty text has no height but keeps the requested width.
    if (text.empty()) return MakeRect(0, 0, 0, width);
    HDC context = GetDC(window);
    if (!context) return MakeRect(0, 0, 0, width);
    HGDIOBJ old = SelectObject(context, WindowFont(window));
    KvelUIRect result = MakeRect(0, 0, 0, width);
    if (width == 0) {
        SIZE size = {0, 0};
        GetTextExtentPoint32W(context, text.c_str(), int(text.size()), &size);
        result = MakeRect(0, 0, size.cy, size.cx);
    } else {
        UINT format = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_NOFULLWIDTHCHARBREAK;
        const LONG_PTR style = window ? GetWindowLongPtrW(window, GWL_STYLE) : 0;
        if ((style & SS_TYPEMASK) == SS_CENTER) format |= DT_CENTER;
        else if ((style & SS_TYPEMASK) == SS_RIGHT) format |= DT_RIGHT;
        // DrawTextExW may write into the text it is given.
        std::vector<char16_t> buffer(text.begin(), text.end());
        buffer.push_back(0);
        // The height of 10 is only a start value: DT_CALCRECT draws nothing and replaces the
        // bottom with the height needed.
        RECT area = {0, 0, width, 10};
        DrawTextExW(context, buffer.data(), int(text.size()), &area, format, nullptr);
        if (area.right > width) {
            // One word wider than the room: let it break inside.
            area = RECT{0, 0, width, 10};
            // The first call changed the area, so it was reset before this second measurement.
            DrawTextExW(context, buffer.data(), int(text.size()), &area, format & ~UINT(DT_NOFULLWIDTHCHARBREAK),
                        nullptr);
        }
        // The width returned is the one asked for, even if the text is narrower; only the height
        // is measured.
        result = MakeRect(0, 0, area.bottom, width);
    }
    SelectObject(context, old);
    ReleaseDC(window, context);
    return result;
}

uni16string ShortenTextForWidth(const uni16string& text, HDC context, int32_t width) {
    auto measure = [context](const uni16string& part) {
        SIZE size = {0, 0};
        // Without a context each part measures 0 wide.
        if (context) GetTextExtentPoint32W(context, part.c_str(), int(part.size()), &size);
        return double(size.cx);
    };
    auto compact = [context](const uni16string& path, double room) {
        std::vector<char16_t> buffer(path.begin(), path.end());
        // PathCompactPathW expects a buffer of at least MAX_PATH characters, so the copy is
        // enlarged with zeros, which also terminate it: a path of 10 gets 274. When compaction
        // fails the path is returned as it was.
        buffer.resize(path.size() + MAX_PATH + 4, 0);
        if (!context || !PathCompactPathW(context, buffer.data(), UINT(room))) return path;
        return uni16string(buffer.data());
    };
    // The system's compaction works within MAX_PATH; longer texts are cut
    // in the middle.
    if (text.size() + 1 >= MAX_PATH) return TruncateMiddle(text, width, measure, nullptr);
    // A text of 258 characters plus its terminator still fits under the limit of 260 and may be
    // compacted; one of 259 takes the branch above.
    return TruncateMiddle(text, width, measure, compact);
}

}  // namespace KvelUI
