#include "GcwPDFFileSession.h"

#include <algorithm>

#include "GAObjectScanner.h"
#include "GAObjectScannerInput.h"
#include "GAPDFFile.h"
#include "GHexDecode.h"
#include "GHexEncode.h"
#include "GMemoryInStream.h"

namespace {

// How far after the key a value's text may begin and end.
constexpr int32_t kValueWindow = 146;

bool IsValueWhiteSpace(uint8_t b) { return b == 0 || b == '\t' || b == '\n' || b == '\f' || b == '\r' || b == ' '; }

// The object scanner's input over the bytes of a buffer.
class BufferScannerInput : public GAObjectScannerInput {
public:
    BufferScannerInput(const GBuffer& bytes, int32_t from) : fBytes(bytes), fAt(from) {}
    int32_t ReadInput(uint8_t* destination, int32_t maximum) override {
        const int32_t n = std::min(maximum, fBytes.Length() - fAt);
        if (n <= 0) return 0;
        std::copy(fBytes.Data() + fAt, fBytes.Data() + fAt + n, destination);
        fAt += n;
        return n;
    }

private:
    const GBuffer& fBytes;
    int32_t fAt;
};

// "0123456789012..." with `count` digits.
void AppendCountingDigits(GBuffer& out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) out.AppendByte(static_cast<uint8_t>('0' + i % 10));
}

void PadWithBlanks(GBuffer& out, int32_t length) {
    while (out.Length() < length) out.AppendByte(' ');
}

// The bytes as the text of a literal string. Carriage return and line feed
// are escaped as well: a reader turns a raw carriage return into a line
// feed, and the value would no longer be the bytes written.
GBuffer EscapeLiteral(const GBuffer& bytes) {
    GBuffer out;
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t b = bytes[i];
        if (b == '(' || b == ')' || b == '\\') {
            out.AppendByte('\\');
            out.AppendByte(b);
        } else if (b == '\r') {
            out.Append("\\r");
        } else if (b == '\n') {
            out.Append("\\n");
        } else {
            out.AppendByte(b);
        }
    }
    return out;
}

}  // namespace

GcwPDFFileSession::GcwPDFFileSession(GAPDFFile& stream, uint64_t objectOffset)
    : GcwPDFFileElement(stream, objectOffset) {
    static const GBuffer kKey("/Stamp");
    static const GBuffer kEndOfRevision("%%EOF");
    GBuffer token;
    for (;;) {
        const int64_t at = NextToken(token);
        if (at < 0 || token.Find(kEndOfRevision) == 0) break;
        if (token == kKey) {
            ReadValue(at + kKey.Length());
            break;
        }
    }
    fFound = fValueOffset > 0;
    if (!fFound) fValue.Clear();
}

GcwPDFFileSession::~GcwPDFFileSession() = default;

bool GcwPDFFileSession::GetValue(GBuffer& out) const {
    if (!fFound) return false;
    out = fValue;
    return true;
}

void GcwPDFFileSession::ReadValue(int64_t offset) {
    GAPDFFile& file = Stream();
    const int64_t saved = file.GetPosition();
    GBuffer window;
    ReadWindow(file, offset, kValueWindow, window);
    file.Seek(saved);

    int32_t k = 0;
    while (k < window.Length() && IsValueWhiteSpace(window[k])) ++k;
    if (k == window.Length()) return;
    if (window[k] == '<') {
        const int32_t close = window.FindByte('>', k + 1);
        if (close < 0) return;
        const GBuffer digits = window.Mid(k + 1, close - k - 1);
        GMemoryInStream source(digits);
        GHexDecode decoder(source);
        GBuffer value;
        GBuffer piece;
        while (decoder.Read(piece, 64) > 0) value.Append(piece);
        fValue = value;
        fTextLength = close - k + 1;
        fHexadecimal = true;
    } else if (window[k] == '(') {
        BufferScannerInput input(window, k);
        GAObjectScanner scanner(input);
        GAObjectToken parsed;
        scanner.Next(parsed);
        // An unbalanced string (it runs past the window) is no value.
        if (parsed.kind != GAObjectToken::STRINGLIT) return;
        fValue = parsed.bytes;
        fTextLength = static_cast<int32_t>(scanner.Position());
        fHexadecimal = false;
    } else {
        // Some other object under the key: found, with no bytes.
        fValue.Clear();
    }
    fValueOffset = offset + k;
}

void GcwPDFFileSession::WriteAtValue(const GBuffer& text) {
    GAPDFFile& file = Stream();
    const int64_t saved = file.GetPosition();
    file.Seek(fValueOffset);
    file.Write(text);
    file.Seek(saved);
}

void GcwPDFFileSession::WritePlaceholder(int32_t length) {
    if (fValueOffset < 0 || length < 2) return;
    GBuffer text;
    if (fTextLength >= length) {
        text.AppendByte('<');
        AppendCountingDigits(text, length - 2);
        text.AppendByte('>');
    } else if (!fHexadecimal && (length - 2) / 2 + 2 <= fTextLength) {
        text.AppendByte('(');
        AppendCountingDigits(text, (length - 2) / 2);
        text.AppendByte(')');
    } else {
        return;
    }
    PadWithBlanks(text, fTextLength);
    WriteAtValue(text);
}

bool GcwPDFFileSession::WriteValue(const GBuffer& bytes) {
    if (fValueOffset < 0) return false;
    GBuffer text;
    if (fTextLength >= 2 * bytes.Length() + 2) {
        text.AppendByte('<');
        GMemoryInStream source(bytes);
        GHexEncode encoder(source, true);
        GBuffer piece;
        while (encoder.Read(piece, 64) > 0) text.Append(piece);
    } else {
        const GBuffer escaped = EscapeLiteral(bytes);
        if (fTextLength < escaped.Length() + 2) return false;
        text.AppendByte('(');
        text.Append(escaped.Data(), escaped.Length());
        text.AppendByte(')');
    }
    // The rest of the old text becomes blanks: after a placeholder it is
    // blank already, and over any other text (a literal string's end, say)
    // the dictionary stays readable.
    PadWithBlanks(text, fTextLength);
    WriteAtValue(text);
    return true;
}
