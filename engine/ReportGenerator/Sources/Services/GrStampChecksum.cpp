/*
 * Stamps a saved file with a checksum of itself. The placeholder goes into the array before the
 * save; afterwards WriteStampChecksum finds it by scanning the head of the object, checks its
 * bytes, digests the file around it and overwrites it in place. The digest leaves out the
 * placeholder's bytes, so it comes out the same before and after the stamp is written.
 */
#include "GrStampChecksum.h"

#include <cstdio>
#include <memory>

#include "GAArray.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GInStream.h"
#include "GInStreamConnector.h"
#include "GKeywordTokenizer.h"
#include "GPartialInStream.h"
#include "GTable.h"
#include "MD5.h"

namespace {

constexpr double kGrStampPlaceholderValue = 999.0;
constexpr int32_t kGrStampObjKeyword = 0;
constexpr int32_t kGrStampLengthBytes = 8;

// The bytes of the file at `offset`: `count` of them, fewer at its end.
GBuffer GrStampReadAt(GAPDFFile& file, int64_t offset, int32_t count) {
    GBuffer bytes;
    file.Seek(offset);
    // A read may give fewer bytes than asked for, so the loop goes on until the count is reached
    // or a read yields nothing.
    while (bytes.Length() < count) {
        GBuffer chunk;
        if (file.Read(chunk, count - bytes.Length()) <= 0) break;
        bytes.Append(chunk);
    }
    return bytes;
}

}  // namespace

void StampPlaceholderText(GBuffer& out) {
    out.Clear();
    for (int32_t i = 0; i < kStampNumberCount; ++i) {
        if (i > 0) out.AppendByte(' ');
        out.Append("999");
    }
}

void FormatStampChecksum(const GBuffer& checksum, GBuffer& out) {
    out.Clear();
    for (int32_t i = 0; i < checksum.Length(); ++i) {
        char number[4];
        // Three digits and the terminator fill the four bytes exactly. 7 becomes two blanks and a
        // 7, 255 stays as it is, so 24 bytes give 24 * 3 + 23 = 95 characters.
        std::snprintf(number, sizeof number, "%3u", static_cast<unsigned>(checksum[i]));
        if (i > 0) out.AppendByte(' ');
        out.Append(number, 3);
    }
}

bool FillStampPlaceholder(const GADoc& document, const GAArray& array) {
    array.Clear();
    for (int32_t i = 0; i < kStampNumberCount; ++i) {
        // Direct numbers stand as text inside the array's own bytes; indirect ones would be
        // written there as references and the placeholder would not be found.
        array.Append(GANumber(document, kGrStampPlaceholderValue, kGADirect));
    }
    return true;
}

int64_t FindStampPlaceholder(const StampDocumentPair& pair, const GAObject& stamp) {
    if (!stamp.IsValid() || stamp.IsDirect()) return -1;
    // The offset of an object inside an object stream is that of its
    // stream: the object's bytes are compressed there.
    if (stamp.IsCompressed()) return -1;
    const int64_t offset = pair.first.GetObjectOffset(stamp);
    if (offset <= 0) return -1;
    GAPDFFile* file = pair.second.GetPDFFile();
    if (!file) return -1;

    GDict<GBuffer, int32_t> keywords;
    keywords.Set(GBuffer("obj"), kGrStampObjKeyword);
    GBuffer delimiters("[");
    delimiters.Append(GKeywordTokenizer::DefaultDelimiters());
    GKeywordTokenizer scanner(file->OpenInputStream(offset), keywords, delimiters);

    // The object number, the generation and "obj", blanks between them,
    // blanks up to the array's "[", and the blanks our writer puts after it
    // (the placeholder begins with the first element).
    const int32_t expected[] = {GKeywordTokenizer::kInteger, GKeywordTokenizer::kInteger, kGrStampObjKeyword};
    // Steps 0 to 2 match the expected codes, step 3 waits for the bracket and step 4 for the first
    // token that is no blank. For "12 0 obj [ 999" the answer is the offset of the first 9.
    int32_t step = 0;
    for (;;) {
        const int32_t code = scanner.NextToken();
        const bool bracket = code == GKeywordTokenizer::kDelimiter && scanner.Token() == GBuffer("[");
        const bool blank = code == GKeywordTokenizer::kDelimiter && !bracket;
        if (step < 3) {
            if (blank && step > 0) continue;
            if (code != expected[step]) return -1;
            ++step;
        } else if (step == 3) {
            if (blank) continue;
            if (!bracket) return -1;
            ++step;
        } else if (!blank) {
            // The consumed count includes the current token, so its length is taken off to reach
            // its first byte.
            return offset + scanner.Consumed() - scanner.Token().Length();
        }
    }
}

bool DigestFileWithoutPlaceholder(const StampDocumentPair& pair, int64_t offset, GBuffer& out) {
    out.Clear();
    GAPDFFile* file = pair.second.GetPDFFile();
    if (!file || offset < 0) return false;
    const int64_t length = file->GetLength();
    // For a file shorter than 95 bytes the right side is negative, so any offset fails.
    if (offset > length - kStampTextLength) return false;

    std::unique_ptr<GInStream> head(new GPartialInStream(file->OpenInputStream(0), 0, offset));
    std::unique_ptr<GInStream> tail(file->OpenInputStream(offset + kStampTextLength));
    if (!head || !tail) return false;
    // The parts are bytes 0 to offset - 1 and those from offset + 95 on. The unique pointers stay
    // their owners and outlive the joined stream, which is declared after them.
    GTable<GInStream*> parts;
    parts.Append(head.get());
    parts.Append(tail.get());
    GInStreamConnector joined(parts, false);
    GBuffer digest;
    MD5StreamDigest(joined, digest);
    out.Append(digest);
    // This is the length of the whole file, the 95 bytes included. 1000 bytes (0x3E8) append 232,
    // 3 and six zeros.
    uint64_t rest = static_cast<uint64_t>(length);
    for (int32_t i = 0; i < kGrStampLengthBytes; ++i) {
        out.AppendByte(static_cast<uint8_t>(rest & 0xFF));
        rest >>= 8;
    }
    return true;
}

bool WriteStampChecksum(const StampDocumentPair& pair, const GAObject& stamp) {
    const int64_t offset = FindStampPlaceholder(pair, stamp);
    if (offset < 0) return false;
    GAPDFFile* file = pair.second.GetPDFFile();
    // Only the placeholder is ever overwritten: a stamp already written, or
    // an array of other numbers, is left as it stands.
    GBuffer placeholder;
    StampPlaceholderText(placeholder);
    if (!(GrStampReadAt(*file, offset, kStampTextLength) == placeholder)) return false;
    GBuffer checksum;
    if (!DigestFileWithoutPlaceholder(pair, offset, checksum)) return false;
    GBuffer text;
    FormatStampChecksum(checksum, text);
    file->Seek(offset);
    return file->Write(text) == kStampTextLength;
}
