#pragma once
// Subsets of font programs in the forms PDF font-file streams hold them,
// made by HarfBuzz's subsetter. The glyphs kept keep their numbers (the
// others are left empty), so the codes, CIDs and glyph names that selected
// them select them still; glyph 0 and the glyphs the kept ones are built
// from are kept too. A TrueType program keeps the cmap entries of its kept
// glyphs; a bare CFF program keeps its charset and encoding. A CID-keyed
// CFF program is subset by CID, the numbers the engine reads its glyphs by:
// the CIDs kept stay in its charset and select the glyphs they did, which
// close up in the charset's order. Type 1 programs cannot be subset.
#include <cstdint>
#include <set>
#include <string>

#include "GFFontFile.h"

class GFEncodingComposite;
class GFFont;

// The subset of `file` keeping `glyphs` (CIDs for a CID-keyed CFF program);
// false (out untouched) when the program is of a form that cannot be subset
// or the subsetter fails.
bool GFSubsetFontFile(const GFFontFile& file, const std::set<uint32_t>& glyphs, GFFontFile& out);

// The subset of an OpenType file of CFF outlines that are not CID-keyed,
// keeping `glyphs` at their numbers, as an OpenType file; false (out
// untouched) when the subsetter cannot take it.
bool GFSubsetOpenType(const GBuffer& sfnt, const std::set<uint32_t>& glyphs, GBuffer& out);

// Whether programs of the file's form can be subset.
bool GFCanSubset(const GFFontFile& file);

// The places in a CID-keyed CFF program's charset of the CIDs given that it
// has, and its number of places; false for a program not CID-keyed.
bool GFSubsetCIDGlyphs(const GFFont& program, const std::set<uint32_t>& cids, std::set<uint32_t>& glyphs,
                       uint32_t& glyphCount);

// The bytes of a CIDSet that names CID 0 and every CID whose glyph the
// encoding's program draws (has an outline for), the first CID in the high
// bit of the first byte: what a subset's CIDSet lists.
GBuffer GFCIDSetOf(const GFEncodingComposite& encoding);

// The six uppercase letters that tag the name of a subset, taken from the
// font's name and the glyphs kept, so that one subset is always tagged
// alike and two subsets of a name rarely are.
std::string GFSubsetTag(const std::string& name, const std::set<uint32_t>& glyphs);
