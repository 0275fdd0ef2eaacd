#include "KvelUIWin32Support.h"

#include <cstring>
#include <exception>
#include <iostream>

namespace KvelUI {

void ReportWin32Failure(const char* where) {
    try {
        throw;
    } catch (const std::exception& error) {
        std::clog << "KvelUI: " << where << " failed: " << error.what() << std::endl;
    } catch (...) {
        std::clog << "KvelUI: " << where << " failed" << std::endl;
    }
}

bool RegisterWindowClassOnce(const char16_t* name, WNDPROC procedure, HINSTANCE instance, HBRUSH background) {
    WNDCLASSEXW windowClass;
    if (GetClassInfoExW(instance, reinterpret_cast<LPCWSTR>(name), &windowClass)) return true;
    std::memset(&windowClass, 0, sizeof(windowClass));
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(name);
    return RegisterClassExW(&windowClass) != 0;
}

}  // namespace KvelUI
