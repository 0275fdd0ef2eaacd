#pragma once
// Helpers of the filter object and filter chain tests: reading streams to
// their end, sample data, a small LZW encoder (the engine has none), PDF
// syntax written from and read into objects of a test document, fixture
// PDF files, and qpdf as the outside judge of stream data.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GTable.h"
#include "OvTestSupport.h"


namespace filterobjtest {

using ByteString = std::string;

inline GBuffer Buf(const ByteString& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }
inline ByteString Str(const GBuffer& b) { return ByteString(reinterpret_cast<const char*>(b.Data()), b.Length()); }
inline GMemoryInStream* Source(const ByteString& s) { return new GMemoryInStream(new GBuffer(Buf(s))); }

// Everything the stream delivers, asked for `max` bytes at a time; stops
// (failing the test) after `limit` bytes, so a stream that never ends
// cannot hang a test.
inline ByteString ReadAll(GInStream& stream, int32_t max = 4096, size_t limit = 64u << 20) {
    ByteString out;
    GBuffer piece;
    for (;;) {
        const int32_t n = stream.Read(piece, max);
        if (n < 0) break;
        out.append(reinterpret_cast<const char*>(piece.Data()), static_cast<size_t>(piece.Length()));
        if (out.size() > limit) {
            ADD_FAILURE() << "stream delivers without end";
            break;
        }
    }
    return out;
}

inline ByteString ReadAllAndDelete(GInStream* stream, int32_t max = 4096) {
    std::unique_ptr<GInStream> owned(stream);
    return ReadAll(*owned, max);
}

// Deterministic bytes: a gradient with noise, like the rows of a scanned
// picture, so that predictors and compressors have something to do.
inline ByteString Picture(size_t n, uint32_t seed) {
    ByteString out(n, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<char>((i * 7 / 5 + ((x >> 16) & 7)) & 0xFF);
    }
    return out;
}

inline ByteString Text(size_t n) {
    static const char kWords[] = "the quick brown fox jumps over the lazy dog 0123456789 ";
    ByteString out;
    for (size_t i = 0; out.size() < n; ++i) out += kWords[(i * 7) % (sizeof kWords - 1)];
    return out.substr(0, n);
}

// LZW as the PDF standard has it (codes of 9 to 12 bits, most significant
// bit first, 256 clears the table and 257 ends the data); early change 1
// makes the codes one bit wider one code sooner.
inline ByteString LZWEncode(const ByteString& data, int earlyChange = 1) {
    ByteString out;
    uint32_t bitBuffer = 0;
    int bitCount = 0;
    int width = 9;
    const auto put = [&](int code) {
        bitBuffer = (bitBuffer << width) | static_cast<uint32_t>(code);
        bitCount += width;
        while (bitCount >= 8) {
            out += static_cast<char>((bitBuffer >> (bitCount - 8)) & 0xFF);
            bitCount -= 8;
        }
    };
    std::map<ByteString, int> table;
    int next = 258;
    const auto widthFor = [&](int count) {
        const int limit = count + earlyChange;
        return limit > 2048 ? 12 : limit > 1024 ? 11 : limit > 512 ? 10 : 9;
    };
    put(256);
    ByteString w;
    for (char c : data) {
        ByteString wc = w + c;
        if (wc.size() == 1 || table.count(wc)) {
            w = wc;
            continue;
        }
        put(w.size() == 1 ? static_cast<uint8_t>(w[0]) : table[w]);
        table[wc] = next++;
        width = widthFor(next);
        if (next >= 4094) {
            put(256);
            table.clear();
            next = 258;
            width = 9;
        }
        w = ByteString(1, c);
    }
    if (!w.empty()) {
        put(w.size() == 1 ? static_cast<uint8_t>(w[0]) : table[w]);
        ++next;
        width = widthFor(next);
    }
    put(257);
    if (bitCount > 0) out += static_cast<char>((bitBuffer << (8 - bitCount)) & 0xFF);
    return out;
}

// ---------------------------------------------------------------------------
// PDF syntax of objects

inline ByteString NameText(const GBuffer& bytes) {
    ByteString out = "/";
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t c = bytes[i];
        if (c <= 0x20 || c >= 0x7F || std::strchr("()<>[]{}/%#", c)) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The object in PDF syntax; a stream writes as a reference through `refer`.
inline ByteString Syntax(const GAObject& object, const std::function<ByteString(const GAStream&)>& refer = nullptr) {
    switch (object.GetType()) {
        case kGANull:
            return "null";
        case kGABool:
            return GABool(object).GetValue() ? "true" : "false";
        case kGANumber: {
            GBuffer text;
            GBuffer::FormatReal(GANumber(object).GetValue(), text, false);
            return Str(text);
        }
        case kGAName: {
            GBuffer bytes;
            GAName(object).GetString(bytes);
            return NameText(bytes);
        }
        case kGAString: {
            GBuffer bytes;
            GAString(object).GetBytes(bytes);
            ByteString out = "<";
            for (int32_t i = 0; i < bytes.Length(); ++i) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
                out += hex;
            }
            return out + ">";
        }
        case kGAArray: {
            const GAArray array(object);
            ByteString out = "[";
            GAObject element;
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                array.Get(element, i);
                out += " " + Syntax(element, refer);
            }
            return out + " ]";
        }
        case kGADict: {
            // Sorted by key, so that texts compare.
            std::map<ByteString, ByteString> entries;
            GADictIterator it((GADict(object)));
            GName key("");
            GAObject value;
            while (it.Next(key, value)) entries[NameText(key.GetText())] = Syntax(value, refer);
            ByteString out = "<<";
            for (const auto& entry : entries) out += " " + entry.first + " " + entry.second;
            return out + " >>";
        }
        case kGAStream:
            if (refer) return refer(GAStream(object));
            return "null";
        default:
            return "null";
    }
}

