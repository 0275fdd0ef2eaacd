// The Win32 user interface's drawing, beside plain GDI doing the same work
// in the same window: opaque and translucent fills of a 1000 × 1000 pane
// (one WM_PAINT each, through the pane's paint buffer), a picture turned
// into a bitmap per megapixel for each pixel format, and a menu bar of 500
// items with shortcuts (the accelerator table is rebuilt on every item
// refresh, which is quadratic while the bar is built: the figure to watch),
// one scroll step of a list view over 10^5 and 10^6 string rows, from
// the native bar's notification to the painted rows, and 10 MB of text
// through the clipboard: set and read back by us, and set by us and read by
// an X program.
//
// A Winelib program: it needs a Wine desktop. `scripts/bench-ui.sh` starts
// one on a virtual X server and prints the results.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIMimeData.h"
#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIMenu.h"
#include "KvelUIMenuImpWin.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneListView.h"
#include "KvelUIStringRenderers.h"
#include "KvelUIValueModels.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"

extern char** environ;

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIRGBColor;
using KvelUI::MakeRect;

constexpr int kSide = 1000;

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A pane that fills itself, opaque or at half opacity.
class FillPane : public KvelUI::KvelUIPaneCustom {
public:
    FillPane(KvelUI::KvelUIPane* parent, const KvelUI::KvelUIRect& frame) : KvelUIPaneCustom(parent, frame) {}
    void Draw(const KvelUI::KvelUIRect&) override {
        KvelUI::KvelUIDrawing drawing(this, 2);
        if (!drawing.BeginDrawing()) return;
        drawing.SetFillColor(KvelUIRGBColor::White());
        drawing.FillRect(MakeRect(0, 0, kSide, kSide));
        drawing.SetFillColor(KvelUIRGBColor::Black(), opacity);
        drawing.FillRect(MakeRect(0, 0, kSide, kSide));
        drawing.EndDrawing();
        ++paints;
    }
    double opacity = 1.0;
    int64_t paints = 0;
};

// One application, one window with the pane, for the whole run.
struct Scene {
    Scene() {
        KvelUI::InstallWin32UI();
        application = std::make_unique<KvelUI::KvelUIApplication>();
        application->Initialize();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("bnch"), nullptr);
        window->SetContentSize(kSide, kSide);
        window->Show();
        pane = new FillPane(window->GetContentPane(), MakeRect(0, 0, kSide, kSide));
        Pump();
    }
    ~Scene() {
        window.reset();
        application->Finalize();
    }
    HWND PaneHandle() const { return static_cast<HWND>(pane->GetImp()->GetNativeHandle()); }

    std::unique_ptr<KvelUI::KvelUIApplication> application;
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    FillPane* pane = nullptr;
};

Scene* gScene = nullptr;

