#pragma once
// Subsets of font programs in the forms PDF font-file streams hold them,
// made by HarfBuzz's subsetter. The glyphs kept keep their numbers (the
// others are left empty), so the codes, CIDs and glyph names that selected
// them select them still; glyph 0 and the glyphs the kept ones are built
// from are kept too. A TrueType program keeps the cmap entries of its kept
// glyphs; a bare CFF program keeps its charset and encoding. Type 1
// programs cannot be subset.
#include <cstdint>
#include <set>
#include <string>

#include "GFFontFile.h"

// The subset of `file` keeping `glyphs`; false (out untouched) when the
// program is of a form that cannot be subset or the subsetter fails.
bool GFSubsetFontFile(const GFFontFile& file, const std::set<uint32_t>& glyphs, GFFontFile& out);

// Whether programs of the file's form can be subset.
bool GFCanSubset(const GFFontFile& file);

// The six uppercase letters that tag the name of a subset, taken from the
// font's name and the glyphs kept, so that one subset is always tagged
// alike and two subsets of a name rarely are.
std::string GFSubsetTag(const std::string& name, const std::set<uint32_t>& glyphs);
