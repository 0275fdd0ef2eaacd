#pragma once
// Reading the bytes of a PDF string as text: UTF-16 behind a byte-order
// mark, else the first candidate encoding that holds the bytes exactly
// (PDFDocEncoding, then the platform's default code page), else
// PDFDocEncoding.
class GBuffer;
class GString;

// Fills the candidate list (object layer start-up) and empties it (shut-down).
void SetTextDecodingEncodings();
void ClearTextDecodingEncodings();

void DecodeStringText(const GBuffer& bytes, GString& out);
