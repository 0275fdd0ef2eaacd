#include "GFFontFile.h"

#include <cstring>
#include <string>

#include "GFException.h"
#include "GFFont.h"
#include "GFSfntTables.h"

namespace {

[[noreturn]] void GFFontFileFail(const char* what) { throw GFException(kGFErrFontUnreadable, GFReport(what)); }

int32_t GFHexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The position just past `text` in `data` from `from`, or -1.
int32_t GFFindAfter(const GBuffer& data, int32_t from, const char* text) {
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = from; i + n <= data.Length(); ++i)
        if (std::memcmp(data.Data() + i, text, n) == 0) return i + n;
    return -1;
}

}  // namespace

GFFontFile GFFontFile::FromProgram(const GBuffer& program) {
    if (GFSfntTables::IsSfnt(program)) {
        const GFSfntTables tables(program);
        if (!tables.HasCFFOutlines()) {
            if (!tables.Has("glyf") || !tables.Has("loca")) GFFontFileFail("sfnt file without outlines");
            GFFontFile out;
            out.fKind = kTrueType;
            out.fData = program;
            out.fLength1 = program.Length();
            return out;
        }
        GBuffer cff;
        if (!tables.Get("CFF ", cff)) GFFontFileFail("OpenType file without a CFF table");
        return FromCFF(cff);
    }
    if (program.Length() >= 6 && program[0] == 0x80 && program[1] == 0x01) return FromPFB(program);
    if (program.Length() >= 2 && program[0] == '%' && program[1] == '!') return FromPFA(program);
    // A bare CFF program: major version 1, a header of at least 4 bytes.
    if (program.Length() >= 4 && program[0] == 1 && program[2] >= 4) return FromCFF(program);
    GFFontFileFail("not a font program");
}

GFFontFile GFFontFile::FromCFF(const GBuffer& cff) {
    // Parsed in full, so a damaged or hostile program fails here and not in
    // a reader of the written file.
    const GFFont font = GFFont::FromBuffer(cff);
    if (!font.IsKindOf("FontCFF")) GFFontFileFail("CFF table that is no CFF program");
    GFFontFile out;
    out.fKind = GFFontCFF(font).IsCIDKeyed() ? kCIDFontType0C : kType1C;
    out.fData = cff;
    return out;
}

GFFontFile GFFontFile::FromPFB(const GBuffer& program) {
    GFFontFile out;
    out.fKind = kType1;
    int32_t at = 0;
    int32_t part = 1;  // 1 clear text, 2 binary, 3 trailer
    while (at + 2 <= program.Length()) {
        if (program[at] != 0x80) GFFontFileFail("PFB segment without its marker");
        const uint8_t type = program[at + 1];
        if (type == 3) break;
        if (at + 6 > program.Length()) GFFontFileFail("PFB segment header cut");
        const uint32_t length = uint32_t(program[at + 2]) | (uint32_t(program[at + 3]) << 8) |
                                (uint32_t(program[at + 4]) << 16) | (uint32_t(program[at + 5]) << 24);
        at += 6;
        if (length > static_cast<uint32_t>(program.Length() - at)) GFFontFileFail("PFB segment past the end");
        if (type == 2 && part == 1) part = 2;
        else if (type == 1 && part == 2) part = 3;
        else if (type != 1 && type != 2) GFFontFileFail("PFB segment of unknown type");
        out.fData.Append(program.Data() + at, static_cast<int32_t>(length));
        (part == 1 ? out.fLength1 : part == 2 ? out.fLength2 : out.fLength3) += static_cast<int32_t>(length);
        at += static_cast<int32_t>(length);
    }
    if (out.fLength1 == 0 || out.fLength2 == 0) GFFontFileFail("PFB file without clear text and binary parts");
    return out;
}

GFFontFile GFFontFile::FromPFA(const GBuffer& program) {
    // The clear text ends with "eexec" and one line end; the encrypted part
    // that follows is binary or hexadecimal; the trailer is the zeros before
    // the last "cleartomark" and what follows it.
    int32_t binaryStart = GFFindAfter(program, 0, "eexec");
    if (binaryStart < 0) GFFontFileFail("PFA file without eexec");
    if (binaryStart + 1 < program.Length() && program[binaryStart] == '\r' && program[binaryStart + 1] == '\n')
        binaryStart += 2;
    else if (binaryStart < program.Length() && (program[binaryStart] == '\r' || program[binaryStart] == '\n' ||
                                                program[binaryStart] == ' ' || program[binaryStart] == '\t'))
        binaryStart += 1;
    int32_t trailerStart = -1;
    for (int32_t at = binaryStart; (at = GFFindAfter(program, at, "cleartomark")) >= 0;) trailerStart = at - 11;
    if (trailerStart < 0) GFFontFileFail("PFA file without its trailer");
    // The trailer holds 512 zeros: no more are taken, so an encrypted part
    // that happens to end in a zero digit or a line-end byte keeps it.
    int32_t zeros = 0;
    while (trailerStart > binaryStart && zeros < 512) {
        const uint8_t c = program[trailerStart - 1];
        if (c != '0' && c != '\r' && c != '\n' && c != ' ' && c != '\t') break;
        if (c == '0') ++zeros;
        --trailerStart;
    }
    if (zeros == 512 && trailerStart > binaryStart && program[trailerStart - 1] == '\n') --trailerStart;
    if (zeros == 512 && trailerStart > binaryStart && program[trailerStart - 1] == '\r') --trailerStart;
    bool hex = trailerStart - binaryStart >= 4;
    for (int32_t i = binaryStart; hex && i < binaryStart + 4; ++i) hex = GFHexValue(program[i]) >= 0;
    GFFontFile out;
    out.fKind = kType1;
    out.fData.Append(program.Data(), binaryStart);
    out.fLength1 = binaryStart;
    if (hex) {
        int32_t high = -1;
        for (int32_t i = binaryStart; i < trailerStart; ++i) {
            const int32_t value = GFHexValue(program[i]);
            if (value < 0) continue;  // line ends and blanks between the digits
            if (high < 0) {
                high = value;
            } else {
                out.fData.AppendByte(static_cast<uint8_t>((high << 4) | value));
                high = -1;
            }
        }
    } else {
        out.fData.Append(program.Data() + binaryStart, trailerStart - binaryStart);
    }
    out.fLength2 = out.fData.Length() - out.fLength1;
    out.fData.Append(program.Data() + trailerStart, program.Length() - trailerStart);
    out.fLength3 = program.Length() - trailerStart;
    if (out.fLength2 == 0) GFFontFileFail("PFA file without an encrypted part");
    return out;
}
