#pragma once
// Font names: decoding a PDF "BaseFont" name into text, the standard 14
// names, alternative spellings, and the choice between a simple and a
// composite font for a program.
#include <cstdint>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GString.h"

class GFFont;

// UTF-8 when the bytes are well-formed UTF-8 with some non-ASCII character,
// else WinAnsiEncoding.
GString GFDecodeBaseFontName(const GBuffer& bytes);
// The 14 standard Type 1 font names, "Times-Roman" first.
const std::vector<std::string>& GFStandardFontNames();
bool GFIsStandardFontName(const std::string& name);
// Other spellings of a font name to try, in order (none are known yet).
std::vector<std::string> GFAlternativeFontNames(const std::string& name);
// Whether showing `text` with `font` needs a composite (Type 0) font.
bool GFIsCompositeFontNeeded(const GFFont& font, bool embedding, const GString& text, bool forced);
