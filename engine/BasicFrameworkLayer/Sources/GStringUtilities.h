#pragma once
// Free functions over GString shared by the engine's modules: trimming,
// splitting and joining, comparison ignoring case or by locale, escaping and
// quoting for the engine's text files, and guessing the encoding of bytes of
// unknown origin.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"
#include "GTable.h"

class GEncoding;

// Backspace, tab, line feed, vertical tab, carriage return and space; not
// form feed.
bool IsBlankByte(uint8_t byte);

// Equality of the two texts lower-cased unit by unit.
bool EqualsIgnoringCase(const GString& a, const GString& b);

// out = the items with the separator between each two of them, joined as
// GString::Append joins; an empty list gives an empty string.
void Join(const GTable<GString>& items, const GString& separator, GString& out);

// Splits the text at every occurrence of the separator into Unicode pieces;
// empty pieces are kept only with keepEmpty. An empty text without keepEmpty
// gives no pieces; an empty separator gives the whole text as one piece.
void Split(const GString& text, const GString& separator, GTable<GString>& out, bool keepEmpty);

// Remove leading (trailing) units 8 to 11, 13 and 32; the result is Unicode.
void TrimLeft(GString& s);
void TrimRight(GString& s);

// The bytes of the text converted into the encoding.
GBuffer ToBuffer(const GString& s, const GEncoding* encoding);

// Escapes the text as the engine's text files quote it: tab as \t, a line
// end (LF, CR, LF CR or CR LF) as \n, the double quote and the backslash with
// a backslash. The result is Unicode.
void EscapeText(GString& s);
// EscapeText, then a double quote in front and behind.
void QuoteText(GString& s);

// Orders the two texts by the collation of the English locale, the same on
// every machine: -1 less, 0 equal, 1 greater, -2 when no collator is to be
// had. Without caseSensitive, letters that differ only in case are equal.
int32_t CompareLocale(const GString& a, const GString& b, bool caseSensitive);

// Finds an encoding in which the bytes read exactly and sets `out` to them in
// that encoding: text with a UTF-16 byte-order mark is taken as Unicode at
// once; otherwise the candidates are tried in order, or, without candidates,
// the engine's 8-bit encodings (unless the bytes hold a zero byte) and then
// Unicode. Trailing zero bytes (units for Unicode) are dropped. False, with
// `out` empty, when none fits.
bool DecodeText(const GBuffer& bytes, GString& out, const GTable<GEncoding*>& candidates = GTable<GEncoding*>());

// Writes the text in the first of the candidates (by default the engine's
// 8-bit encodings, then Unicode) that holds it exactly. False, with `out`
// empty, when none does.
bool EncodeText(const GString& s, GBuffer& out, const GTable<GEncoding*>& candidates = GTable<GEncoding*>());
