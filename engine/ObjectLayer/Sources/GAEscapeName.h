#pragma once
// The text of a name in PDF syntax (without the slash): delimiters, "#" and
// white space become "#" and two upper-case hexadecimal digits, any other
// byte outside "!" to "~" becomes "#" and two lower-case digits.
class GBuffer;

// Empties `out` first.
void EscapeName(const GBuffer& bytes, GBuffer& out);
