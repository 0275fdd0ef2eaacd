/*
 * Converts between engine buffers, standard strings and encoded engine strings, passing lengths
 * explicitly so that a zero byte inside a text does not end it.
 */
#include "GNTexts.h"

#include "GASCIIEncoding.h"

std::string GNToStd(const GBuffer& text) {
    return text.IsEmpty() ? std::string() : std::string(reinterpret_cast<const char*>(text.Data()), text.Length());
}

GBuffer GNToBuffer(const std::string& text) { return GBuffer(text.data(), static_cast<int32_t>(text.size())); }

GBuffer GNConverted(const GString& text, const GEncoding* encoding) {
    GBuffer out;
    text.ConvertTo(out, encoding);
    return out;
}

GBuffer GNAscii(const GString& text) { return GNConverted(text, GASCIIEncoding::Instance()); }
