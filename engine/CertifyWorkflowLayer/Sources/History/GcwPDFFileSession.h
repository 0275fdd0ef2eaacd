#pragma once
// The "/Stamp" value of a session stream in the saved file: found by
// scanning from the stream object's offset, read, and overwritten in place
// by a placeholder or by the final stamp. Nothing is ever written past the
// end of the value's old text, so the file's other bytes and offsets stay
// as the object layer wrote them.
#include <cstdint>

#include "GBuffer.h"
#include "GcwPDFFileElement.h"

class GcwPDFFileSession : public GcwPDFFileElement {
public:
    // Scans from `objectOffset` up to the first "/Stamp" key, or to the end
    // of the revision ("%%EOF") or of the data, and reads its value.
    GcwPDFFileSession(GAPDFFile& stream, uint64_t objectOffset);
    ~GcwPDFFileSession() override;

    // Where the value's string text begins in the file; -1 when none was read.
    int64_t GetValueOffset() const { return fValueOffset; }
    // The decoded bytes of the value; false when no value was found.
    bool GetValue(GBuffer& out) const;
    // The length of the value's text, brackets included.
    int32_t GetTextLength() const { return fTextLength; }
    bool IsHexadecimal() const { return fHexadecimal; }

    // Overwrites the value's text with a placeholder for a value whose
    // hexadecimal text takes `length` bytes: "<0123...>" when that fits,
    // else "(0123...)" of half as many digits for a literal text that holds
    // it; the rest of the old text becomes blanks. Nothing is written when
    // neither fits.
    void WritePlaceholder(int32_t length);
    // Overwrites the value's text with `bytes`: hexadecimal when it fits,
    // else as an escaped literal string; the rest of the old text becomes
    // blanks. False, and nothing written, when neither fits.
    bool WriteValue(const GBuffer& bytes);

private:
    // Reads the value whose text begins at or after `offset`.
    void ReadValue(int64_t offset);
    // Writes `text` at the value's offset, keeping the stream's position.
    void WriteAtValue(const GBuffer& text);

    GBuffer fValue;
    int64_t fValueOffset = -1;
    int32_t fTextLength = 0;
    bool fFound = false;
    bool fHexadecimal = true;
};
