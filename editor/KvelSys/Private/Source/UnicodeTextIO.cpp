#include "UnicodeTextIO.h"

#include "Uni16Conversions.h"

namespace KvelSys {

int32_t UnicodeTextIOFilterUTF8AndUTF16::Begin(FileIO& file, int32_t mode) {
    const bool reads = mode == FileIO::ModeRead || mode == FileIO::ModeReadWrite || mode == FileIO::ModeAppend;
    if (!reads || (mode != FileIO::ModeRead && file.GetSize() == 0)) {
        WriteMark(file);
    } else {
        file.Seek(0, FileIO::SeekFromStart);
        uint8_t b[2] = {0, 0};
        const size_t got = file.Read(b, 2);
        if (got == 2 && (b[0] == 0xFF || b[1] == 0xFE)) {
            fEncoding = EncodingUTF16LittleEndian;
            file.SetFileByteOrder(FileIO::LittleEndian);
        } else if (got == 2 && (b[0] == 0xFE || b[1] == 0xFF)) {
            fEncoding = EncodingUTF16BigEndian;
            file.SetFileByteOrder(FileIO::BigEndian);
        } else if (got == 2 && b[0] == 0xEF && b[1] == 0xBB) {
            fEncoding = EncodingUTF8;
            if (file.ReadByte() != 0xBF) file.Seek(0, FileIO::SeekFromStart);
        } else {
            fEncoding = EncodingUTF8;
            file.Seek(0, FileIO::SeekFromStart);
        }
        // Appending goes on at the end, not over the text after the mark.
        if (mode == FileIO::ModeAppend) file.Seek(0, FileIO::SeekFromEnd);
    }
    return fEncoding == EncodingUTF8 ? 8 : 16;
}

bool UnicodeTextIOFilterUTF8AndUTF16::WriteMark(FileIO& file) {
    if (fEncoding == EncodingUTF16BigEndian || fEncoding == EncodingUTF16LittleEndian) {
        file.SetFileByteOrder(fEncoding == EncodingUTF16BigEndian ? FileIO::BigEndian : FileIO::LittleEndian);
        file.SetUTF8(false);
        return file.WriteByteOrderMark();
    }
    fEncoding = EncodingUTF8;
    file.SetUTF8(true);
    return file.WriteByteOrderMark();
}

uni16string UnicodeTextIOFilterUTF8AndUTF16::DecodeLine16(const uni16string& line) { return line; }

uni16string UnicodeTextIOFilterUTF8AndUTF16::DecodeLine8(const std::string& line) {
    uni16string text;
    Core::Utf8ToUni16String(line, text);
    return text;
}

uni16string UnicodeTextIOFilterUTF8AndUTF16::EncodeLine16(const uni16string& text) { return text; }

std::string UnicodeTextIOFilterUTF8AndUTF16::EncodeLine8(const uni16string& text) {
    return Core::Uni16ToUtf8String(text);
}

UnicodeTextIO::UnicodeTextIO(const FileSpec& file) : fFile(file), fFilter(new UnicodeTextIOFilterUTF8AndUTF16) {}

UnicodeTextIO::~UnicodeTextIO() { fFilter.reset(); }

bool UnicodeTextIO::Open(int32_t mode, int32_t lineEnd) {
    if (!fFile.Open(mode)) return false;
    fWidth = fFilter->Begin(fFile, mode);
    fLineEnd = lineEnd;
    if (fWidth == 0) {
        fFile.Close();
        return false;
    }
    return true;
}

uni16string UnicodeTextIO::ReadLine() {
    if (fWidth == 8) {
        std::string line;
        fFile.ReadLine(line, fLineEnd);
        return fFilter->DecodeLine8(line);
    }
    if (fWidth == 16) {
        uni16string line;
        fFile.ReadLine(line, fLineEnd);
        return fFilter->DecodeLine16(line);
    }
    return uni16string();
}

}  // namespace KvelSys
