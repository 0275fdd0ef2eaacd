#pragma once
// The byte source of the XML readers and their lexical layer: bytes read
// one at a time, line starts kept for error positions, tokens, expected
// tokens and the text of the last lexical failure.
#include <cstdint>
#include <string>
#include <vector>

namespace Xml {

// A name: an ASCII letter, ":" or "_", then letters, digits, "-", ".", ":"
// or "_". Bytes of 128 and above never count.
bool isValidName(const std::string& name);

class InStream {
public:
    InStream() = default;
    InStream(const InStream&) = delete;
    InStream& operator=(const InStream&) = delete;

    virtual bool get(char& byte) = 0;
    virtual int32_t tell() = 0;
    virtual void seek(int32_t position) = 0;
    virtual bool isEOF() = 0;
    virtual ~InStream();

    // Whether a document read from this stream may name a file of its own
    // (a SYSTEM DTD). Only the streams over local files allow it: text that
    // comes from elsewhere must not make the reader open local files.
    bool allowsExternalFiles() const { return fAllowsExternalFiles; }

    bool getChar(char& byte);
    void unget();
    void skipWhitespace();
    bool scanToken();
    bool scanName();
    bool scanQuoted();
    bool readToken(std::string& out);
    bool readName(std::string& out);
    bool readQuoted(std::string& out);
    bool expect(const std::string& text);
    bool expectMore(const std::string& text);
    bool readCharData(std::string& out);
    bool readUntil(const std::string& terminator);

    struct RestorePoint {
        int32_t position;
        size_t tokenLength;
    };
    RestorePoint savePoint();
    void restorePoint(const RestorePoint& point);

    int32_t line();
    int32_t column();
    const std::string& errorText() const { return fErrorText; }
    const std::string& token() const { return fToken; }

protected:
    void setAllowsExternalFiles(bool allows) { fAllowsExternalFiles = allows; }

private:
    bool scanAfterLess();
    bool endsWith(const std::string& text) const;

    std::string fErrorText;
    std::vector<int32_t> fLineStarts;
    bool fAfterCR = false;
    // One past the furthest byte read so far: line starts are only
    // recorded for bytes read for the first time.
    int32_t fFurthest = 0;
    std::string fToken;
    bool fAllowsExternalFiles = false;
};

}  // namespace Xml
