/*
 * Feeds single bytes to the XML readers from a string or a file and takes single bytes from the
 * writer, with 32-bit positions that tell returns and seek accepts. Written text goes byte by byte
 * through the char operator, which adds the indentation before put stores the byte. The file
 * inputs also allow external files to be read, which DoctypeReader asks about before it opens a
 * DTD; the string input does not switch this on.
 */
#include "XmlStreams.h"

#include <climits>

#include "FileIO.h"
#include "FileSpec.h"
#include "FileSpecFunctions.h"
#include "XmlObject.h"

namespace Xml {

namespace {

// 'TEXT'
constexpr uint32_t kTextFileType = 1413830740u;

}  // namespace

OutStream::~OutStream() = default;

bool OutStream::isOpen() { return true; }

OutStream& OutStream::operator<<(char byte) {
    // Tabs are held back until a line gets its first byte, so empty lines stay empty. With an
    // indent of 2, a, two newlines and b come out as a, two newlines, two tabs and b.
    if (byte == '\n') {
        fAtLineStart = true;
    } else if (fAtLineStart) {
        fAtLineStart = false;
        for (int32_t i = 0; i < fIndent; ++i) put('\t');
    }
    put(byte);
    return *this;
}

OutStream& OutStream::operator<<(const std::string& text) {
    for (char byte : text) *this << byte;
    return *this;
}

OutStream& OutStream::operator<<(const char* text) {
    while (*text != '\0') *this << *text++;
    return *this;
}

StringInStream::StringInStream(const std::string& text) : fText(text) {}

bool StringInStream::get(char& byte) {
    // Positions are 32-bit: a text beyond them ends there.
    if (fPosition < 0 || fPosition == INT32_MAX || static_cast<size_t>(fPosition) >= fText.size()) return false;
    byte = fText[static_cast<size_t>(fPosition++)];
    return true;
}

int32_t StringInStream::tell() { return fPosition; }

// The position is stored unchecked. A negative one or one past the text is caught later, where get
// fails and isEOF answers true.
void StringInStream::seek(int32_t position) { fPosition = position; }

bool StringInStream::isEOF() { return fPosition < 0 || static_cast<size_t>(fPosition) >= fText.size(); }

bool StringOutStream::put(char byte) {
    // After a seek backwards, bytes are overwritten in place; at the end the text grows.
    if (fPosition < fText.size())
        fText[fPosition] = byte;
    else
        fText.push_back(byte);
    ++fPosition;
    return true;
}

int32_t StringOutStream::tell() { return static_cast<int32_t>(fPosition); }

void StringOutStream::seek(int32_t position) {
    if (position < 0) return;
    // Held to the length of the text, so that put never has a gap to fill.
    fPosition = std::min(static_cast<size_t>(position), fText.size());
}

FileInStream::FileInStream(const std::string& path, std::ifstream& stream, int64_t maxBytes)
    : fStream(stream), fMaxBytes(maxBytes) {
    setAllowsExternalFiles(true);
    // The ifstream belongs to the caller and may have been used before, so an open file and old
    // error flags are cleared away first.
    if (fStream.is_open()) fStream.close();
    fStream.clear();
    fStream.open(path, std::ios::in | std::ios::binary);
    if (!fStream.good()) reportError("<Xml::FileInStream::FileInStream> Could not open file: " + path);
}

FileInStream::~FileInStream() {
    if (fClosesFile && fStream.is_open()) fStream.close();
}

bool FileInStream::get(char& byte) {
    // Past the limit the reading fails without an end of file: the file is
    // longer than its reader accepts.
    if (!fStream.good() || fPosition >= fMaxBytes || fPosition == INT32_MAX) return false;
    if (!fStream.get(byte)) return false;
    ++fPosition;
    return true;
}

int32_t FileInStream::tell() { return fPosition; }

void FileInStream::seek(int32_t position) {
    if (!fStream.is_open() || position < 0) return;
    // A read that hit the end leaves failure flags behind, which would make the seek fail. The
    // position changes only if the seek succeeds.
    fStream.clear();
    if (fStream.seekg(position, std::ios::beg)) {
        fPosition = position;
    }
}

// Becomes true only after a read has tried to go past the end, and stays false when the byte limit
// stopped the reading.
bool FileInStream::isEOF() { return fStream.eof(); }

ZRNFileSpecInStream::ZRNFileSpecInStream(const KvelSys::FileSpec& spec)
    : fFile(std::make_unique<KvelSys::FileIO>(spec)) {
    // A null file stands for a failed open: get then fails, isEOF is true, tell gives -1 and seek
    // does nothing.
    if (!fFile->Open(1)) fFile.reset();
    setAllowsExternalFiles(true);
}

ZRNFileSpecInStream::~ZRNFileSpecInStream() = default;

bool ZRNFileSpecInStream::get(char& byte) {
    if (!fFile || fFile->IsAtEnd() || fFile->GetPosition() >= static_cast<uint64_t>(INT32_MAX)) return false;
    return fFile->Read(&byte, 1) == 1;
}

int32_t ZRNFileSpecInStream::tell() { return fFile ? static_cast<int32_t>(fFile->GetPosition()) : -1; }

void ZRNFileSpecInStream::seek(int32_t position) {
    if (fFile) fFile->Seek(position, 0);
}

bool ZRNFileSpecInStream::isEOF() { return !fFile || fFile->IsAtEnd(); }

FileOutStream::FileOutStream(std::ostream& stream) : fStream(stream) {}

bool FileOutStream::put(char byte) { return static_cast<bool>(fStream.put(byte)); }

int32_t FileOutStream::tell() { return static_cast<int32_t>(fStream.tellp()); }

void FileOutStream::seek(int32_t position) { fStream.seekp(position, std::ios::beg); }

ZRNFileSpecOutStream::ZRNFileSpecOutStream(const KvelSys::FileSpec& spec) {
    KvelSys::FileSpec file(spec);
    // A missing file is created first, so that it gets its file type before it is opened for
    // writing.
    if (!file.Exists()) {
        KvelSys::FileSpecFunctions functions;
        functions.CreateFileWithType(file, kTextFileType);
    }
    fFile = std::make_unique<KvelSys::FileIO>(spec);
    if (!fFile->Open(0)) fFile.reset();
}

ZRNFileSpecOutStream::~ZRNFileSpecOutStream() = default;

// False after a failed open, in which case put returns false for each byte.
bool ZRNFileSpecOutStream::isOpen() { return fFile != nullptr; }

bool ZRNFileSpecOutStream::put(char byte) { return fFile && fFile->Write(&byte, 1) == 1; }

int32_t ZRNFileSpecOutStream::tell() { return fFile ? static_cast<int32_t>(fFile->GetPosition()) : -1; }

void ZRNFileSpecOutStream::seek(int32_t position) {
    if (fFile) fFile->Seek(position, 0);
}

}  // namespace Xml
