#pragma once
// Re-encodes the character codes of a text for another font program: the
// codes are read as Unicode through the text's own encoding, then given
// codes of an encoding of the target program that holds every character.
// Encodings made before for the same program are reused, newest first, when
// one holds every character; otherwise a new one is made (an encoding is
// never changed once made, so the font resources made for it stay right). The result goes to
// ApplyEncoding; when no encoding fits, NormalizationFailed is called with
// the failure state set.
//
// What is built: simple (single-byte) encodings for programs that are not
// CID-keyed. A new encoding holds the printable Latin characters the program
// has, on their Windows code page 1252 codes where possible, and the text's
// other characters on free codes, so that most texts of one program share
// one encoding. Composite (CMap) encodings are not built: asking for one
// (composite mode, or a CID-keyed program) fails with kNoCodes.
#include <cstdint>
#include <memory>
#include <vector>

#include "GBuffer.h"
#include "GFEncoding.h"
#include "GFFont.h"

class GEncoding;
class GString;

// The code points of a text, in order; a lone surrogate stops the list with
// a 0, which no encoding holds.
std::vector<uint32_t> GFCharactersOf(const GString& text);

class GFEncodingNormalizerPDF {
public:
    enum Mode : int32_t { kAnyEncoding = 0, kSimpleOnly = 1, kCompositeOnly = 2 };
    enum FailureState : int32_t { kNoFailure = 0, kNoUnicode = 1, kNoCodes = 2 };

    explicit GFEncodingNormalizerPDF(int32_t mode) : fMode(mode) {}
    virtual ~GFEncodingNormalizerPDF();
    GFEncodingNormalizerPDF(const GFEncodingNormalizerPDF&) = delete;
    GFEncodingNormalizerPDF& operator=(const GFEncodingNormalizerPDF&) = delete;

    int32_t GetMode() const { return fMode; }
    void SetMode(int32_t mode) { fMode = mode; }
    int32_t GetFailureState() const { return fFailure; }

    // `codes`: one code per character in `source`, the text encoding of the
    // text's font (null when the font has none).
    void Normalize(const std::vector<uint32_t>& codes, const GEncoding* source, const GFFont& target, bool embed,
                   int32_t option);
    // The same for characters given as Unicode code points (none 0).
    void NormalizeCharacters(const std::vector<uint32_t>& unicodes, const GFFont& target, bool embed, int32_t option);

    // Whether the encoding is one this normalizer made.
    bool IsOwnEncoding(const GFEncoding* encoding) const;

protected:
    // The codes of the text in `encoding`, one byte per character; `isNew`
    // when the encoding was made by this call.
    virtual bool ApplyEncoding(const GBuffer& codes, GFEncoding* encoding, bool isNew) = 0;
    virtual void NormalizationFailed() = 0;

private:
    void Fail(int32_t state);
    std::shared_ptr<GFEncodingSimple> MakeEncoding(const GFFont& target, const std::vector<uint32_t>& unicodes);

    int32_t fMode;
    int32_t fFailure = kNoFailure;
    // Every encoding made, oldest first.
    std::vector<std::shared_ptr<GFEncodingSimple>> fEncodings;
};
