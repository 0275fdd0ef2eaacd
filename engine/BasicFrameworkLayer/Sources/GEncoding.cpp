/*
 * Supplies default conversions that go through Unicode: the encoding's own ToUnicode decodes the
 * source, and the shared Unicode encoding then converts the result for the target. The two status
 * values are joined with a bitwise or, so what either half signals reaches the caller.
 */
#include "GEncoding.h"

#include <cstring>

#include "GCustomEncoding.h"
#include "GUnicodeEncoding.h"

GEncoding::~GEncoding() {}

int32_t GEncoding::ToPDFDoc(const GBuffer& source, const GEncoding* target, GBuffer& out) const {
    GBuffer unicode;
    const int32_t status = ToUnicode(source, nullptr, unicode);
    // A malformed source ends here, before anything is written to `out`; a source with another
    // status is still converted.
    if (status == kEncodingMalformed) return status;
    return status | GUnicodeEncoding::Instance()->ToPDFDoc(unicode, target, out);
}

int32_t GEncoding::ToTableEncoding(const GBuffer& source, const GCustomEncoding* target, GBuffer& out) const {
    GBuffer unicode;
    const int32_t status = ToUnicode(source, nullptr, unicode);
    if (status == kEncodingMalformed) return status;
    return status | GUnicodeEncoding::Instance()->ToTableEncoding(unicode, target, out);
}

int32_t GEncoding::ToWinAnsi(const GBuffer& source, const GEncoding* target, GBuffer& out) const {
    GBuffer unicode;
    const int32_t status = ToUnicode(source, nullptr, unicode);
    if (status == kEncodingMalformed) return status;
    return status | GUnicodeEncoding::Instance()->ToWinAnsi(unicode, target, out);
}

int32_t GEncoding::ToASCII(const GBuffer& source, const GEncoding* target, GBuffer& out) const {
    GBuffer unicode;
    const int32_t status = ToUnicode(source, nullptr, unicode);
    if (status == kEncodingMalformed) return status;
    return status | GUnicodeEncoding::Instance()->ToASCII(unicode, target, out);
}

int32_t GEncoding::ToMacRoman(const GBuffer& source, const GEncoding* target, GBuffer& out) const {
    GBuffer unicode;
    const int32_t status = ToUnicode(source, nullptr, unicode);
    if (status == kEncodingMalformed) return status;
    return status | GUnicodeEncoding::Instance()->ToMacRoman(unicode, target, out);
}

bool GEncoding::IsNamed(const GBuffer& name) const { return Name() == name; }

void GEncoding::Normalize(GBuffer&) const {}

// Counts bytes up to the first zero byte, so a text with zero bytes inside its characters, such as
// UTF-16, would be cut short.
int32_t GEncoding::CStringLength(const char* text) const {
    if (!text) return 0;
    const size_t n = std::strlen(text);
    // Checked while the length is still a size_t, since the cast below could turn a larger one
    // into a wrong or negative count.
    if (n > static_cast<size_t>(GBuffer::kMaxCapacity)) throw GMemoryException();
    return static_cast<int32_t>(n);
}