void PaneFill(benchmark::State& state, double opacity) {
    FillPane& pane = *gScene->pane;
    pane.opacity = opacity;
    const HWND handle = gScene->PaneHandle();
    const int64_t before = pane.paints;
    for (auto _ : state) {
        InvalidateRect(handle, nullptr, FALSE);
        UpdateWindow(handle);
    }
    GdiFlush();
    if (pane.paints - before < static_cast<int64_t>(state.iterations())) state.SkipWithError("the pane did not paint");
    state.counters["megapixels/s"] =
        benchmark::Counter(static_cast<double>(kSide) * kSide * 2 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PaneFillOpaque(benchmark::State& state) { PaneFill(state, 1.0); }
void BM_PaneFillTranslucent(benchmark::State& state) { PaneFill(state, 0.5); }

// The peer: the same two fills straight into the pane's window through an
// off-screen buffer, the translucent one by AlphaBlend at constant alpha.
void GdiFill(benchmark::State& state, bool translucent) {
    const HWND handle = gScene->PaneHandle();
    HDC screen = GetDC(handle);
    HDC buffer = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, kSide, kSide);
    HGDIOBJ oldBits = SelectObject(buffer, bits);
    HDC black = CreateCompatibleDC(screen);
    HBITMAP blackBits = CreateCompatibleBitmap(screen, kSide, kSide);
    HGDIOBJ oldBlack = SelectObject(black, blackBits);
    const RECT all{0, 0, kSide, kSide};
    FillRect(black, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (auto _ : state) {
        FillRect(buffer, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (translucent) {
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 127, 0};
            AlphaBlend(buffer, 0, 0, kSide, kSide, black, 0, 0, kSide, kSide, blend);
        } else {
            FillRect(buffer, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
        BitBlt(screen, 0, 0, kSide, kSide, buffer, 0, 0, SRCCOPY);
    }
    GdiFlush();
    SelectObject(black, oldBlack);
    DeleteObject(blackBits);
    DeleteDC(black);
    SelectObject(buffer, oldBits);
    DeleteObject(bits);
    DeleteDC(buffer);
    ReleaseDC(handle, screen);
    state.counters["megapixels/s"] =
        benchmark::Counter(static_cast<double>(kSide) * kSide * 2 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GdiFillOpaque(benchmark::State& state) { GdiFill(state, false); }
void BM_GdiFillTranslucent(benchmark::State& state) { GdiFill(state, true); }

// A megapixel picture of the format, with an alpha that varies so that the
// per-pixel rules all run.
std::unique_ptr<KvelUI::KvelUIDrawingImage> Megapixel(int32_t format) {
    const uint32_t side = 1000;
    const uint32_t step = KvelUI::KvelUIDrawingImage::BytesPerPixel(format);
    std::vector<uint8_t> bytes(size_t(side) * side * step);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7 + i / step) % 251);
    auto picture = std::make_unique<KvelUI::KvelUIDrawingImage>();
    if (!picture->SetPixels(bytes.data(), bytes.size(), format, side, side)) return nullptr;
    return picture;
}

void BM_PictureToBitmap(benchmark::State& state) {
    const auto picture = Megapixel(static_cast<int32_t>(state.range(0)));
    if (!picture) {
        state.SkipWithError("the picture was refused");
        return;
    }
    HDC screen = GetDC(nullptr);
    for (auto _ : state) {
        HBITMAP bitmap = KvelUI::CreateBitmapFromImage(*picture, screen);
        if (!bitmap) {
            state.SkipWithError("no bitmap");
            break;
        }
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    state.counters["megapixels/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The peer: a DIB section of the same size and a plain copy of the bytes.
void BM_GdiDibCopy(benchmark::State& state) {
    std::vector<uint8_t> bytes(size_t(1000) * 1000 * 4, 0x80);
    for (auto _ : state) {
        void* bits = nullptr;
        HBITMAP bitmap = KvelUI::MakeDib(1000, 1000, &bits);
        if (!bitmap || !bits) {
            state.SkipWithError("no DIB section");
            break;
        }
        std::memcpy(bits, bytes.data(), bytes.size());
        GdiFlush();
        DeleteObject(bitmap);
    }
    state.counters["megapixels/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

constexpr int kMenuItems = 500;

// 500 items in 10 menus, each with a shortcut (letters and digits under
// Control, Control+Shift and Control+Alt), shown as the frame's menu bar.
void BM_MenuBarWithShortcuts(benchmark::State& state) {
    const char16_t keys[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const uint32_t modifiers[] = {1, 3, 5};
    for (auto _ : state) {
        auto* bar = new KvelUI::KvelUIMenuBar(2);
        for (int m = 0; m < 10; ++m) {
            KvelSys::Core::uni16string title = u"Menu ";
            title += static_cast<char16_t>(u'A' + m);
            auto* menu = new KvelUI::KvelUIMenu(title);
            for (int i = 0; i < kMenuItems / 10; ++i) {
                const int n = m * (kMenuItems / 10) + i;
                KvelSys::Core::uni16string text = u"Item ";
                for (const char c : std::to_string(n)) text += static_cast<char16_t>(c);
                auto* item = new KvelUI::KvelUIMenuItem(text, menu);
                item->SetCommand(FourCharCode("c000") + static_cast<uint32_t>(n));
                item->SetShortcut(keys[n % 36], modifiers[(n / 36) % 3]);
            }
            bar->AppendMenu(menu);
        }
        KvelUI::KvelUIMenuBar::SetCurrentMenuBar(bar);
        if (!KvelUI::GetMenuBarAccelerators()) state.SkipWithError("no accelerator table");
        delete bar;
    }
}

// The peer: the same menus and one accelerator table made once.
void BM_GdiMenuBarWithShortcuts(benchmark::State& state) {
    const char keys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const BYTE modifiers[] = {FCONTROL, FCONTROL | FSHIFT, FCONTROL | FALT};
    for (auto _ : state) {
        HMENU bar = CreateMenu();
        std::vector<ACCEL> table;
        for (int m = 0; m < 10; ++m) {
            HMENU menu = CreatePopupMenu();
            for (int i = 0; i < kMenuItems / 10; ++i) {
                const int n = m * (kMenuItems / 10) + i;
                const std::string text = "Item " + std::to_string(n) + "\tCtrl+" + keys[n % 36];
                AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(667 + n), text.c_str());
                table.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers[(n / 36) % 3]),
                                      static_cast<WORD>(keys[n % 36]), static_cast<WORD>(667 + n)});
            }
            const std::string title = std::string("Menu ") + static_cast<char>('A' + m);
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), title.c_str());
        }
        HACCEL accelerators = CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
        if (!accelerators) state.SkipWithError("no accelerator table");
        DestroyAcceleratorTable(accelerators);
        DestroyMenu(bar);
    }
}

// Rows of numbered strings made at once.
class BenchRows : public KvelUI::KvelUIListModel {
public:
    class Text : public KvelUI::KvelUIStringModel {
    public:
        explicit Text(KvelSys::Core::uni16string value) : fValue(std::move(value)) {}
        KvelSys::Core::uni16string GetValue() override { return fValue; }

    private:
        KvelSys::Core::uni16string fValue;
    };
    explicit BenchRows(uint32_t count) {
        fItems.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const std::string digits = std::to_string(i);
            fItems.push_back(std::make_unique<Text>(KvelSys::Core::uni16string(digits.begin(), digits.end())));
        }
    }
    uint32_t GetSize() override { return static_cast<uint32_t>(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<Text>> fItems;
};

// A line down through the native bar, and the list window painted; back to
// the top (untimed) near the end.
void BM_ListViewScrollStep(benchmark::State& state) {
    BenchRows rows(static_cast<uint32_t>(state.range(0)));
    KvelUI::KvelUIWindow window(0, FourCharCode("bnls"), nullptr);
    window.SetContentSize(400, 400);
    window.Show();
    auto* view = new KvelUI::KvelUIPaneListView(window.GetContentPane(), 0, nullptr);
    view->SetFrame(MakeRect(0, 0, 400, 400));
    view->SetRenderer(0, new KvelUI::KvelUIStringModelRenderer(2, 0));
    view->SetModel(&rows);
    Pump();
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    const HWND handle = static_cast<HWND>(bar->GetImp()->GetNativeHandle());
    const HWND content = static_cast<HWND>(window.GetContentPane()->GetImp()->GetNativeHandle());
    if (!handle || !bar->IsVisible()) {
        state.SkipWithError("the list view shows no bar");
        view->SetModel(nullptr);
        return;
    }
    const int32_t last = bar->GetValues().total - bar->GetValues().visible;
    for (auto _ : state) {
        if (view->GetListFrame()->GetFirstRow() >= last) {
            state.PauseTiming();
            bar->Step(4);
            Pump();
            state.ResumeTiming();
        }
        SendMessageW(GetParent(handle), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(handle));
        RedrawWindow(content, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    GdiFlush();
    view->SetModel(nullptr);
}

// 10 MB of text: 5 million UTF-16 units.
const KvelSys::Core::uni16string& ClipboardText() {
    static const KvelSys::Core::uni16string text = [] {
        KvelSys::Core::uni16string made(5000000, u'a');
        for (size_t at = 0; at < made.size(); ++at) made[at] = static_cast<char16_t>(u'a' + at % 26);
        return made;
    }();
    return text;
}

void SetClipboardText() {
    auto* map = new KvelUI::KvelUIMimeDataMap;
    map->Add(new KvelUI::KvelUIStringMimeData(ClipboardText()));
    KvelUI::KvelUIClipboard::Instance().SetData(map);
}

// Set, then read back as a new map (the clipboard changed) and decoded.
void BM_ClipboardTextRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        SetClipboardText();
        KvelUI::KvelUIMimeDataMap* map = KvelUI::KvelUIClipboard::Instance().GetData();
        KvelUI::KvelUIMimeData* item = map ? map->Get(KvelUI::kMimeTypeUnicodeText) : nullptr;
        KvelUI::KvelUIStringMimeData text;
        if (item) text.SetBytes(item->GetBytes());
        if (text.GetText() != ClipboardText()) {
            state.SkipWithError("the text did not come back");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * int64_t(ClipboardText().size()));
}

// Runs a shell command line of our own (no outside input) and waits.
int RunShell(const char* command) {
    const char* argv[] = {"/bin/sh", "-c", command, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Set by us, read by xclip as UTF-8 through the X server while this thread
// serves the selection.
void BM_ClipboardTextToX(benchmark::State& state) {
    char counted[] = "/tmp/ov-uibench-clip-XXXXXX";
    const int file = mkstemp(counted);
    if (file < 0) {
        state.SkipWithError("no scratch file");
        return;
    }
    close(file);
    const std::string command = "xclip -selection clipboard -t UTF8_STRING -o | wc -c > " + std::string(counted);
    struct Reader {
        const std::string* command;
        int status = -1;
        static DWORD WINAPI Run(LPVOID parameter) {
            auto* reader = static_cast<Reader*>(parameter);
            reader->status = RunShell(reader->command->c_str());
            return 0;
        }
    };
    for (auto _ : state) {
        SetClipboardText();
        Reader reader{&command};
        HANDLE thread = CreateThread(nullptr, 0, &Reader::Run, &reader, 0, nullptr);
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) Pump();
        CloseHandle(thread);
        long bytes = 0;
        if (FILE* in = std::fopen(counted, "r")) {
            if (std::fscanf(in, "%ld", &bytes) != 1) bytes = 0;
            std::fclose(in);
        }
        if (reader.status != 0 || bytes != static_cast<long>(ClipboardText().size())) {
            state.SkipWithError("xclip did not read the text");
            break;
        }
    }
    std::remove(counted);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * int64_t(ClipboardText().size()));
}

BENCHMARK(BM_PaneFillOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiFillOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaneFillTranslucent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiFillTranslucent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureToBitmap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiDibCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuBarWithShortcuts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiMenuBarWithShortcuts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewScrollStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClipboardTextRoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClipboardTextToX)->Unit(benchmark::kMillisecond);

// The file the results go to and the one that says the run has ended: the
// Wine desktop that starts the program does not hand its output back.
void WriteDone(int status) {
    const char* path = std::getenv("OV_UIBENCH_DONE");
    if (!path || !*path) return;
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%d\n", status);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    int status = 0;
    {
        Scene scene;
        gScene = &scene;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gScene = nullptr;
    }
    std::fflush(nullptr);
    WriteDone(status);
    return status;
}
