#pragma once
// The output stream that nodes write themselves to, with its lazy tab
// indentation, and the concrete streams over strings, standard files and
// file specifications.
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "XmlInStream.h"

namespace KvelSys {
class FileIO;
class FileSpec;
}  // namespace KvelSys

namespace Xml {

class OutStream {
public:
    OutStream() = default;
    OutStream(const OutStream&) = delete;
    OutStream& operator=(const OutStream&) = delete;

    virtual ~OutStream();
    virtual bool isOpen();
    virtual bool put(char byte) = 0;
    virtual int32_t tell() = 0;
    virtual void seek(int32_t position) = 0;

    // A byte with indentation: the tabs of the level go before the first
    // byte of a line that is not itself a line feed.
    OutStream& operator<<(char byte);
    OutStream& operator<<(const std::string& text);
    OutStream& operator<<(const char* text);
    void increaseIndent() { ++fIndent; }
    void decreaseIndent() {
        if (fIndent > 0) --fIndent;
    }
    int32_t indent() const { return fIndent; }

private:
    int32_t fIndent = 0;
    bool fAtLineStart = true;
};

class StringInStream : public InStream {
public:
    explicit StringInStream(const std::string& text);
    bool get(char& byte) override;
    int32_t tell() override;
    void seek(int32_t position) override;
    bool isEOF() override;

private:
    std::string fText;
    int32_t fPosition = 0;
};

// Writes into a string owned by the stream.
class StringOutStream : public OutStream {
public:
    StringOutStream() = default;
    bool put(char byte) override;
    int32_t tell() override;
    void seek(int32_t position) override;
    const std::string& str() const { return fText; }

private:
    std::string fText;
    size_t fPosition = 0;
};

class FileInStream : public InStream {
public:
    // Opens the path in the caller's stream (closing what it had open);
    // at most `maxBytes` bytes of it are read.
    FileInStream(const std::string& path, std::ifstream& stream, int64_t maxBytes = INT32_MAX);
    ~FileInStream() override;
    bool get(char& byte) override;
    int32_t tell() override;
    void seek(int32_t position) override;
    bool isEOF() override;

private:
    std::ifstream& fStream;
    bool fClosesFile = true;
    int32_t fPosition = 0;
    int64_t fMaxBytes;
};

class ZRNFileSpecInStream : public InStream {
public:
    explicit ZRNFileSpecInStream(const KvelSys::FileSpec& spec);
    ~ZRNFileSpecInStream() override;
    bool get(char& byte) override;
    int32_t tell() override;
    void seek(int32_t position) override;
    bool isEOF() override;

private:
    std::unique_ptr<KvelSys::FileIO> fFile;
};

class FileOutStream : public OutStream {
public:
    explicit FileOutStream(std::ostream& stream);
    bool put(char byte) override;
    int32_t tell() override;
    void seek(int32_t position) override;

private:
    std::ostream& fStream;
};

class ZRNFileSpecOutStream : public OutStream {
public:
    explicit ZRNFileSpecOutStream(const KvelSys::FileSpec& spec);
    ~ZRNFileSpecOutStream() override;
    bool isOpen() override;
    bool put(char byte) override;
    int32_t tell() override;
    void seek(int32_t position) override;

private:
    std::unique_ptr<KvelSys::FileIO> fFile;
};

}  // namespace Xml
