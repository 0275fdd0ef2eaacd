#pragma once
// Reading the bytes of a PDF string as text: UTF-16 behind a byte-order
// mark, else the first candidate encoding that holds the bytes exactly
// (PDFDocEncoding, then the platform's default code page), else
// PDFDocEncoding.
#include "GTable.h"

class GBuffer;
class GEncoding;
class GString;

// Fills the candidate list (object layer start-up) and empties it (shut-down).
void SetTextDecodingEncodings();
void ClearTextDecodingEncodings();

void DecodeStringText(const GBuffer& bytes, GString& out);

// UTF-16 behind a byte-order mark (big- or little-endian, the mark dropped),
// else the first of `candidates` that holds the bytes exactly (an empty table
// means the list above). False, with `out` unchanged, when none does.
bool DecodeTextBytes(const GBuffer& bytes, GString& out, const GTable<GEncoding*>& candidates);
