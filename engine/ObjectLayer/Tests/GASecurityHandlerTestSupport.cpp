#include "GASecurityHandlerTestSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "OvTestSupport.h"

extern char** environ;

namespace sectest {

// ---------------------------------------------------------------------------
// Bytes and files

std::string ToHex(const GBuffer& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error("not a hex digit");
}

}  // namespace

GBuffer FromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) throw std::runtime_error("odd number of hex digits");
    GBuffer bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.AppendByte(static_cast<uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])));
    return bytes;
}

GBuffer Bytes(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

std::string Str(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

std::string ReadFile(const std::string& path) { return ovtest::ReadFileBytes(path); }

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// ---------------------------------------------------------------------------
// Programs

std::string FindTool(const std::string& name) { return ovtest::FindTool(name); }

int RunTool(const std::vector<std::string>& args, const std::string& output) {
    ovtest::ToolStreams streams;
    streams.output = output;
    return ovtest::RunTool(args, streams);
}

// ---------------------------------------------------------------------------
// JSON

const Json* Json::Find(const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) return &member.second;
    }
    return nullptr;
}

const Json& Json::At(const std::string& key) const {
    const Json* value = Find(key);
    if (!value) throw std::runtime_error("no JSON member " + key);
    return *value;
}

namespace {

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : fText(text), fPos(0) {}

    Json ParseDocument() {
        Json value = ParseValue(0);
        SkipSpace();
        if (fPos != fText.size()) Fail("trailing text");
        return value;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(fPos));
    }

    void SkipSpace() {
        while (fPos < fText.size() && std::strchr(" \t\r\n", fText[fPos]) && fText[fPos] != 0) ++fPos;
    }

    bool Take(char c) {
        SkipSpace();
        if (fPos < fText.size() && fText[fPos] == c) {
            ++fPos;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) Fail("unexpected character");
    }

    bool TakeWord(const char* word) {
        const size_t n = std::strlen(word);
        if (fText.compare(fPos, n, word) != 0) return false;
        fPos += n;
        return true;
    }

    Json ParseValue(int depth) {
        if (depth > 64) Fail("nested too deeply");
        SkipSpace();
        if (fPos >= fText.size()) Fail("unexpected end");
        Json value;
        const char c = fText[fPos];
        if (c == '{') {
            ++fPos;
            value.kind = Json::kObject;
            if (Take('}')) return value;
            do {
                SkipSpace();
                std::string key = ParseString();
                Expect(':');
                value.members.emplace_back(std::move(key), ParseValue(depth + 1));
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++fPos;
            value.kind = Json::kArray;
            if (Take(']')) return value;
            do {
                value.items.push_back(ParseValue(depth + 1));
            } while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.kind = Json::kString;
            value.string = ParseString();
        } else if (TakeWord("true")) {
            value.kind = Json::kBool;
            value.boolean = true;
        } else if (TakeWord("false")) {
            value.kind = Json::kBool;
        } else if (TakeWord("null")) {
            value.kind = Json::kNull;
        } else {
            const char* start = fText.c_str() + fPos;
            char* end = nullptr;
            value.kind = Json::kNumber;
            value.number = std::strtod(start, &end);
            if (end == start) Fail("not a value");
            fPos += static_cast<size_t>(end - start);
        }
        return value;
    }

    void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    uint32_t ParseHex4() {
        if (fPos + 4 > fText.size()) Fail("short \\u escape");
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) code = code * 16 + static_cast<uint32_t>(HexDigit(fText[fPos++]));
        return code;
    }

    std::string ParseString() {
        if (fPos >= fText.size() || fText[fPos] != '"') Fail("string expected");
        ++fPos;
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
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code = ParseHex4();
                    if (code >= 0xD800 && code < 0xDC00 && TakeWord("\\u")) {
                        const uint32_t low = ParseHex4();
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: out += e; break;
            }
        }
    }

    const std::string& fText;
    size_t fPos;
};

}  // namespace

Json ParseJson(const std::string& text) { return JsonParser(text).ParseDocument(); }

