#include "GFFontSystem.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>
#include <mutex>
#include <set>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GCharCode.h"
#include "GFEncoding.h"
#include "GFEncodingNormalizer.h"
#include "GFFileManager.h"
#include "GFFontFile.h"
#include "GFSubset.h"
#include "GFFontProgram.h"
#include "GName.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GFException.h"
#include "GFFreeType.h"
#include FT_CID_H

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

namespace {

// Where the installed CMap resources are: each character collection's
// CMaps in a folder of its own (Adobe-Japan1/UniJIS-UCS2-H), or all in one.
std::vector<std::string> gGFCMapFolders = {"/usr/share/poppler/cMap", "/usr/share/fonts/cmap"};
// The programs read, by name; empty for a name that has none. The texts are
// kept rather than their parse: a parse's count is one thread's.
std::map<std::string, std::string> gGFCMapPrograms;
std::mutex gGFCMapMutex;
// The largest predefined CMaps are a few hundred kilobytes.
constexpr long kGFCMapProgramLimit = 4L << 20;
// How many names without a program are remembered.
constexpr size_t kGFCMapMissingKept = 1024;
// CMaps that use others: a vertical one uses its horizontal one.
constexpr int32_t kGFCMapUseDepth = 8;

// A resource name, never a path.
bool GFCMapResourceName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

bool GFCMapReadProgram(const std::string& path, std::string& out) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kGFCMapProgramLimit) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string text(static_cast<size_t>(info.st_size), '\0');
    const size_t read = std::fread(&text[0], 1, text.size(), file);
    std::fclose(file);
    if (read != text.size()) return false;
    out.swap(text);
    return true;
}

std::string GFCMapProgramOf(const std::string& name) {
    std::lock_guard<std::mutex> lock(gGFCMapMutex);
    const auto found = gGFCMapPrograms.find(name);
    if (found != gGFCMapPrograms.end()) return found->second;
    std::string program;
    for (const std::string& folder : gGFCMapFolders) {
        if (GFCMapReadProgram(folder + "/" + name, program)) break;
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        std::vector<std::string> collections;
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') collections.push_back(entry->d_name);
        }
        closedir(dir);
        std::sort(collections.begin(), collections.end());
        for (const std::string& collection : collections) {
            if (GFCMapReadProgram(folder + "/" + collection + "/" + name, program)) break;
        }
        if (!program.empty()) break;
    }
    // Names that a file makes up are not kept beyond a bound.
    if (!program.empty() || gGFCMapPrograms.size() < kGFCMapMissingKept) gGFCMapPrograms[name] = program;
    return program;
}

// Which setting of the folders the CMaps a thread has parsed come from.
std::atomic<uint64_t> gGFCMapGeneration{0};

// The CMaps this thread has parsed, by name: every font that names one
// shares its parse, whose count only this thread touches.
struct GFCMapParsed {
    uint64_t generation = 0;
    std::map<std::string, GFCMapCID> byName;
};

GFCMapParsed& GFCMapThreadParsed() {
    thread_local GFCMapParsed parsed;
    const uint64_t generation = gGFCMapGeneration.load();
    if (parsed.generation != generation) {
        parsed.byName.clear();
        parsed.generation = generation;
    }
    return parsed;
}

bool GFCMapLoadNamed(const std::string& name, GFCMapCID& out, int32_t depth) {
    GFCMapCID cmap = GFCMapCID::Predefined(name);
    GFCMapParsed& parsed = GFCMapThreadParsed();
    const auto known = parsed.byName.find(name);
    if (!cmap.IsLoaded() && known != parsed.byName.end()) cmap = known->second;
    if (!cmap.IsLoaded()) {
        if (depth > kGFCMapUseDepth || !GFCMapResourceName(name)) return false;
        const std::string program = GFCMapProgramOf(name);
        if (program.empty()) return false;
        try {
            cmap = GFCMapCID::ParsePredefined(GBuffer(program.data(), static_cast<int32_t>(program.size())));
        } catch (const GException&) {
            return false;
        }
        const std::string used = cmap.GetUseCMapName();
        if (!used.empty()) {
            GFCMapCID parent;
            if (used == name || !GFCMapLoadNamed(used, parent, depth + 1) || !cmap.SetParent(parent)) return false;
        }
        // The installed programs bound how many there are.
        GFCMapThreadParsed().byName[name] = cmap;
    }
    out = cmap;
    return true;
}

}  // namespace

