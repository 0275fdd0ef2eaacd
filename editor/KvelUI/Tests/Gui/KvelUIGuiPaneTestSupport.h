#pragma once
// What the pane GUI tests share: the Win32 UI with an application, the
// message pump, and the pixels a window shows read back through a DIB.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIApplicationImpWin.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIEvent.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "OvGuiTest.h"

namespace kveluiguitest {

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        KvelUI::InstallWin32UI();
        application = std::make_unique<KvelUI::KvelUIApplication>();
        application->Initialize();
    }
    void TearDown() override {
        application->Finalize();
        application.reset();
    }
    std::unique_ptr<KvelUI::KvelUIApplication> application;
};

inline void PumpFor(int rounds);

// A palette window shown over an application whose command chain is linked
// as the application's run links it, with panes placed in its content.
class PaletteWindowTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        application->AppendToChain(&application->GetFirstSubChainCommander());
        application->AppendToChain(&application->GetWindowSubChainCommander());
    }
    void OpenPalette(uint32_t code, int32_t width, int32_t height) {
        window = std::make_unique<KvelUI::KvelUIWindow>(KvelUI::kWindowClassPalette | 4, code, nullptr);
        window->MoveTo({100, 100});
        window->SetContentSize(width, height);
        window->Show();
        root = window->GetContentPane();
        SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
    }
    void TearDown() override {
        window.reset();
        PumpFor(30);
        ApplicationTest::TearDown();
    }
    template <class Pane>
    Pane* Place(Pane* pane, int32_t top, int32_t left, int32_t bottom, int32_t right) {
        pane->SetFrame(KvelUI::MakeRect(top, left, bottom, right));
        pane->Show();
        return pane;
    }

    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPane* root = nullptr;
};

inline void PumpFor(int rounds) {
    MSG message;
    for (int round = 0; round < rounds; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(2);
    }
}

// Pumps until `done` answers true or about two seconds have passed: input
// sent through the X server arrives after a delay that grows with the
// machine's load, so a check of what it caused waits for it.
template <class Done>
bool PumpUntil(Done done, int rounds = 1000) {
    for (int round = 0; round < rounds; ++round) {
        if (done()) return true;
        PumpFor(1);
    }
    return done();
}

// Runs a shell script (an xdotool gesture) on a helper thread while this
// thread pumps, until `done` holds; the script is waited for in any case.
template <class Done>
bool RunGestureUntil(const std::string& script, Done done, int rounds = 3000) {
    struct Gesture {
        std::string script;
        static DWORD WINAPI Run(LPVOID parameter) {
            return DWORD(ovguitest::RunProgram({"/bin/sh", "-c", static_cast<Gesture*>(parameter)->script}));
        }
    } gesture{script};
    HANDLE thread = CreateThread(nullptr, 0, &Gesture::Run, &gesture, 0, nullptr);
    const bool ended = PumpUntil(done, rounds);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    PumpFor(20);
    return ended;
}

// Rows of 0x00RRGGBB.
struct Shown {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    int Red(int x, int y) const { return int(At(x, y) >> 16 & 0xff); }
};

inline Shown ReadBack(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    Shown shown;
    shown.width = client.right;
    shown.height = client.bottom;
    void* bits = nullptr;
    HBITMAP bitmap = KvelUI::MakeDib(shown.width, shown.height, &bits);
    if (!bitmap) return shown;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shown.width, shown.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    shown.pixels.assign(p, p + size_t(shown.width) * shown.height);
    for (uint32_t& pixel : shown.pixels) pixel &= 0xffffff;
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    DeleteObject(bitmap);
    return shown;
}

// One pointer event at a screen point, through the X server; the event
// carries the place itself, since a cursor move alone may reach the server
// after it.
inline void SendPointerAt(int x, int y, DWORD flags) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, width - 1);
    input.mi.dy = MulDiv(y, 65535, height - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof(INPUT));
}

// A left press and release at a screen point, with time for the input to
// come back through the X server.
inline void ClickAtScreenPoint(int x, int y) {
    SetCursorPos(x, y);
    PumpFor(10);
    SendPointerAt(x, y, MOUSEEVENTF_LEFTDOWN);
    SendPointerAt(x, y, MOUSEEVENTF_LEFTUP);
    PumpFor(30);
    Sleep(30);
    PumpFor(30);
}

// Keys pressed in order and released in reverse order, through the X
// server; the caller waits for them to arrive.
inline void SendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();) {
        --key;
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A container on its children's command chain that notes the key codes
// reaching it.
class KeySpy : public KvelUI::KvelUIPaneContaining {
public:
    using KvelUIPaneContaining::KvelUIPaneContaining;
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        if (event.GetCode() == KvelSys::Core::FourCharCode("keyd"))
            if (auto* key = dynamic_cast<KvelUI::KvelUIKeyboardEvent*>(&event)) keys.push_back(key->GetKeyCode());
        KvelUIPaneContaining::HandleEvent(event);
    }
    std::vector<uint32_t> keys;
};

}  // namespace kveluiguitest
