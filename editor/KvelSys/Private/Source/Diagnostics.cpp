/*
 * Keeps one handler and its user data in plain globals without a lock, and formats each report
 * into a stack buffer that is gone once ReportDiagnostic returns.
 */
#include "Diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace KvelSys {

namespace {

DiagnosticHandler gHandler = nullptr;
void* gUserData = nullptr;

}  // namespace

void SetDiagnosticHandler(DiagnosticHandler handler, void* userData) {
    gHandler = handler;
    gUserData = handler != nullptr ? userData : nullptr;
}

void ReportDiagnostic(const char* format, ...) {
    if (gHandler == nullptr) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    gHandler(gUserData, text);
}

}  // namespace KvelSys
