/*
 * Measures the message with a first vsnprintf pass, formats it into a buffer of that size with a
 * second, and passes it to the hook.
 */
#include "DebugPrintf.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace KvelSys {

namespace {
std::atomic<DebugPrintfHook> gHook{nullptr};
}

DebugPrintfHook SetDebugPrintfHook(DebugPrintfHook hook) { return gHook.exchange(hook); }

void DebugPrintf(const char* format, ...) {
    const DebugPrintfHook hook = gHook.load();
    if (hook == nullptr || format == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring pass uses up `arguments`, so the second needs its own copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string message;
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        message.assign(text.data(), static_cast<size_t>(length));
    }
    va_end(again);
    hook(message);
}

}  // namespace KvelSys