bool GFParsedStreamManager::LoadPredefinedCMap(const std::string& name, GFCMapCID& out) {
    return GFCMapLoadNamed(name, out, 0);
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

void GFFontSystem::Reset() {
    SetManager(nullptr);
    // The CMaps read go with the layer; the calling thread lets go of its
    // parses now, others at their next load.
    {
        std::lock_guard<std::mutex> lock(gGFCMapMutex);
        gGFCMapPrograms.clear();
        ++gGFCMapGeneration;
    }
    GFCMapThreadParsed();
}

void GFFontSystem::SetCMapFolders(const std::vector<std::string>& folders) {
    std::lock_guard<std::mutex> lock(gGFCMapMutex);
    gGFCMapFolders = folders;
    gGFCMapPrograms.clear();
    ++gGFCMapGeneration;
}

std::vector<std::string> GFFontSystem::GetCMapFolders() {
    std::lock_guard<std::mutex> lock(gGFCMapMutex);
    return gGFCMapFolders;
}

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

// The subset of a program for the glyphs of the codes in use, in the form
// `bytes` has (an sfnt file, or a bare CFF program); `name` gets the
// subset's tag. False when the program cannot be subset.
bool GFFSSubset(GBuffer& bytes, const std::vector<int32_t>& codes, const GFEncodingSimple& encoding,
                std::string& name) {
    std::set<uint32_t> glyphs;
    for (int32_t code : codes) glyphs.insert(encoding.GetGlyph(code));
    GFFontFile cut;
    try {
        if (!GFSubsetFontFile(GFFontFile::FromProgram(bytes), glyphs, cut)) return false;
    } catch (const GException&) {
        return false;
    }
    bytes = cut.GetData();
    name = GFSubsetTag(name, glyphs) + "+" + name;
    return true;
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
// ToUnicode map. `selector` 1 refers to the installed program, 2 embeds it
// and 3 embeds the subset of the glyphs of the codes in use, its name
// tagged (TrueType as FontFile2, OpenType CFF and bare CFF as FontFile3; a
// Type 1 program is not embedded here and gives no dictionary; a program
// the subsetter cannot take is embedded whole).
// A font descriptor of the program's metrics in text space, without the
// program itself.
GADict GFFSDescriptor(const GADoc& document, const std::string& name, int32_t flags, const GFFontProgram& program) {
    FT_Face face = program.Face();
    const double scale = program.Scale();
    GADict descriptor(document, kGAIndirect);
    descriptor.Put(GName("Type"), GFFSName(document, "FontDescriptor"));
    descriptor.Put(GName("FontName"), GFFSName(document, name));
    descriptor.Put(GName("Flags"), GFFSNumber(document, flags));
    GAArray box(document, kGADirect);
    for (double v : {double(face->bbox.xMin), double(face->bbox.yMin), double(face->bbox.xMax), double(face->bbox.yMax)})
        box.Append(GFFSNumber(document, std::round(v * scale)));
    descriptor.Put(GName("FontBBox"), box);
    descriptor.Put(GName("ItalicAngle"), GFFSNumber(document, 0));
    descriptor.Put(GName("Ascent"), GFFSNumber(document, std::round(face->ascender * scale)));
    descriptor.Put(GName("Descent"), GFFSNumber(document, std::round(face->descender * scale)));
    descriptor.Put(GName("CapHeight"), GFFSNumber(document, std::round(face->ascender * scale)));
    descriptor.Put(GName("StemV"), GFFSNumber(document, 80));
    return descriptor;
}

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

    // Nonsymbolic: codes are named.
    GADict descriptor = GFFSDescriptor(document, name, 32, *program);
    if (embed) {
        GBuffer bytes = program->Data();
        // Selector 3 embeds the glyphs of the codes in use only; a CFF
        // subset is a bare CFF program.
        const bool subset = selector == 3 && GFFSSubset(bytes, codes, *simple, name);
        if (subset) {
            dict.Put(GName("BaseFont"), GFFSName(document, name));
            descriptor.Put(GName("FontName"), GFFSName(document, name));
        }
        GADict fileDict(document, kGADirect);
        if (trueType) {
            fileDict.Put(GName("Length1"), GFFSNumber(document, bytes.Length()));
        } else {
            fileDict.Put(GName("Subtype"), GFFSName(document, FT_IS_SFNT(program->Face()) && !subset ? "OpenType" : "Type1C"));
        }
        GAStream file(document, fileDict, bytes, GTable<GAFilter>(), kGAIndirect);
        descriptor.Put(GName(trueType ? "FontFile2" : "FontFile3"), file);
    }
    dict.Put(GName("FontDescriptor"), descriptor);
    dict.Put(GName("ToUnicode"), GFFSStream(document, GADict(document, kGADirect), GFFSToUnicodeCMap(*simple)));
    return dict;
}

namespace {

// Keeps the encoding the normalizer makes for the characters.
class GFFSEncodingMaker : public GFEncodingNormalizerPDF {
public:
    GFFSEncodingMaker() : GFEncodingNormalizerPDF(kSimpleOnly) {}
    const GFEncoding* GetEncoding() const { return fEncoding; }

protected:
    bool ApplyEncoding(const GBuffer&, GFEncoding* encoding, bool) override {
        fEncoding = encoding;
        return true;
    }
    void NormalizationFailed() override { fEncoding = nullptr; }

private:
    const GFEncoding* fEncoding = nullptr;
};

// The widths of CIDs as a W array, each CID measured by its glyph: runs of
// consecutive CIDs, each "first [w1 w2 ...]".
GAArray GFFSCIDWidths(const GADoc& document, const GFFont& font, const std::map<uint32_t, uint32_t>& glyphOfCID) {
    const GFGlyphMetrics metrics(font);
    GAArray widths(document, kGADirect);
    GAArray run;
    uint32_t next = 0;
    for (const auto& entry : glyphOfCID) {
        double w0 = 0, w1y = 0, vx = 0, vy = 0;
        try {
            metrics.Get(entry.second, w0, w1y, vx, vy);
        } catch (const GException&) {
            continue;
        }
        if (!run.IsValid() || entry.first != next) {
            if (run.IsValid()) widths.Append(run);
            widths.Append(GFFSNumber(document, entry.first));
            run = GAArray(document, kGADirect);
        }
        run.Append(GFFSNumber(document, std::round(w0)));
        next = entry.first + 1;
    }
    if (run.IsValid()) widths.Append(run);
    return widths;
}

// A composite font whose codes are its CIDs (Identity-H), for the glyphs of
// the characters given, or of every character the program maps when none
// are; embedded (`embedding` 0 or 2), embedded as a subset of those glyphs
// (3, with its CIDSet) or naming the installed program (1).
// - A TrueType program: CIDFontType2 whose CIDs are its glyphs (CIDToGIDMap
//   Identity), the program in FontFile2.
// - A CID-keyed CFF program: CIDFontType0 whose CIDs are the program's, in
//   its character collection; the bare program in FontFile3 (CIDFontType0C).
// - An OpenType file of CFF outlines not CID-keyed: CIDFontType0 whose CIDs
//   are its glyphs, in the Identity collection; the OpenType file in
//   FontFile3 (OpenType), since a bare CFF program under a CIDFont must be
//   CID-keyed. A bare CFF program of that kind is not written.
GAObject GFFSComposite(const GFFont& font, const GADoc& document, int32_t embedding,
                       const std::vector<uint32_t>& characters) {
    const GFFontProgram* program = font.GetProgram();
    FT_Face face = program->Face();
    const bool trueType = font.IsKindOf("FontTrueType");
    const GFFontCFF cff(font);
    const bool cidKeyed = !trueType && cff.IsCIDKeyed();
    if (!trueType && !cidKeyed && (!font.IsKindOf("FontCFF") || (embedding != 1 && !FT_IS_SFNT(face))))
        return GADict();
    std::vector<std::pair<uint32_t, uint32_t>> mapped;  // (glyph, character)
    if (characters.empty()) {
        FT_UInt glyph = 0;
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph))
            mapped.emplace_back(glyph, static_cast<uint32_t>(c));
    } else {
        for (uint32_t c : characters)
            if (const uint32_t glyph = font.GlyphByUnicode(c)) mapped.emplace_back(glyph, c);
    }
    // The CID of each glyph, and the first character that reaches it.
    std::map<uint32_t, uint32_t> glyphOfCID;
    std::vector<std::pair<uint32_t, uint32_t>> text;  // (CID, character)
    const bool byPlace = cidKeyed && !cff.IsIndexedByCID();
    std::sort(mapped.begin(), mapped.end());
    for (const auto& entry : mapped) {
        const int32_t cid = byPlace ? cff.GetCIDOfGlyph(entry.first) : static_cast<int32_t>(entry.first);
        if (cid <= 0 || !glyphOfCID.emplace(static_cast<uint32_t>(cid), entry.first).second) continue;
        text.emplace_back(static_cast<uint32_t>(cid), entry.second);
    }
    std::sort(text.begin(), text.end());
    std::string name = font.GetName();
    for (char& c : name)
        if (c == ' ') c = '-';

    // The program as its font file holds it.
    GBuffer bytes = program->Data();
    bool subset = false;
    try {
        if (cidKeyed && embedding != 1) bytes = GFFontFile::FromProgram(bytes).GetData();
    } catch (const GException&) {
        return GADict();
    }
    if (embedding == 3) {
        // A program the subsetter cannot take is embedded whole.
        std::set<uint32_t> kept;
        for (const auto& entry : glyphOfCID) kept.insert(cidKeyed ? entry.first : entry.second);
        GFFontFile cut;
        try {
            if (!trueType && !cidKeyed) {
                subset = GFSubsetOpenType(bytes, kept, bytes);
            } else if (GFSubsetFontFile(GFFontFile::FromProgram(bytes), kept, cut)) {
                bytes = cut.GetData();
                subset = true;
            }
        } catch (const GException&) {
        }
        if (subset) {
            std::set<uint32_t> glyphs;
            for (const auto& entry : glyphOfCID) glyphs.insert(entry.second);
            name = GFSubsetTag(name, glyphs) + "+" + name;
        }
    }
    // Symbolic: the glyphs are reached by CID.
    GADict descriptor = GFFSDescriptor(document, name, 4, *program);
    if (embedding != 1) {
        GADict fileDict(document, kGADirect);
        if (trueType)
            fileDict.Put(GName("Length1"), GFFSNumber(document, bytes.Length()));
        else
            fileDict.Put(GName("Subtype"), GFFSName(document, cidKeyed ? "CIDFontType0C" : "OpenType"));
        descriptor.Put(GName(trueType ? "FontFile2" : "FontFile3"),
                       GAStream(document, fileDict, bytes, GTable<GAFilter>(), kGAIndirect));
        if (subset) {
            // The CIDs the subset draws, as PDF/A asks of CIDFont subsets.
            GBuffer bits;
            try {
                bits = GFCIDSetOf(GFEncodingComposite(GFFont::FromBuffer(bytes), GFCMapCID::Predefined("Identity-H")));
            } catch (const GException&) {
                return GADict();
            }
            descriptor.Put(GName("CIDSet"),
                           GAStream(document, GADict(document, kGADirect), bits, GTable<GAFilter>(), kGAIndirect));
        }
    }

    GADict cidFont(document, kGAIndirect);
    cidFont.Put(GName("Type"), GFFSName(document, "Font"));
    cidFont.Put(GName("Subtype"), GFFSName(document, trueType ? "CIDFontType2" : "CIDFontType0"));
    cidFont.Put(GName("BaseFont"), GFFSName(document, name));
    // A CID-keyed program's own character collection.
    const char* registry = "Adobe";
    const char* ordering = "Identity";
    FT_Int supplement = 0;
    if (cidKeyed && (FT_Get_CID_Registry_Ordering_Supplement(face, &registry, &ordering, &supplement) != 0 ||
                     !registry || !ordering))
        return GADict();
    GADict system(document, kGADirect);
    system.Put(GName("Registry"), GAString(document, GBuffer(registry), kGADirect));
    system.Put(GName("Ordering"), GAString(document, GBuffer(ordering), kGADirect));
    system.Put(GName("Supplement"), GFFSNumber(document, supplement));
    cidFont.Put(GName("CIDSystemInfo"), system);
    cidFont.Put(GName("FontDescriptor"), descriptor);
    // Only a TrueType CIDFont maps CIDs to glyphs by a table; a CFF program
    // maps them itself.
    if (trueType) cidFont.Put(GName("CIDToGIDMap"), GFFSName(document, "Identity"));
    cidFont.Put(GName("W"), GFFSCIDWidths(document, font, glyphOfCID));

    GADict type0(document, kGAIndirect);
    type0.Put(GName("Type"), GFFSName(document, "Font"));
    type0.Put(GName("Subtype"), GFFSName(document, "Type0"));
    type0.Put(GName("BaseFont"), GFFSName(document, name));
    type0.Put(GName("Encoding"), GFFSName(document, "Identity-H"));
    GAArray descendants(document, kGADirect);
    descendants.Append(cidFont);
    type0.Put(GName("DescendantFonts"), descendants);
    type0.Put(GName("ToUnicode"), GFFSStream(document, GADict(document, kGADirect), GFToUnicodeCMap(text, 2)));
    return type0;
}

}  // namespace

