#pragma once
// The text of a name in PDF syntax (without the slash), and back.
#include <cstdint>

class GBuffer;

// The most bytes the escaped text of `length` bytes takes.
constexpr int64_t EscapedNameCapacity(int64_t length) { return 3 * length; }

// Writes the escaped text of the `length` bytes to `out`, which has room for
// EscapedNameCapacity(length) bytes; returns the bytes written.
int64_t EscapeNameInto(const uint8_t* bytes, int32_t length, char* out);

// Delimiters, "#" and white space become "#" and two upper-case hexadecimal
// digits, any other byte outside "!" to "~" becomes "#" and two lower-case
// digits. Empties `out` first.
void EscapeName(const GBuffer& bytes, GBuffer& out);

// Appends the bytes of the name text to `out`: "#" and two hexadecimal
// digits (either case) give that byte. Every other "#" is kept literally, so
// text written by careless producers ("#", "##", "#4", "#GG") reads back as
// it stands; a "#" that follows a kept "#" or a single digit starts again.
void UnescapeName(const GBuffer& text, GBuffer& out);
