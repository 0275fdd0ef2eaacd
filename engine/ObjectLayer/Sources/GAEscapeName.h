#pragma once
// The text of a name in PDF syntax (without the slash), and back.
class GBuffer;

// Delimiters, "#" and white space become "#" and two upper-case hexadecimal
// digits, any other byte outside "!" to "~" becomes "#" and two lower-case
// digits. Empties `out` first.
void EscapeName(const GBuffer& bytes, GBuffer& out);

// Appends the bytes of the name text to `out`: "#" and two hexadecimal
// digits (either case) give that byte. Every other "#" is kept literally, so
// text written by careless producers ("#", "##", "#4", "#GG") reads back as
// it stands; a "#" that follows a kept "#" or a single digit starts again.
void UnescapeName(const GBuffer& text, GBuffer& out);
