/*
 * Encodes text on its way to a byte stream. Each constructor takes a reference on the encoding and
 * runs Setup, which prepares the encoded line ends and, for a Unicode encoding, writes the
 * byte-order mark ahead of all text. Text is then converted into a temporary buffer and handed to
 * the target; quoted strings are escaped as UTF-16 units first.
 */
#include "GText2BinStream.h"

#include <cstring>

#include "GASCIIEncoding.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GUnicodeEncoding.h"

namespace {

GBuffer EncodedASCII(const char* ascii, const GEncoding* encoding) {
    GBuffer out;
    GString(ascii, GASCIIEncoding::Instance()).ConvertTo(out, encoding);
    return out;
}

}  // namespace

GText2BinStream::GText2BinStream(GOutStream& target, const GEncoding* encoding)
    : fEncoding(const_cast<GEncoding*>(encoding ? encoding : GPlatformEncoding::Default())),
      fTarget(&target),
      fOwnsTarget(false),
      fWriteCR(true),
      fWriteLF(true) {
    fEncoding->AddRef();
    try {
        Setup();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the reference is given back
        // here.
        fEncoding->Release();
        throw;
    }
}

// The encoding starts out null, so the handler can tell a failure to obtain it from a later one in
// Setup.
GText2BinStream::GText2BinStream(GOutStream* target, const GEncoding* encoding)
    : fEncoding(nullptr), fTarget(target), fOwnsTarget(true), fWriteCR(true), fWriteLF(true) {
    try {
        fEncoding = const_cast<GEncoding*>(encoding ? encoding : GPlatformEncoding::Default());
        fEncoding->AddRef();
        Setup();
    } catch (...) {
        delete fTarget;
        if (fEncoding) fEncoding->Release();
        throw;
    }
}

GText2BinStream::~GText2BinStream() {
    if (fOwnsTarget) delete fTarget;
    fEncoding->Release();
}

void GText2BinStream::Setup() {
    fCR = EncodedASCII("\r", fEncoding);
    fLF = EncodedASCII("\n", fEncoding);
    fQuote = EncodedASCII("\"", fEncoding);
    if (dynamic_cast<GUnicodeEncoding*>(fEncoding)) {
        // The mark of the machine's byte order, in which the units are written.
        const char16_t mark = 0xFEFF;
        fTarget->Write(GBuffer(&mark, 2));
    }
}

int32_t GText2BinStream::Write(const GBuffer& in) { return fTarget->Write(in); }

void GText2BinStream::WriteString(const GString& text) {
    if (text.IsEmpty()) return;
    GBuffer bytes;
    text.ConvertTo(bytes, fEncoding);
    if (!bytes.IsEmpty()) fTarget->Write(bytes);
}

void GText2BinStream::WriteCString(const char* text) {
    if (!text || !*text) return;
    WriteString(GString(text, GASCIIEncoding::Instance()));
}

GBuffer GText2BinStream::QuotedUnits(const GString& text) {
    // Works on a copy, because the conversion changes the string in place.
    GString unicode(text);
    unicode.ConvertToUnicode();
    const int32_t n = unicode.UnitLength();
    GBuffer out;
    // The bytes of n units and two quotes: 10 for a text of 3 units. Escapes can need more.
    out.Reserve(2 * n + 4);
    out.AppendUnit(u'"');
    for (int32_t i = 0; i < n; ++i) {
        const char16_t c = unicode.UnitAt(i);
        switch (c) {
            case u'\t':
                out.AppendUnit(u'\\');
                out.AppendUnit(u't');
                break;
            // CR LF CR gives two escapes: the first CR takes the LF with it and the last CR stands
            // alone. LF LF also gives two.
            case u'\r':
            case u'\n':
                // One escape per line break: CR LF and LF CR are one break each.
                if (i + 1 < n && unicode.UnitAt(i + 1) == (c == u'\r' ? u'\n' : u'\r')) ++i;
                out.AppendUnit(u'\\');
                out.AppendUnit(u'n');
                break;
            case u'"':
            case u'\\':
                out.AppendUnit(u'\\');
                out.AppendUnit(c);
                break;
            default:
                out.AppendUnit(c);
                break;
        }
    }
    out.AppendUnit(u'"');
    return out;
}

void GText2BinStream::WriteQuotedString(const GString& text) {
    // Converted directly from the units: a text stored in Unicode is written
    // exactly as it is held.
    GBuffer bytes;
    fEncoding->ConvertFrom(QuotedUnits(text), GUnicodeEncoding::Instance(), bytes);
    fTarget->Write(bytes);
}

void GText2BinStream::WriteLineEnd() {
    // Setup has encoded these bytes already, so a line end needs no conversion.
    if (fWriteCR) fTarget->Write(fCR);
    if (fWriteLF) fTarget->Write(fLF);
}
