/*
 * Verifies a signature field against the bytes of the file on disk, so unsaved changes in memory
 * play no part. The signature's ByteRange must first be shown to cover the file or one of its
 * revisions, with the Contents string as the only gap. Only then do the two ranges, joined into
 * one stream, go to the PKCS#7 check. A failed test or an engine exception gives false.
 */
#include "GONativeSignatureFieldImp.h"

#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GInStreamConnector.h"
#include "GName.h"
#include "GOSignatureField.h"
#include "GOpenSSLPKCS7Imp.h"
#include "GPartialInStream.h"
#include "GPathName.h"
#include "GTable.h"

namespace {

bool GONSFIsHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Exactly `length` bytes of the file from `start`, or false.
bool GONSFReadAt(GFileInStream& file, int64_t start, int32_t length, GBuffer& out) {
    file.Rewind();
    if (file.Skip(start) != start) return false;
    out.Clear();
    GBuffer piece;
    while (out.Length() < length) {
        // One read may return fewer bytes than asked for, so reading goes on until the length is
        // reached.
        const int32_t n = file.Read(piece, length - out.Length());
        if (n <= 0) return false;
        out.Append(piece);
    }
    return true;
}

}  // namespace

GONativeSignatureFieldImp::~GONativeSignatureFieldImp() = default;

bool GONativeSignatureFieldImp::Verify() {
    try {
        const GADict dict = fServed->GetDictionary();
        if (!dict.IsValid()) return false;
        GAObject value;
        dict.Get(value, GName("V"));
        if (value.GetType() != kGADict) return false;
        const GADict signature(value);
        GAObject contents, range;
        signature.Get(contents, GName("Contents"));
        signature.Get(range, GName("ByteRange"));
        if (contents.GetType() != kGAString || range.GetType() != kGAArray) return false;
        const GAArray ranges(range);
        if (ranges.GetCount() != 4) return false;
        int64_t r[4];
        for (int32_t i = 0; i < 4; ++i) {
            GANumber number;
            ranges.GetNumber(number, i);
            // A whole number written as a real, such as 840.0, passes; 840.5 does not, because its
            // integer part differs.
            if (!number.IsInteger() && number.GetValue() != static_cast<double>(number.GetInt64())) return false;
            r[i] = number.GetInt64();
        }
        GBuffer bytes;
        GAString(contents).GetBytes(bytes);

        const GADoc doc = dict.GetDoc();
        GFileInStream file(doc.PathName());
        const int64_t size = file.GetSize();
        // The ranges cover the file, or one of its revisions, from its first
        // byte, with one gap: the hexadecimal "Contents" string.
        if (r[0] != 0 || r[1] <= 0 || r[3] < 0 || r[2] <= r[1] || r[2] > size || r[3] > size - r[2]) return false;
        // The test above has bounded r[3] by size - r[2], so this sum cannot overflow or pass the
        // end of the file.
        const int64_t end = r[2] + r[3];
        bool endsRevision = end == size;
        GTable<int64_t> ends;
        doc.GetRevisionOffsets(ends);
        for (int32_t i = 0; i < ends.Count() && !endsRevision; ++i) {
            // A later update may have put an end of line after the signed
            // revision's last byte; the revision then ends behind it.
            const int64_t extra = ends[i] - end;
            // With the range ending at 5000, a revision ending at 5000 to 5002 is considered, the
            // extra bytes having to be CR or LF. An earlier or later one is passed over.
            if (extra < 0 || extra > 2) continue;
            GBuffer eol;
            if (extra > 0 && !GONSFReadAt(file, end, static_cast<int32_t>(extra), eol)) continue;
            endsRevision = true;
            for (int32_t k = 0; k < eol.Length(); ++k)
                if (eol.Data()[k] != '\r' && eol.Data()[k] != '\n') endsRevision = false;
        }
        if (!endsRevision) return false;
        const int64_t gap = r[2] - r[1];
        // Each byte takes two digits, plus the two angle brackets: 8192 bytes need a gap of 16386.
        // Blanks or a missing digit would break the match.
        if (gap != 2 + 2 * static_cast<int64_t>(bytes.Length())) return false;
        // The object that holds Contents has to start before the gap; one starting later cannot
        // enclose it.
        if (signature.IsIndirect() && doc.GetObjectOffset(signature) >= r[1]) return false;
        GBuffer hole;
        if (!GONSFReadAt(file, r[1], static_cast<int32_t>(gap), hole)) return false;
        const uint8_t* text = hole.Data();
        if (text[0] != '<' || text[gap - 1] != '>') return false;
        for (int64_t i = 1; i + 1 < gap; ++i)
            if (!GONSFIsHexDigit(text[i])) return false;

        file.Rewind();
        GTable<GInStream*> parts;
        // Both parts read from the same file stream, which must therefore outlive the check.
        parts.Append(new GPartialInStream(file, r[0], r[1]));
        parts.Append(new GPartialInStream(file, r[2], r[3]));
        GInStreamConnector data(parts, true);
        GOpenSSLPKCS7Imp pkcs7(&data, bytes);
        return pkcs7.Verify();
    } catch (GException&) {
        return false;
    }
}
