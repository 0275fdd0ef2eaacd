#include "GFFontSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>
#include <mutex>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GCharCode.h"
#include "GFEncoding.h"
#include "GFFileManager.h"
#include "GFFontProgram.h"
#include "GName.h"
#include "GUnicodeEncoding.h"
#include "GFException.h"

namespace {

std::mutex gGFSystemMutex;
std::unique_ptr<GFParsedStreamManager> gGFSystemManager;

}  // namespace

GFParsedStreamManager::~GFParsedStreamManager() = default;

bool GFParsedStreamManager::ParseFontFile(const std::string& path, int32_t, GFParsedStream& out) {
    try {
        out = GFFont::FromPath(path).GetParsedStream();
        return true;
    } catch (const GFException&) {
        return false;
    }
}

bool GFParsedStreamManager::FindFont(const std::string& name, const char* formatClass, bool, GFFont& out) {
    if (name.empty()) return false;
    // The catalogue kinds of a format class; no class (or an unknown one)
    // takes any kind that can show text.
    const std::string format = formatClass ? formatClass : "";
    std::vector<int32_t> kinds;
    if (format == "FontType1")
        kinds = {GFFileManager::kKindType1, GFFileManager::kKindCFF};
    else if (format == "FontOTFCFF")
        kinds = {GFFileManager::kKindOpenTypeCFF};
    else if (format == "FontTrueType")
        kinds = {GFFileManager::kKindTrueType};
    else
        kinds = {GFFileManager::kKindType1, GFFileManager::kKindOpenTypeCFF, GFFileManager::kKindTrueType,
                 GFFileManager::kKindCFF};
    GFFileManager& catalogue = GFFileManager::Instance();
    for (int32_t kind : kinds) {
        GFFileManager::Entry entry;
        if (!catalogue.FindFont(name, kind, entry)) continue;
        try {
            out = entry.LoadFont();
            return true;
        } catch (const GFException&) {
            // A file that no longer parses stands for no font; the next kind may.
        }
    }
    return false;
}

bool GFParsedStreamManager::FindMMType1Font(const std::string&, GFFont&) { return false; }

bool GFParsedStreamManager::LoadPredefinedCMap(const std::string& name, GFCMapCID& out) {
    GFCMapCID cmap = GFCMapCID::Predefined(name);
    if (!cmap.IsLoaded()) return false;
    out = cmap;
    return true;
}

GFParsedStreamManager* GFFontSystem::GetManager() {
    std::lock_guard<std::mutex> lock(gGFSystemMutex);
    if (!gGFSystemManager) gGFSystemManager.reset(new GFParsedStreamManager());
    return gGFSystemManager.get();
}

void GFFontSystem::SetManager(GFParsedStreamManager* manager) {
    std::lock_guard<std::mutex> lock(gGFSystemMutex);
    gGFSystemManager.reset(manager);
}

void GFFontSystem::Reset() { SetManager(nullptr); }

GAObject GFCreateFontDictFromDescription(const GString&, int32_t, const GADoc&) { return GADict(); }

namespace {

GAName GFFSName(const GADoc& document, const std::string& text) {
    return GAName(document, GBuffer(text.data(), static_cast<int32_t>(text.size())), kGADirect);
}

GANumber GFFSNumber(const GADoc& document, double value) { return GANumber(document, value, kGADirect); }

// The glyph name of a character: its name in the Adobe glyph list, else
// "uniXXXX" (or "uXXXXX" beyond the basic plane).
std::string GFFSGlyphName(uint32_t unicode) {
    GBuffer name;
    if (unicode <= 0xFFFF && GUnicodeEncoding::Instance()->GlyphNameOf(GCharCode(static_cast<uint16_t>(unicode)), name) &&
        !name.IsEmpty())
        return GBufferToStdString(name);
    char text[16];
    std::snprintf(text, sizeof text, unicode <= 0xFFFF ? "uni%04X" : "u%05X", unicode);
    return text;
}

// The ToUnicode map of a simple encoding: one bfchar entry per code used.
std::string GFFSToUnicodeCMap(const GFEncodingSimple& encoding) {
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    for (int32_t code : encoding.GetUsedCodes())
        if (encoding.GetUnicode(code) != 0)
            entries.emplace_back(static_cast<uint32_t>(code), encoding.GetUnicode(code));
    return GFToUnicodeCMap(entries, 1);
}

GAStream GFFSStream(const GADoc& document, const GADict& dict, const std::string& data) {
    return GAStream(document, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), GTable<GAFilter>(),
                    kGAIndirect);
}

}  // namespace

