/*
 * Builds tokens on top of the virtual get, tell and seek. Scanning functions append to the shared
 * fToken, so a caller can grow one token from several scans, while the reading ones and expect
 * clear it first. A false return means failure, with the reason in fErrorText; a trial that failed
 * on the way to a success may leave text there too. Lookahead is done by seeking back, either one
 * byte with unget or to a RestorePoint. Bytes pass through getChar, which also notes where lines
 * start for line and column.
 */
#include "XmlInStream.h"

#include <algorithm>
#include <cstring>

namespace Xml {

namespace {

const char kEndOfStream[] = "Unexpected end of stream";
const char kDelimiters[] = "(),><=\"'[]*+?!|/\\";

bool isWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// strchr also finds the terminating zero of the list, so a zero byte has to be ruled out first.
bool isDelimiter(char c) { return c != '\0' && std::strchr(kDelimiters, c) != nullptr; }

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool isValidName(const std::string& name) {
    if (name.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (!isLetter(first) && first != ':' && first != '_') return false;
    for (size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != ':' && c != '_') return false;
    }
    return true;
}

InStream::~InStream() = default;

bool InStream::getChar(char& byte) {
    const int32_t position = tell();
    if (!get(byte)) {
        fErrorText = kEndOfStream;
        return false;
    }
    // Bytes read again after a seek back are skipped here; otherwise their line starts would be
    // recorded twice and fLineStarts would lose the ascending order that the binary searches need.
    if (position >= fFurthest) {
        fFurthest = position + 1;
        // A lone CR ends its line at the byte after it; CR LF ends after LF.
        if (fAfterCR && byte != '\n') fLineStarts.push_back(position);
        // In "a\r\nb" only position 3 is recorded, by the LF; in "a\rb" it is position 2, by the
        // b.
        if (byte == '\n') fLineStarts.push_back(position + 1);
        fAfterCR = byte == '\r';
    }
    return true;
}

// Steps back in the stream only. A byte already added to fToken stays there.
void InStream::unget() {
    const int32_t position = tell();
    if (position >= 1) seek(position - 1);
}

void InStream::skipWhitespace() {
    char c = 0;
    while (getChar(c)) {
        if (!isWhitespace(c)) {
            unget();
            return;
        }
    }
}

bool InStream::endsWith(const std::string& text) const {
    return fToken.size() >= text.size() && fToken.compare(fToken.size() - text.size(), text.size(), text) == 0;
}

bool InStream::scanToken() {
    skipWhitespace();
    char c = 0;
    if (!getChar(c)) return false;
    if (c == '"' || c == '\'') {
        unget();
        return scanQuoted();
    }
    if (c == '&') {
        fToken += c;
        // A reference such as &amp; is one token up to its semicolon; without one the scan runs to
        // the end of the stream and fails.
        while (true) {
            if (!getChar(c)) return false;
            fToken += c;
            if (c == ';') return true;
        }
    }
    if (c == '/') {
        fToken += c;
        if (getChar(c)) {
            if (c == '>')
                fToken += c;
            else
                unget();
        }
        return true;
    }
    if (c == '<') {
        fToken += c;
        return scanAfterLess();
    }
    fToken += c;
    if (isDelimiter(c)) return true;
    // The byte that ends the word is put back for the next token. The end of the stream ends a
    // word as well and is no failure here.
    while (getChar(c)) {
        if (isDelimiter(c) || isWhitespace(c)) {
            unget();
            break;
        }
        fToken += c;
    }
    return true;
}

// Extends "<" to the longest opening it knows: a declaration such as <!ELEMENT, <![CDATA[, <!--,
// </ or <?xml. Each failed trial is rolled back, so "<?foo" gives "<?" and "<a" gives "<", with
// the name left for the next scan.
bool InStream::scanAfterLess() {
    char c = 0;
    if (!getChar(c)) return true;
    if (c == '!') {
        fToken += c;
        const RestorePoint first = savePoint();
        if (scanName()) return true;
        restorePoint(first);
        if (expectMore("[")) {
            const RestorePoint second = savePoint();
            if (expectMore("CDATA") && expectMore("[")) return true;
            restorePoint(second);
            return true;
        }
        restorePoint(first);
        char a = 0, b = 0;
        if (getChar(a) && a == '-' && getChar(b) && b == '-') {
            fToken += "--";
            return true;
        }
        restorePoint(first);
        return true;
    }
    if (c == '/') {
        fToken += c;
        return true;
    }
    if (c == '?') {
        fToken += c;
        const RestorePoint point = savePoint();
        if (scanName() && fToken.size() > 2 && endsWith("xml")) return true;
        restorePoint(point);
        return true;
    }
    unget();
    return true;
}

bool InStream::scanName() {
    const size_t start = fToken.size();
    if (!scanToken()) return false;
    // Only the part added by this scan is checked, so a prefix such as "<!" may already stand in
    // the token. After a failure the bytes stay consumed, and the caller has to restore its own
    // point.
    const std::string name = fToken.substr(start);
    if (!isValidName(name)) {
        fErrorText = "not a name: " + name;
        return false;
    }
    return true;
}

bool InStream::scanQuoted() {
    skipWhitespace();
    char quote = 0;
    if (!getChar(quote)) return false;
    if (quote != '"' && quote != '\'') {
        unget();
        fErrorText = "\"\"\" or \"'\" expected";
        return false;
    }
    // Both quotes stay in the token. The other kind of quote may occur inside, as in "it's".
    fToken += quote;
    char c = 0;
    while (true) {
        if (!getChar(c)) return false;
        fToken += c;
        if (c == quote) return true;
    }
}

bool InStream::readToken(std::string& out) {
    fToken.clear();
    if (!scanToken()) return false;
    out = fToken;
    return true;
}

bool InStream::readName(std::string& out) {
    fToken.clear();
    if (!scanName()) return false;
    out = fToken;
    return true;
}

bool InStream::readQuoted(std::string& out) {
    fToken.clear();
    if (!scanQuoted()) return false;
    out = fToken;
    return true;
}

bool InStream::expect(const std::string& text) {
    fToken.clear();
    return expectMore(text);
}

bool InStream::expectMore(const std::string& text) {
    if (!scanToken()) return false;
    if (endsWith(text)) return true;
    fErrorText = "\"" + text + "\" expected";
    return false;
}

// Appends to out without clearing it and stops before the "<". At the end of the stream it returns
// false, but out keeps what was read.
bool InStream::readCharData(std::string& out) {
    char c = 0;
    while (getChar(c)) {
        if (c == '<') {
            unget();
            return true;
        }
        out += c;
    }
    return false;
}

bool InStream::readUntil(const std::string& terminator) {
    const size_t start = fToken.size();
    char c = 0;
    // Reads a full terminator's length first, so that the match lies within new bytes. With "<!--"
    // in the token and "-->" wanted, a following ">" alone would otherwise complete "-->" using
    // the old dashes.
    for (size_t i = 0; i < terminator.size(); ++i) {
        if (!getChar(c)) return false;
        fToken += c;
    }
    while (fToken.compare(fToken.size() - terminator.size(), terminator.size(), terminator) != 0 ||
           fToken.size() - start < terminator.size()) {
        if (!getChar(c)) return false;
        fToken += c;
    }
    return true;
}

InStream::RestorePoint InStream::savePoint() { return RestorePoint{tell(), fToken.size()}; }

void InStream::restorePoint(const RestorePoint& point) {
    seek(point.position);
    // Cuts off what was appended since the save. It cannot bring back text that was cleared in
    // between.
    if (fToken.size() > point.tokenLength) fToken.resize(point.tokenLength);
}

int32_t InStream::line() {
    const int32_t position = tell();
    const auto end = std::lower_bound(fLineStarts.begin(), fLineStarts.end(), position);
    return 1 + static_cast<int32_t>(end - fLineStarts.begin());
}

int32_t InStream::column() {
    const int32_t position = tell();
    const auto end = std::lower_bound(fLineStarts.begin(), fLineStarts.end(), position);
    if (end == fLineStarts.begin()) return position;
    return position - *(end - 1);
}

}  // namespace Xml
