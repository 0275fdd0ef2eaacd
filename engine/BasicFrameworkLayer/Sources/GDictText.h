#pragma once
// The engine's one-block key-value texts: settings that an action stores as
// one text parameter and entries of colour libraries.
//
//   #BEGINDICT
//   "key" "value"
//   #ENDDICT
//
// Lines end with CR LF; keys and values are quoted with backslash escapes.
// Numbers inside such texts are written and read in the C locale, so that a
// text written on one machine reads the same on any other.
#include <cstdint>

#include "GDict.h"
#include "GString.h"

class GText2BinStream;

using GDictTextEntries = GDict<GString, GString>;

// Replaces `out` by the entries of a one-block text; false, with `out`
// empty, when the text does not begin with "#BEGINDICT" or its block is cut
// off or malformed.
bool GDictTextRead(const GString& text, GDictTextEntries& out);
// The same for texts kept in stored files, which may be damaged: a block
// cut off by the end of the text, or broken off by a stray word, keeps the
// entries read before that point. False when the text does not begin with
// "#BEGINDICT" (`out` empty) or the block did not end properly.
bool GDictTextReadAvailable(const GString& text, GDictTextEntries& out);

// Replaces `out` by the text of `entries`, one line per entry in the
// dictionary's own order.
void GDictTextWrite(const GDictTextEntries& entries, GString& out);
// The same block written onto a text stream, in the stream's encoding.
void GDictTextWriteBlock(GText2BinStream& text, const GDictTextEntries& entries);

// "%d" and "%f" of a value.
GString GDictTextFromInt(int32_t value);
GString GDictTextFromDouble(double value);
// The number at the start of a text, as atol and atof read it (0 when there
// is none; integers beyond the 32-bit range give its nearest end).
int32_t GDictTextToInt(const GString& text);
double GDictTextToDouble(const GString& text);