// Reads PDF syntax (as qpdf prints objects) into objects of a document,
// made in the given mode (direct objects, as a file-backed document holds
// them, or in-memory ones). A reference is handed to `resolve` with its
// object number; under the keys of the outermost dictionary that `follow`
// refuses, references read as null.
class SyntaxReader {
public:
    using Resolver = std::function<GAObject(int32_t number)>;
    using KeyFilter = std::function<bool(const GName& key)>;

    SyntaxReader(const GADoc& doc, const ByteString& text, Resolver resolve = nullptr, int32_t mode = kGADirect,
                 KeyFilter follow = nullptr)
        : fDoc(doc), fText(text), fPos(0), fResolve(std::move(resolve)), fMode(mode), fFollow(std::move(follow)) {}

    GAObject Read() {
        SkipSpace();
        if (fPos >= fText.size()) return GAObject();
        const char c = fText[fPos];
        if (fText.compare(fPos, 2, "<<") == 0) return ReadDict();
        if (c == '[') return ReadArray();
        if (c == '/') return GAName(fDoc, Buf(ReadName()), fMode);
        if (c == '(') return GAString(fDoc, Buf(ReadLiteral()), fMode);
        if (c == '<') return GAString(fDoc, Buf(ReadHex()), fMode);
        const ByteString word = ReadWord();
        if (word == "true" || word == "false") return GABool(fDoc, word == "true", fMode);
        if (word == "null" || word.empty()) return GAObject();
        // A number, or the first of "n g R".
        const size_t mark = fPos;
        SkipSpace();
        const ByteString generation = ReadWord();
        SkipSpace();
        if (!generation.empty() && IsInteger(word) && IsInteger(generation) && fPos < fText.size() &&
            fText[fPos] == 'R') {
            ++fPos;
            return fResolve && fResolving ? fResolve(std::atoi(word.c_str())) : GAObject();
        }
        fPos = mark;
        return GANumber(fDoc, std::strtod(word.c_str(), nullptr), fMode);
    }

private:
    static bool IsDelimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr; }
    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0; }
    static bool IsInteger(const ByteString& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == ByteString::npos;
    }

    void SkipSpace() {
        while (fPos < fText.size() && IsSpace(fText[fPos])) ++fPos;
    }
    ByteString ReadWord() {
        const size_t start = fPos;
        while (fPos < fText.size() && !IsSpace(fText[fPos]) && !IsDelimiter(fText[fPos])) ++fPos;
        return fText.substr(start, fPos - start);
    }
    ByteString ReadName() {
        ++fPos;
        ByteString out;
        while (fPos < fText.size() && !IsSpace(fText[fPos]) && !IsDelimiter(fText[fPos])) {
            if (fText[fPos] == '#' && fPos + 2 < fText.size()) {
                out += static_cast<char>(std::strtol(fText.substr(fPos + 1, 2).c_str(), nullptr, 16));
                fPos += 3;
            } else {
                out += fText[fPos++];
            }
        }
        return out;
    }
    ByteString ReadLiteral() {
        ++fPos;
        ByteString out;
        int depth = 1;
        while (fPos < fText.size()) {
            const char c = fText[fPos++];
            if (c == '\\' && fPos < fText.size()) {
                out += fText[fPos++];
                continue;
            }
            if (c == '(') ++depth;
            if (c == ')' && --depth == 0) break;
            out += c;
        }
        return out;
    }
    ByteString ReadHex() {
        ++fPos;
        ByteString digits;
        while (fPos < fText.size() && fText[fPos] != '>') {
            if (!IsSpace(fText[fPos])) digits += fText[fPos];
            ++fPos;
        }
        ++fPos;
        if (digits.size() % 2) digits += '0';
        ByteString out;
        for (size_t i = 0; i < digits.size(); i += 2)
            out += static_cast<char>(std::strtol(digits.substr(i, 2).c_str(), nullptr, 16));
        return out;
    }
    GAObject ReadDict() {
        fPos += 2;
        const GADict dict(fDoc, fMode);
        const bool outermost = fDepth++ == 0;
        for (;;) {
            SkipSpace();
            if (fPos >= fText.size()) break;
            if (fText.compare(fPos, 2, ">>") == 0) {
                fPos += 2;
                break;
            }
            if (fText[fPos] != '/') {
                ++fPos;
                continue;
            }
            const GName key(Buf(ReadName()));
            const bool resolving = fResolving;
            if (outermost && fFollow) fResolving = fFollow(key);
            const GAObject value = Read();
            fResolving = resolving;
            if (value.GetType() != kGANull) dict.Put(key, value);
        }
        --fDepth;
        return dict;
    }
    GAObject ReadArray() {
        ++fPos;
        const GAArray array(fDoc, fMode);
        for (;;) {
            SkipSpace();
            if (fPos >= fText.size()) break;
            if (fText[fPos] == ']') {
                ++fPos;
                break;
            }
            array.Append(Read());
        }
        return array;
    }

    GADoc fDoc;
    ByteString fText;
    size_t fPos;
    Resolver fResolve;
    int32_t fMode;
    KeyFilter fFollow;
    int32_t fDepth = 0;
    bool fResolving = true;
};

