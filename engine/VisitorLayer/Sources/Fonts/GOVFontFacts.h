#pragma once
// What the font selections and checks judge of a font resource, one rule
// each, read from the font dictionaries so that every visitor answers alike.
#include <cstdint>

#include <string>
#include <vector>

#include "GString.h"

class GAArray;
class GADict;
class GOFontResource;
class GOVisitorBase;
class GOTextBase;

namespace GOVFontFacts {

// Font type codes of the font selections and checks.
enum TypeCode : int32_t {
    kCodeType1 = 1,
    kCodeType3 = 2,
    kCodeComposite = 3,
    kCodeMultipleMaster = 4,
    kCodeTrueType = 5,
    kCodeCompositeType1 = 6,
    kCodeCompositeTrueType = 7,
};

// The font a text object shows; null for a null text.
GOFontResource* FontOf(GOTextBase* text);
// Text that paints nothing (rendering mode 3): a text object neither
// filled nor stroked. Text that clips is a clip object and counts as
// painted, since its glyphs shape what is drawn under the clip.
bool PaintsNothing(GOTextBase* text);

// The font descriptor (the descendant's for a composite font).
bool GetDescriptor(GOFontResource* font, GADict& out);
// A program in FontFile, FontFile2 or FontFile3 of the descriptor (the
// descendant's for a composite font); a Type 3 font always counts.
bool IsEmbedded(GOFontResource* font);
// A FontFile3 of Subtype OpenType.
bool IsOpenTypeEmbedded(GOFontResource* font);
// A subset tag ("ABCDEF+") in BaseFont.
bool IsSubset(GOFontResource* font);
// The same test of a font or CIDFont dictionary.
bool HasSubsetTag(const GADict& dict);
// One of the 14 standard names once the tag is stripped (never Type 3).
bool IsStandard14(GOFontResource* font);
// The code of the font's own type, 1 to 5.
int32_t GetTypeCode(GOFontResource* font);
// Whether the font is of the type of a code 1 to 7; a composite font is of
// code 3 and, by its descendant, of 6 (CIDFontType0) or 7 (CIDFontType2).
bool IsOfType(GOFontResource* font, int32_t code);
// A simple, non-symbolic Type 1 or TrueType font whose descriptor gives the
// metrics a viewer needs to stand in for it (FontBBox, ItalicAngle, Ascent,
// Descent, CapHeight, StemV), encoded in WinAnsi, MacRoman or Standard, or
// by Differences over them that name standard Latin glyphs only.
bool CanBeEmulated(GOFontResource* font);
// The glyph names of a Differences array, in order (the codes left out).
std::vector<std::string> DifferenceNames(const GAArray& differences);
// A string entry of a dictionary as its bytes; empty when absent or of
// another type.
std::string TextOf(const GADict& dict, const char* key);
// The name for messages: the name without its subset tag.
GString ReportName(GOFontResource* font);

// A setting of a font visitor as its named parameter: a boolean (0 or 1)
// or an integer; `replace` replaces the one published before.
void PublishSetting(GOVisitorBase& visitor, const char* name, int32_t value, bool isBoolean, bool replace);
// The named parameter back into the setting, when it holds a value of the
// setting's type.
void ApplySetting(GOVisitorBase& visitor, const char* name, int32_t& value, bool isBoolean);

// The action name of a font visitor by its identity, so that a class with
// several identities is named after the one it has now; false, leaving
// `out` alone, for an identity without a name here.
bool GetActionName(int32_t identity, GString& out);

}  // namespace GOVFontFacts
