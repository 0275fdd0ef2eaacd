#pragma once
// Free text utilities on byte buffers: trimming, splitting and joining,
// byte swapping, line-end conversion and escaping. White space here is
// exactly backspace, tab, line feed, vertical tab, carriage return and space.
#include <cstdint>

#include "GBuffer.h"
#include "GTable.h"

void GBufferTrimLeft(GBuffer& buffer);
void GBufferTrimRight(GBuffer& buffer);
// Drops trailing zero bytes, or trailing zero 16-bit units.
void GBufferStripTrailingZeros(GBuffer& buffer, bool units);

// out = the items with the separator between each two of them.
void GBufferJoin(const GTable<GBuffer>& items, const GBuffer& separator, GBuffer& out);
// Splits at every byte that occurs in `separators`; empty tokens are kept
// only with keepEmpty.
void GBufferSplit(const GBuffer& source, const GBuffer& separators, GTable<GBuffer>& out, bool keepEmpty);

// Exchanges the two bytes of every whole 16-bit unit, in place.
void GBufferSwapUnits(GBuffer& buffer);
// Terminates the buffer, then exchanges bytes 0/1, 2/3, ... for ceil(length / 2)
// pairs: an odd last byte trades places with the first terminator byte.
void GBufferSwapBytePairs(GBuffer& buffer);

// Rewrites CR, LF and CR LF as the platform line end (GBufferSetLineEnds);
// `units` selects 16-bit text.
void GBufferNormalizeLineEnds(GBuffer& text, bool units = false);
// Escapes 16-bit text for a quoted string: tab, line ends, quote and backslash.
void GBufferEscapeUnits(GBuffer& text);
// Decodes `count` hex digits into bytes; an escape byte (backslash, 128 or
// 165) followed by 'n' or 't' becomes a line end or a tab.
void GBufferDecodeHex(const char* hex, int32_t count, GBuffer& out);
// Removes the first ESC ... ESC run (a language code) from 16-bit text.
void GBufferStripLanguageEscape(GBuffer& text);

class GEncoding;
class GString;

// Sets `out` to the platform line end (GBufferSetLineEnds) in ASCII.
void GLineEndString(GString& out);
// Stores the NUL-terminated text of `encoding` (ended by a zero unit for
// Unicode) as 16-bit Unicode in machine order.
void GBufferFromEncoded(const char* text, const GEncoding* encoding, GBuffer& out);