std::string GFToUnicodeCMap(const std::vector<std::pair<uint32_t, uint32_t>>& entries, int32_t codeBytes) {
    const char* codeFormat = codeBytes == 2 ? "<%04X>" : "<%02X>";
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n";
    out += codeBytes == 2 ? "<0000> <FFFF>\n" : "<00> <FF>\n";
    out += "endcodespacerange\n";
    for (size_t at = 0; at < entries.size(); at += 100) {
        const size_t n = std::min<size_t>(100, entries.size() - at);
        out += std::to_string(n) + " beginbfchar\n";
        for (size_t i = at; i < at + n; ++i) {
            char line[48];
            std::snprintf(line, sizeof line, codeFormat, entries[i].first);
            out += line;
            uint32_t u = entries[i].second;
            if (u <= 0xFFFF) {
                std::snprintf(line, sizeof line, " <%04X>\n", u);
            } else {
                u -= 0x10000;
                std::snprintf(line, sizeof line, " <%04X%04X>\n", 0xD800 + (u >> 10), 0xDC00 + (u & 0x3FF));
            }
            out += line;
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// Simple encodings only: a TrueType or Type 1 font dictionary whose codes
// are named in "Differences", with the widths of the encoding and a
// ToUnicode map. `selector` 1 refers to the installed program, 2 and 3
// embed it (TrueType as FontFile2, OpenType CFF and bare CFF as FontFile3;
// a Type 1 program is not embedded here and gives no dictionary).
GAObject GFCreateFontDictForEncoding(const GFEncoding& encoding, const GBuffer& data, int32_t selector,
                                     const GADoc& document) {
    const GFEncodingSimple* simple = dynamic_cast<const GFEncodingSimple*>(&encoding);
    const GFFont& font = encoding.GetFont();
    if (!simple || font.IsEmpty() || (selector != 1 && selector != 2 && selector != 3)) return GADict();
    const std::vector<int32_t> codes = simple->GetUsedCodes();
    if (codes.empty()) return GADict();
    const bool trueType = font.IsKindOf("FontTrueType");
    const GFFontProgram* program = font.GetProgram();
    const std::string& format = program->Format();
    const bool embed = selector != 1;
    if (embed && !trueType && format != "CFF") return GADict();
    std::string name = data.IsEmpty() ? font.GetName() : GBufferToStdString(data);
    for (char& c : name)
        if (c == ' ') c = '-';

    GADict dict(document, kGAIndirect);
    dict.Put(GName("Type"), GFFSName(document, "Font"));
    dict.Put(GName("Subtype"), GFFSName(document, trueType ? "TrueType" : "Type1"));
    dict.Put(GName("BaseFont"), GFFSName(document, name));
    const int32_t first = codes.front(), last = codes.back();
    dict.Put(GName("FirstChar"), GFFSNumber(document, first));
    dict.Put(GName("LastChar"), GFFSNumber(document, last));
    GAArray widths(document, kGADirect);
    for (int32_t code = first; code <= last; ++code)
        widths.Append(GFFSNumber(document, simple->IsFree(code) ? 0 : std::round(simple->GetWidth(code))));
    dict.Put(GName("Widths"), widths);

    GADict encodingDict(document, kGADirect);
    encodingDict.Put(GName("Type"), GFFSName(document, "Encoding"));
    GAArray differences(document, kGADirect);
    int32_t expected = -2;
    for (int32_t code : codes) {
        if (code != expected) differences.Append(GFFSNumber(document, code));
        const uint32_t u = simple->GetUnicode(code);
        differences.Append(GFFSName(document, u == 0x20 ? "space" : (u ? GFFSGlyphName(u) : ".notdef")));
        expected = code + 1;
    }
    encodingDict.Put(GName("Differences"), differences);
    dict.Put(GName("Encoding"), encodingDict);

    FT_Face face = program->Face();
    const double scale = program->Scale();
    GADict descriptor(document, kGAIndirect);
    descriptor.Put(GName("Type"), GFFSName(document, "FontDescriptor"));
    descriptor.Put(GName("FontName"), GFFSName(document, name));
    descriptor.Put(GName("Flags"), GFFSNumber(document, 32));  // nonsymbolic: codes are named
    GAArray box(document, kGADirect);
    for (double v : {double(face->bbox.xMin), double(face->bbox.yMin), double(face->bbox.xMax), double(face->bbox.yMax)})
        box.Append(GFFSNumber(document, std::round(v * scale)));
    descriptor.Put(GName("FontBBox"), box);
    descriptor.Put(GName("ItalicAngle"), GFFSNumber(document, 0));
    descriptor.Put(GName("Ascent"), GFFSNumber(document, std::round(face->ascender * scale)));
    descriptor.Put(GName("Descent"), GFFSNumber(document, std::round(face->descender * scale)));
    descriptor.Put(GName("CapHeight"), GFFSNumber(document, std::round(face->ascender * scale)));
    descriptor.Put(GName("StemV"), GFFSNumber(document, 80));
    if (embed) {
        const GBuffer& bytes = program->Data();
        GADict fileDict(document, kGADirect);
        if (trueType) {
            fileDict.Put(GName("Length1"), GFFSNumber(document, bytes.Length()));
        } else {
            fileDict.Put(GName("Subtype"), GFFSName(document, FT_IS_SFNT(face) ? "OpenType" : "Type1C"));
        }
        GAStream file(document, fileDict, bytes, GTable<GAFilter>(), kGAIndirect);
        descriptor.Put(GName(trueType ? "FontFile2" : "FontFile3"), file);
    }
    dict.Put(GName("FontDescriptor"), descriptor);
    dict.Put(GName("ToUnicode"), GFFSStream(document, GADict(document, kGADirect), GFFSToUnicodeCMap(*simple)));
    return dict;
}

GAObject GFCreateFontDict(const GFFont&, const GADoc&, bool, int32_t, const GString&,
                          const std::map<std::string, double>*, int32_t, bool) {
    return GADict();
}
