#pragma once
// A text file read line by line as 16-bit text, whatever its encoding:
// UTF-8 with or without a byte-order mark, or UTF-16 of either byte order
// with its mark. A filter decides the encoding and writes the mark of new
// files.
#include <cstdint>
#include <memory>
#include <string>

#include "FileIO.h"

namespace KvelSys {

class UnicodeTextIOFilter {
public:
    virtual ~UnicodeTextIOFilter() = default;
    // Sets the file up for the open mode; the width of its text units
    // (8 or 16), 0 when the file cannot be read as text.
    virtual int32_t Begin(FileIO& file, int32_t mode) = 0;
    virtual bool WriteMark(FileIO& file) = 0;
    virtual uni16string DecodeLine16(const uni16string& line) = 0;
    virtual uni16string DecodeLine8(const std::string& line) = 0;
    virtual uni16string EncodeLine16(const uni16string& text) = 0;
    virtual std::string EncodeLine8(const uni16string& text) = 0;
};

class UnicodeTextIOFilterUTF8AndUTF16 : public UnicodeTextIOFilter {
public:
    enum { EncodingUTF8 = 0, EncodingUTF16BigEndian = 2, EncodingUTF16LittleEndian = 3 };

    int32_t Begin(FileIO& file, int32_t mode) override;
    bool WriteMark(FileIO& file) override;
    uni16string DecodeLine16(const uni16string& line) override;
    // Empty when the bytes are not UTF-8.
    uni16string DecodeLine8(const std::string& line) override;
    uni16string EncodeLine16(const uni16string& text) override;
    std::string EncodeLine8(const uni16string& text) override;
    int32_t GetEncoding() const { return fEncoding; }

private:
    int32_t fEncoding = EncodingUTF8;
};

class UnicodeTextIO {
public:
    explicit UnicodeTextIO(const FileSpec& file);
    virtual ~UnicodeTextIO();
    UnicodeTextIO(const UnicodeTextIO&) = delete;
    UnicodeTextIO& operator=(const UnicodeTextIO&) = delete;

    // Opens the existing file (random access, synchronous) and lets the
    // filter read or write its mark.
    bool Open(int32_t mode, int32_t lineEnd);
    // The next line without its line end; empty at the end of the file
    // (test IsAtEnd of the file before each line).
    uni16string ReadLine();
    FileIO& File() { return fFile; }
    int32_t GetCharacterWidth() const { return fWidth; }

private:
    FileIO fFile;
    int32_t fLineEnd = FileIO::LineEndAny;
    std::unique_ptr<UnicodeTextIOFilter> fFilter;
    int32_t fWidth = 0;
};

}  // namespace KvelSys
