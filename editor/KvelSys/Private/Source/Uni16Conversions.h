#pragma once
// Whole-string forms of the 16-bit conversions: the system code page for
// 8-bit texts of the framework, and UTF-8 for the file system's paths.
#include <string>

#include "Uni16String.h"

// The system code page (Windows-1252); units it lacks become "?".
std::string Uni16ToAnsi(const KvelSys::Core::uni16string& text);
// From the system code page; empty when the conversion fails.
KvelSys::Core::uni16string AnsiStringToUni16(const std::string& text);
// The text in precomposed characters (Unicode normalisation form C); the
// text unchanged when it cannot be normalised.
KvelSys::Core::uni16string PrecomposeUni16String(const KvelSys::Core::uni16string& text);
// A copy passed through Uni16Compose.
KvelSys::Core::uni16string ComposeUni16String(const KvelSys::Core::uni16string& text);

namespace KvelSys {
namespace Core {

// UTF-8 as Uni16ToUtf8 writes it.
std::string Uni16ToUtf8String(const uni16string& text);
// From UTF-8 as Utf8ToUni16Buffer reads it; false, and `out` empty, for
// bytes it does not take.
bool Utf8ToUni16String(const std::string& text, uni16string& out);

}  // namespace Core
}  // namespace KvelSys
