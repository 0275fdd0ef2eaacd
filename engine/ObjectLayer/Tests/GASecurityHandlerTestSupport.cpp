#include "GASecurityHandlerTestSupport.h"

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


namespace sectest {

// ---------------------------------------------------------------------------
// Bytes and files

std::string ToHex(const GBuffer& bytes) {
    return ovtest::HexText(
        std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())));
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
            const std::string& s = value.text;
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

int QpdfView::ReferencedNumber(const Json& reference) { return std::stoi(reference.text); }

GBuffer QpdfView::FirstID() const {
    const std::string& id = Object("trailer").At("value").At("/ID").items.at(0).text;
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
