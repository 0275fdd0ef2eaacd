#pragma once
// A code-page encoding converted by the platform's code-page converter.
// A code page the converter does not know gives an encoding whose
// conversions of non-empty text report kEncodingMalformed.
#include <cstdint>

#include "GPlatformEncoding.h"

class PWinPlatformEncoding : public GPlatformEncoding {
public:
    // Named "WinPlatformEncoding_CodePage" followed by the code page in decimal.
    explicit PWinPlatformEncoding(int32_t codePage);

    int32_t CodePage() const { return fCodePage; }

    int32_t ToUnicode(const GBuffer& source, const GEncoding* unicode, GBuffer& out) const override;
    int32_t FromUnicode(const GBuffer& unicode, GBuffer& out) const override;
    GBuffer Name() const override;
    void Fold(GBuffer& text) const override;

private:
    int32_t fCodePage;
    GBuffer fName;
    // The converter's name for the code page; empty when it knows none.
    GBuffer fConverterName;
};