// A simple font holds the text's characters in an encoding made for the
// program (its printable Latin characters on their code page 1252 codes,
// the others on free codes), written by GFCreateFontDictForEncoding;
// `embeddingMode` 1 names the installed program, 3 embeds a subset, 0 and 2
// embed it whole. A composite font is written over TrueType and CFF
// programs (GFFSComposite); instances of multiple-master fonts (`design`)
// are not written. The option and the forcing flag choose nothing more here.
GAObject GFCreateFontDict(const GFFont& font, const GADoc& document, bool composite, int32_t embeddingMode,
                          const GString& text, const std::map<std::string, double>* design, int32_t, bool) {
    if (font.IsEmpty() || (design && !design->empty())) return GADict();
    const std::vector<uint32_t> characters = GFCharactersOf(text);
    if (std::find(characters.begin(), characters.end(), 0u) != characters.end()) return GADict();
    if (composite) return GFFSComposite(font, document, embeddingMode, characters);
    GFFSEncodingMaker maker;
    maker.NormalizeCharacters(characters, font, embeddingMode != 1, 0);
    if (!maker.GetEncoding()) return GADict();
    const int32_t selector = embeddingMode == 1 ? 1 : embeddingMode == 3 ? 3 : 2;
    return GFCreateFontDictForEncoding(*maker.GetEncoding(), GBuffer(), selector, document);
}

// A font dictionary naming the installed program of the name and font kind
// (3 Type 1 or OpenType CFF, 4 TrueType, 6 composite TrueType; the kinds of
// the object factory), not embedded.
GAObject GFCreateFontDictFromDescription(const GString& name, int32_t kind, const GADoc& document) {
    const GBuffer utf8 = name.Converted(GUTF8Encoding::Instance());
    const std::string text = GBufferToStdString(utf8);
    GFParsedStreamManager* manager = GFFontSystem::GetManager();
    GFFont font;
    const bool found = kind == 3   ? manager->FindFont(text, "FontOTFCFF", false, font) ||
                                       manager->FindFont(text, "FontType1", false, font)
                       : kind == 4 || kind == 6 ? manager->FindFont(text, "FontTrueType", true, font)
                                                : false;
    if (!found) return GADict();
    return GFCreateFontDict(font, document, kind == 6, 1, GString(), nullptr, 0, false);
}
