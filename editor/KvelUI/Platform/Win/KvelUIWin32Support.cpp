/*
 * Small helpers that the Win32 windows lean on. Exceptions are turned into a line on the log,
 * window classes are registered on first use, and a DOS path is turned into a file by way of
 * Wine's own mapping.
 */
#include "KvelUIWin32Support.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "Uni16Conversions.h"

namespace KvelUI {

void ReportWin32Failure(const char* where) {
    try {
        // Rethrows the exception being handled to learn its type. With none in flight, this
        // statement ends the process.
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

bool UnixFileOfDosPath(const KvelSys::Core::uni16string& dosPath, KvelSys::FileSpec& file) {
    // The path goes on as a zero-ended string, so an inner zero would cut it short and name
    // another file.
    if (dosPath.empty() || dosPath.find(char16_t(0)) != KvelSys::Core::uni16string::npos) return false;
    char* mapped = wine_get_unix_file_name(reinterpret_cast<LPCWSTR>(dosPath.c_str()));
    if (!mapped) return false;
    const std::string path(mapped);
    // Wine allocates the name on the process heap, so it is copied before being freed here.
    HeapFree(GetProcessHeap(), 0, mapped);
    if (path.empty() || path[0] != '/') return false;
    KvelSys::Core::uni16string unixPath;
    KvelSys::Core::Utf8ToUni16String(path, unixPath);
    KvelSys::FileSpec candidate(unixPath);
    if (!candidate.IsSet()) return false;
    file = candidate;
    return true;
}

}  // namespace KvelUI
