/*
 * Turns string bytes into text by trying a byte-order mark first and then a list of encodings in
 * order. The default list is global state, filled at start-up and emptied at shut-down, and holds
 * a counted reference to each encoding. An empty list still works: without a mark, string text
 * then falls back to PDFDocEncoding.
 */
#include "GATextDecoding.h"

#include "GBuffer.h"
#include "GEncoding.h"
#include "GPDFDocEncoding.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GTable.h"
#include "GUnicodeEncoding.h"

namespace {

// Counted references.
GTable<GEncoding*> gCandidates;

void AddCandidate(GEncoding* encoding) {
    if (!encoding) return;
    encoding->AddRef();
    try {
        gCandidates.Append(encoding);
    } catch (...) {
        // The reference was taken before the append, so a failed append has to give it back.
        encoding->Release();
        throw;
    }
}

}  // namespace

void SetTextDecodingEncodings() {
    // Clearing first keeps a repeated call from listing the encodings twice.
    ClearTextDecodingEncodings();
    AddCandidate(GPDFDocEncoding::Instance());
    AddCandidate(GPlatformEncoding::Default());
}

void ClearTextDecodingEncodings() {
    while (gCandidates.Count() > 0) {
        GEncoding* encoding = gCandidates[gCandidates.Count() - 1];
        gCandidates.RemoveAt(gCandidates.Count() - 1);
        encoding->Release();
    }
}

bool DecodeTextBytes(const GBuffer& bytes, GString& out, const GTable<GEncoding*>& candidates) {
    const int32_t length = bytes.Length();
    if (length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        const bool bigEndian = bytes[0] == 0xFE;
        GBuffer units;
        // Seven bytes give (7 - 2) / 2 = 2 units; the mark alone gives none, and so empty text.
        const int32_t count = (length - 2) / 2;  // a last odd byte has no partner
        units.Reserve(count * 2);
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t a = bytes[2 + 2 * i];
            const uint8_t b = bytes[3 + 2 * i];
            // FE FF 00 41 and FF FE 41 00 both yield the unit 0x0041.
            units.AppendUnit(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
        }
        out.Assign(units, GUnicodeEncoding::Instance());
        return true;
    }
    const GTable<GEncoding*>& list = candidates.IsEmpty() ? gCandidates : candidates;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (GIsValidInEncoding(bytes, list[i])) {
            out.Assign(bytes, list[i]);
            return true;
        }
    }
    return false;
}

void DecodeStringText(const GBuffer& bytes, GString& out) {
    if (!DecodeTextBytes(bytes, out, gCandidates)) out.Assign(bytes, GPDFDocEncoding::Instance());
}
