/*
 * Parses JSON text by recursive descent into a tree of Json values. ParseJson puts a JsonReader
 * over the text and calls Read, which takes one value and insists that only white space follows
 * it. Value chooses its branch from the next byte and calls itself for members and items, while
 * the helpers share and advance one position, fPos. Fail turns a broken rule into an exception
 * that carries the byte offset, so no partial tree is returned.
 */
#include "OvJson.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ovtest {

// Searches in file order, so the first of two members with the same key wins. A value that is not
// an object has no members and gives null.
const Json* Json::Find(const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

const Json& Json::At(const std::string& key) const {
    const Json* member = Find(key);
    if (!member) throw std::runtime_error("JSON: no member " + key);
    return *member;
}

namespace {

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : fText(text) {}

    Json Read() {
        Json value = Value(0);
        Space();
        if (fPos != fText.size()) Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(fPos));
    }
    void Space() {
        while (fPos < fText.size() && std::strchr(" \t\r\n", fText[fPos])) ++fPos;
    }
    // Consumes the byte only on a match, but the white space before it is skipped either way.
    bool Take(char c) {
        Space();
        if (fPos < fText.size() && fText[fPos] == c) {
            ++fPos;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c)) Fail("unexpected byte");
    }
    // Packs a code point into one to four bytes, six bits in each continuation byte: 0x20AC takes
    // the third branch and becomes E2 82 AC.
    void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    uint32_t Hex4() {
        if (fPos + 4 > fText.size()) Fail("short escape");
        const uint32_t value = static_cast<uint32_t>(std::stoul(fText.substr(fPos, 4), nullptr, 16));
        fPos += 4;
        return value;
    }
    // Starts just after the opening quote, which the caller has consumed, and leaves fPos after
    // the closing one.
    std::string String() {
        std::string out;
        for (;;) {
            if (fPos >= fText.size()) Fail("unterminated string");
            const char c = fText[fPos++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (fPos >= fText.size()) Fail("unterminated escape");
            const char e = fText[fPos++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                uint32_t cp = Hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && fText.compare(fPos, 2, "\\u") == 0) {
                    fPos += 2;
                    const uint32_t low = Hex4();
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, cp);
                break;
            }
            // Covers the quote, the backslash and the slash, which stand for themselves.
            default: out += e; break;
            }
        }
    }
    Json Value(int depth) {
        // Bounds the recursion, so deeply nested input ends in an exception and not in an
        // exhausted stack.
        if (depth > 1000) Fail("nesting too deep");
        Space();
        if (fPos >= fText.size()) Fail("missing value");
        Json value;
        const char c = fText[fPos];
        if (c == '{') {
            ++fPos;
            value.kind = Json::kObject;
            if (Take('}')) return value;
            // A comma commits the loop to another member, so a trailing comma fails at the
            // expected quote.
            do {
                Expect('"');
                std::string key = String();
                Expect(':');
                value.members.emplace_back(std::move(key), Value(depth + 1));
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++fPos;
            value.kind = Json::kArray;
            if (Take(']')) return value;
            do {
                value.items.push_back(Value(depth + 1));
            } while (Take(','));
            Expect(']');
        } else if (c == '"') {
            ++fPos;
            value.kind = Json::kString;
            value.text = String();
        } else if (fText.compare(fPos, 4, "null") == 0) {
            // The kind is already kNull by default.
            fPos += 4;
        } else if (fText.compare(fPos, 4, "true") == 0) {
            fPos += 4;
            value.kind = Json::kBool;
            value.boolean = true;
        } else if (fText.compare(fPos, 5, "false") == 0) {
            fPos += 5;
            value.kind = Json::kBool;
        } else {
            // Takes the longest run of number characters and leaves its reading to strtod: "+3."
            // keeps that text and gets the value 3.
            const size_t start = fPos;
            while (fPos < fText.size() && std::strchr("+-.0123456789eE", fText[fPos])) ++fPos;
            if (fPos == start) Fail("unknown value");
            value.kind = Json::kNumber;
            value.text = fText.substr(start, fPos - start);
            value.number = std::strtod(value.text.c_str(), nullptr);
        }
        return value;
    }

    // A reference, not a copy: the text must outlive the reader, as it does within ParseJson's
    // single expression.
    const std::string& fText;
    size_t fPos = 0;
};

}  // namespace

Json ParseJson(const std::string& text) { return JsonReader(text).Read(); }

}  // namespace ovtest