// ---------------------------------------------------------------------------
// Files and programs

inline ByteString ReadFile(const std::string& path) {
    const std::string bytes = ovtest::ReadFileBytes(path);
    return ByteString(bytes.begin(), bytes.end());
}

inline void WriteFile(const std::string& path, const ByteString& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool HaveTool(const std::string& name) { return ovtest::HaveTool(name); }

// Runs a program with an argument vector (never a shell), its standard
// output into `output`; its exit status, or -1.
inline int RunTool(const std::vector<std::string>& args, const std::string& output) {
    ovtest::ToolStreams streams;
    streams.output = output;
    return ovtest::RunTool(args, streams);
}

// qpdf's view of the objects of one PDF file.
class Qpdf {
public:
    Qpdf(const std::string& pdf, const std::string& scratchFile) : fPdf(pdf), fOut(scratchFile) {}

    // The object's text: the dictionary of a stream (with `isStream` set).
    bool Show(int32_t number, ByteString& text, bool& isStream) const {
        if (!Run({"--show-object=" + std::to_string(number)}, text)) return false;
        isStream = text.compare(0, 16, "Object is stream") == 0;
        if (isStream) text = text.substr(text.find("<<"));
        return true;
    }
    bool Raw(int32_t number, ByteString& data) const {
        return Run({"--show-object=" + std::to_string(number), "--raw-stream-data"}, data);
    }
    // `all`: the image codecs decode too.
    bool Filtered(int32_t number, ByteString& data, bool all = false) const {
        std::vector<std::string> args = {"--show-object=" + std::to_string(number), "--filtered-stream-data"};
        if (all) args.push_back("--decode-level=all");
        return Run(args, data);
    }

private:
    bool Run(std::vector<std::string> args, ByteString& out) const {
        args.insert(args.begin(), "qpdf");
        args.push_back(fPdf);
        const int rc = RunTool(args, fOut);
        out = ReadFile(fOut);
        // 3: done, with warnings.
        return rc == 0 || rc == 3;
    }

    std::string fPdf;
    std::string fOut;
};

// A PDF file of a catalog (object 1) and the given objects from number 2 on,
// each a text and, for a stream, its data.
struct FixtureObject {
    ByteString text;
    bool isStream;
    ByteString data;
};

inline ByteString FixturePDF(const std::vector<FixtureObject>& objects) {
    ByteString out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    const auto add = [&](int32_t number, const ByteString& body) {
        offsets.push_back(out.size());
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    add(1, "<< /Type /Catalog >>");
    for (size_t i = 0; i < objects.size(); ++i) {
        const FixtureObject& o = objects[i];
        if (!o.isStream) {
            add(static_cast<int32_t>(i + 2), o.text);
            continue;
        }
        // The text ends with ">>": Length goes in front of it.
        ByteString dict = o.text.substr(0, o.text.rfind(">>")) + "/Length " + std::to_string(o.data.size()) + " >>";
        add(static_cast<int32_t>(i + 2), dict + "\nstream\n" + o.data + "\nendstream");
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace filterobjtest
