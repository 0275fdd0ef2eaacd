/*
 * Answers a MIME type for a file from its first bytes, its extension or, for XML, its text.
 * GetMimeType chooses the order by its mode, and an answer of text/xml is then refined by
 * GetXmlMimeType, which drops leading instructions and lets Decide look at the declared document
 * type and namespace. Each lookup walks a constant table, and the readers open a FileIO of their
 * own, so nothing is kept between calls. The answers point at string literals and must not be
 * freed; nullptr means no match.
 */
#include "FileKinds.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "FileIO.h"
#include "FileSpecFunctions.h"

namespace KvelSys {

namespace {

constexpr const char* kXml = "text/xml";

// The length is stored because the TIFF entries contain a zero byte, where strlen would stop
// early.
struct Signature {
    const char* bytes;
    size_t length;
    const char* mimeType;
};

// Tried in this order.
const Signature kSignatures[] = {
    {"BM", 2, "image/bitmap"},
    {"GIF8", 4, "image/gif"},
    {"%!PS", 4, "application/postscript"},
    {"%!ps", 4, "application/postscript"},
    {"%PDF", 4, "application/pdf"},
    {"MM\x00\x2A", 4, "image/tiff"},
    {"II\x2A\x00", 4, "image/tiff"},
    {"\xFF\xD8\xFF\xE0", 4, "image/jpeg"},
    {"KVEL", 4, "image/pelmora"},
    {"<?xml", 5, kXml},
    {"  ", 2, "application/postscript"},
    {"ctde", 4, "image/pelmora-ct"},
};

struct Row {
    const char* key;
    const char* mimeType;
};

// Keys must be lower case: only the extension being looked up is lowered, and the match is exact.
const Row kExtensions[] = {
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"tiff", "image/tiff"},
    {"tif", "image/tiff"},
    {"bmp", "image/bitmap"},
    {"kvel", "image/pelmora"},
    {"pm", "image/pelmora"},
    {"pict", "image/x-pict"},
    {"psd", "image/photoshop"},
    {"txt", "text/plain"},
    {"rtf", "application/rtf"},
    {"xml", kXml},
    {"gif", "image/gif"},
    {"tga", "image/x-targa"},
    {"png", "image/png"},
    {"sgi", "image/x-sgi"},
    {"pntg", "image/x-macpaint"},
    {"sit", "application/x-stuffit"},
    {"sitx", "application/x-stuffit"},
    {"zip", "application/zip"},
    {"ps", "application/postscript"},
    {"pdf", "application/pdf"},
    {"eps", "application/postscript"},
    {"doc", "application/msword"},
    {"dot", "application/msword"},
    {"xls", "application/vnd.ms-excel"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"qxd", "application/vnd.quark.quarkxpress"},
    {"qxp", "application/vnd.quark.quarkxpress"},
    {"qxt", "application/vnd.quark.quarkxpress"},
    {"indd", "application/vnd.adobe.indesign"},
    {"jdf", "application/vnd.cip4-jdf+xml"},
    {"dae", "application/vnd.collada+xml"},
    {"zae", "application/vnd.collada+zip"},
    {"nvz", "application/vnd.norvane.visualizer"},
    {"ard", "application/vnd.torvik-cad"},
    {"bag", "application/vnd.NorvaneTelmar-bag+xml"},
};

// Namespace prefixes, compared without regard to case over their length.
const Row kNamespaces[] = {
    {"http://www.CIP4.org/JDFSchema_", "application/vnd.cip4-jdf+xml"},
    {"http://www.CIP4.org/JMFSchema_", "application/vnd.cip4-jmf+xml"},
    {"http://ns.pelmora.com/runlist", "application/vnd.pelmora.runlist+xml"},
    {"http://ns.pelmora.com/marks", "application/vnd.pelmora.marks+xml"},
    {"http://ns.pelmora.com/import", "application/vnd.pelmora.import+xml"},
    {"http://ns.pelmora.com/dynamictable", "application/vnd.pelmora.dynamictable+xml"},
    {"http://ns.pelmora.com/dynamiccontent", "application/vnd.pelmora.dynamiccontent+xml"},
    {"http://ns.pelmora.com/compare", "application/vnd.pelmora.compare+xml"},
    {"http://www.collada.org/2005/11/COLLADASchema", "application/vnd.collada+xml"},
};

// Compared whole and with regard to case, unlike the namespaces.
const Row kDocumentTypes[] = {
    {"PelmoraArchiveInfo", "application/vnd.pelmora.archive-info+xml"},
    {"PelmoraArchiveIndex", "application/vnd.pelmora.archive-index+xml"},
};

// Must not be less than the longest signature, or that row could never match.
constexpr size_t kSignatureBytes = 100;
constexpr size_t kXmlPiece = 512;
// Text held while the root element's start is sought; a file that never
// shows one is not read into memory whole.
constexpr size_t kXmlHeld = 64 * 1024;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Needs at <= text.size(), otherwise the subtraction wraps around; at == text.size() is fine and
// matches only an empty prefix.
bool StartsWithNoCase(const std::string& text, size_t at, const char* prefix) {
    const size_t length = std::strlen(prefix);
    if (text.size() - at < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (LowerAscii(text[at + i]) != LowerAscii(prefix[i])) return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

size_t SkipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// The answer once the buffer holds the start of the root element.
const char* Decide(const std::string& buffer) {
    const size_t doctype = buffer.find("<!DOCTYPE");
    if (doctype != std::string::npos) {
        // Ten steps over the nine characters of "<!DOCTYPE" and one separator; the min keeps
        // substr in range when the buffer ends there. For "<!DOCTYPE PelmoraArchiveInfo>" at 0,
        // start is 10 and end is 28, which gives the 18-letter name.
        const size_t start = std::min(buffer.size(), doctype + 10);
        // The name ends at a blank, or where the declaration goes on.
        const size_t end = std::min(buffer.find_first_of(" \t\r\n>[", start), buffer.size());
        const std::string name = buffer.substr(start, end - start);
        for (const Row& row : kDocumentTypes) {
            if (name == row.key) return row.mimeType;
        }
    }
    const size_t xmlns = buffer.find("xmlns");
    if (xmlns == std::string::npos) return kXml;
    // Steps over the five letters of "xmlns"; blanks are accepted on both sides of the equals
    // sign.
    size_t at = SkipBlanks(buffer, xmlns + 5);
    if (at < buffer.size() && buffer[at] == '=') at = SkipBlanks(buffer, at + 1);
    if (at >= buffer.size() || buffer[at] != '"') return kXml;
    ++at;
    for (const Row& row : kNamespaces) {
        if (StartsWithNoCase(buffer, at, row.key)) return row.mimeType;
    }
    return kXml;
}

}  // namespace

// Takes the extension without its dot, since no key has one. Answers nullptr when no row is equal.
const char* MimeTypeForExtension(const uni16string& extension) {
    if (extension.empty()) return nullptr;
    std::string lowered;
    lowered.reserve(extension.size());
    for (char16_t unit : extension) {
        // Only ASCII extensions can equal a row.
        if (unit == 0 || unit > 0x7F) return nullptr;
        lowered.push_back(LowerAscii(static_cast<char>(unit)));
    }
    for (const Row& row : kExtensions) {
        if (lowered == row.key) return row.mimeType;
    }
    return nullptr;
}

const char* MimeTypeForExtension(const char16_t* extension) {
    return extension ? MimeTypeForExtension(uni16string(extension)) : nullptr;
}

// Gathers pieces of lines until a '>' remains after the leading instructions, then asks Decide.
// Never answers nullptr: a file that can't be opened, or that ends undecided, counts as plain XML.
const char* GetXmlMimeType(const FileSpec& file) {
    FileIO io(file);
    if (!io.Open(FileIO::ModeRead)) return kXml;
    const char* answer = kXml;
    std::string buffer;
    bool instructionOpen = false;
    char piece[kXmlPiece + 1];
    for (;;) {
        const int32_t state = io.ReadLine(piece, kXmlPiece, FileIO::LineEndAny);
        // A truncated piece is full and has no terminator, so its length is taken as is. A line of
        // 700 characters arrives as 512 and then 188, the second ended by a zero.
        buffer.append(piece, state == FileIO::LineTruncated ? kXmlPiece : ::strnlen(piece, kXmlPiece));
        const bool atEnd = state == FileIO::LineAtEnd;
        bool decided = false;
        // Repeats because one piece can hold several instructions: "<?xml?><?a?><root>" loses one
        // per pass until "<root>" is left.
        for (;;) {
            if (!instructionOpen && buffer.compare(0, 2, "<?") == 0) instructionOpen = true;
            if (!instructionOpen) break;
            const size_t close = buffer.find('>');
            if (close == std::string::npos) {
                // The text goes but instructionOpen stays set, so the next piece is still searched
                // for the closing '>' and a long instruction does not pile up in memory.
                buffer.clear();
                break;
            }
            buffer.erase(0, close + 1);
            instructionOpen = false;
            while (!buffer.empty() && IsBlank(buffer.back())) buffer.pop_back();
            if (buffer.empty()) break;
        }
        if (!buffer.empty() && buffer.find('>') != std::string::npos) {
            answer = Decide(buffer);
            decided = true;
        }
        // Tested after the decision, so that a last line without a line end still counts. The
        // limit is checked after appending, so the buffer can exceed it by up to one piece.
        if (decided || atEnd || buffer.size() > kXmlHeld) break;
    }
    io.Close();
    return answer;
}

const char* FileSpecFunctions::GetMimeTypeFromSignature(FileSpec& file) {
    FileIO io(file);
    if (!io.Open(FileIO::ModeRead)) return nullptr;
    unsigned char head[kSignatureBytes];
    const size_t count = io.Read(head, sizeof head);
    io.Close();
    for (const Signature& row : kSignatures) {
        // The count is checked first because a short file leaves the rest of head unset; three
        // bytes "GIF" don't match "GIF8".
        if (count >= row.length && std::memcmp(head, row.bytes, row.length) == 0) return row.mimeType;
    }
    return nullptr;
}

const char* FileSpecFunctions::GetMimeTypeFromExtension(FileSpec& file) {
    uni16string extension;
    if (!file.GetExtension(extension)) return nullptr;
    return MimeTypeForExtension(extension);
}

// Mode 1 tries the signature first, mode 0 the extension first, and other modes the extension
// alone. A file named a.pdf that starts with "GIF8" is image/gif in mode 1 and application/pdf
// otherwise.
const char* FileSpecFunctions::GetMimeType(FileSpec& file, int32_t mode) {
    if (!file.IsSet() || !file.Exists() || file.IsFolder()) return nullptr;
    const char* answer = nullptr;
    if (mode == 1) {
        answer = GetMimeTypeFromSignature(file);
        if (!answer) answer = GetMimeTypeFromExtension(file);
    } else if (mode == 0) {
        answer = GetMimeTypeFromExtension(file);
        if (!answer) answer = GetMimeTypeFromSignature(file);
    } else {
        answer = GetMimeTypeFromExtension(file);
    }
    if (!answer || std::strcmp(answer, kXml) != 0) return answer;
    const char* refined = GetXmlMimeType(file);
    if (std::strcmp(refined, kXml) != 0) return refined;
    // The content said no more than XML, so a more specific extension wins: in mode 1, job.jdf
    // starting with "<?xml" and naming no listed namespace or document type still gets the JDF
    // type.
    const char* byExtension = GetMimeTypeFromExtension(file);
    return byExtension ? byExtension : kXml;
}

}  // namespace KvelSys