GAObject ToObject(const GADoc& doc, const Json& value) {
    switch (value.kind) {
        case Json::kNull:
            return GAObject();
        case Json::kBool:
            return GABool(doc, value.boolean, kGAInline);
        case Json::kNumber:
            return GANumber(doc, value.number, kGAInline);
        case Json::kArray: {
            GAArray array(doc, kGAInline);
            for (const Json& item : value.items) array.Append(ToObject(doc, item));
            return array;
        }
        case Json::kObject: {
            GADict dict(doc, kGAInline);
            for (const auto& member : value.members) {
                if (member.first.empty() || member.first[0] != '/') throw std::runtime_error("key without slash");
                dict.Put(GName(Bytes(member.first.substr(1))), ToObject(doc, member.second));
            }
            return dict;
        }
        case Json::kString: {
            const std::string& s = value.string;
            if (!s.empty() && s[0] == '/') return GAName(doc, Bytes(s.substr(1)), kGAInline);
            if (s.compare(0, 2, "b:") == 0) return GAString(doc, FromHex(s.substr(2)), kGAInline);
            if (s.compare(0, 2, "u:") == 0) {
                for (char c : s) {
                    if (static_cast<unsigned char>(c) >= 0x80) throw std::runtime_error("non-ASCII text string");
                }
                return GAString(doc, Bytes(s.substr(2)), kGAInline);
            }
            throw std::runtime_error("cannot follow the reference " + s);
        }
    }
    return GAObject();
}

// ---------------------------------------------------------------------------
// qpdf

QpdfView::QpdfView(const std::string& qpdf, const std::string& path, const std::string& password,
                   const std::string& scratch)
    : fQpdf(qpdf), fPath(path), fPassword(password), fScratch(scratch), fFile(scratch + "/qpdf-output") {
    const Json all = ParseJson(Run({"--json", "--json-key=qpdf"}));
    fObjects = all.At("qpdf").items.at(1);
    fEncrypt = ParseJson(Run({"--json", "--json-key=encrypt"}));

    std::istringstream shown(Run({"--show-encryption", "--show-encryption-key"}));
    std::string line;
    const std::string keyPrefix = "Encryption key = ";
    while (std::getline(shown, line)) {
        if (line.compare(0, keyPrefix.size(), keyPrefix) == 0) fKeyHex = line.substr(keyPrefix.size());
    }

    // "<number>/<generation>: uncompressed; offset = <offset>"
    std::istringstream xref(Run({"--show-xref"}));
    while (std::getline(xref, line)) {
        const size_t slash = line.find('/');
        const size_t offset = line.find("offset = ");
        if (slash == std::string::npos || offset == std::string::npos) continue;
        fOffsets[std::stoi(line.substr(0, slash))] = std::stoll(line.substr(offset + 9));
    }
}

std::string QpdfView::Run(std::vector<std::string> args) const {
    args.insert(args.begin(), fQpdf);
    args.push_back("--password=" + fPassword);
    args.push_back(fPath);
    const int status = RunTool(args, fFile);
    // 3: done, with warnings.
    if (status != 0 && status != 3) throw std::runtime_error("qpdf failed with status " + std::to_string(status));
    return ReadFile(fFile);
}

const Json& QpdfView::Object(const std::string& name) const {
    return fObjects.At(name == "trailer" ? name : "obj:" + name + " 0 R");
}

int QpdfView::ReferencedNumber(const Json& reference) { return std::stoi(reference.string); }

GBuffer QpdfView::FirstID() const {
    const std::string& id = Object("trailer").At("value").At("/ID").items.at(0).string;
    if (id.compare(0, 2, "b:") != 0) throw std::runtime_error("ID not in hex form");
    return FromHex(id.substr(2));
}

int QpdfView::FirstContentStream() const {
    const Json pages = ParseJson(Run({"--json", "--json-key=pages"}));
    return ReferencedNumber(pages.At("pages").items.at(0).At("contents").items.at(0));
}

std::string QpdfView::StoredStreamData(int number) const {
    const std::string file = ReadFile(fPath);
    const size_t length = static_cast<size_t>(
        Object(std::to_string(number)).At("stream").At("dict").At("/Length").number);
    size_t start = file.find("stream", static_cast<size_t>(fOffsets.at(number)));
    if (start == std::string::npos) throw std::runtime_error("no stream keyword");
    start += 6;
    if (file.compare(start, 2, "\r\n") == 0) {
        start += 2;
    } else if (file[start] == '\n') {
        start += 1;
    }
    return file.substr(start, length);
}

std::string QpdfView::DecryptedStreamData(int number) const {
    return Run({"--show-object=" + std::to_string(number), "--raw-stream-data"});
}

}  // namespace sectest
