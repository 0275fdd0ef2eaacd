#pragma once
// The diagnostic report of the geometry modules: a formatted text handed to
// one installed handler with its user data; nothing when none is installed.
namespace KvelSys {

using DiagnosticHandler = void (*)(void* userData, const char* text);

// Replaces the handler and its user data; a null handler switches reporting off.
void SetDiagnosticHandler(DiagnosticHandler handler, void* userData);
// Formats into 512 characters (a longer text is cut, its terminator kept)
// and hands the text to the handler.
void ReportDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KvelSys
