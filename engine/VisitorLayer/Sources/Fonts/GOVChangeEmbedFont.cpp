#include "GOVChangeEmbedFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFFileManager.h"
#include "GFFont.h"
#include "GFEncoding.h"
#include "GFFontNames.h"
#include "GFFontFile.h"
#include "GFSubset.h"
#include "GName.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOStandardFontMetrics.h"
#include "GOVDeclaredVisitor.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"

namespace {

constexpr int32_t kGOVEmbeddedMessage = 4301088;
constexpr int32_t kGOVEmbedNoProgramMessage = 4301089;
constexpr int32_t kGOVEmbedNotAllowedMessage = 4310284;
constexpr int32_t kGOVEmbedCompositeMessage = 4310285;
constexpr int32_t kGOVEmbedCannotSubsetMessage = 4310360;
constexpr int32_t kGOVEmbedNotAlikeMessage = 4310361;
constexpr int32_t kGOVEmbedCompositeSubsetMessage = 4310362;
// No font file a system installs is larger.
constexpr std::streamoff kGOVEmbedProgramMaxBytes = 256 << 20;

bool GOVReadFile(const std::string& path, GBuffer& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kGOVEmbedProgramMaxBytes) return false;
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(&bytes[0], size)) return false;
    out = GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return true;
}

// The file of the installed font of the name, of the first kind that has
// one; when there is none under the name itself, the same for its other
// spellings in their order.
std::string GOVInstalledPath(const std::string& name, const std::vector<int32_t>& kinds) {
    GFFileManager::Entry entry;
    const auto find = [&](const std::string& each) {
        for (int32_t kind : kinds)
            if (GFFileManager::Instance().FindFont(each, kind, entry)) return true;
        return false;
    };
    if (find(name)) return entry.path;
    for (const std::string& other : GFAlternativeFontNames(name))
        if (find(other)) return entry.path;
    return std::string();
}

// The program file for a simple font: the standard-14 program the engine
// draws it with, else the installed font of its PostScript name and kind.
// `subsettable` asks for a program that can be subset: a standard font's
// CFF program installed under its other names, else an installed program of
// CFF or TrueType outlines ahead of a Type 1 one.
std::string GOVProgramPath(GOSimpleFontResource* font, const std::string& name, bool subsettable = false) {
    const bool trueType = font->GetFontType() == GOFontResource::kTrueType;
    GFFileManager::Entry entry;
    const std::string standardName = font->GetStandardName();
    const GOStandardFontMetrics* standard = trueType ? nullptr : GOStandardFontMetrics::Get(standardName);
    if (standard && subsettable)
        for (const std::string& other : GStandard14AlternativeNames(standardName))
            if (GFFileManager::Instance().FindFont(other, GFFileManager::kKindOpenTypeCFF, entry)) return entry.path;
    if (standard && !standard->ProgramPath().empty()) return standard->ProgramPath();
    const std::vector<int32_t> kinds =
        trueType      ? std::vector<int32_t>{GFFileManager::kKindTrueType}
        : subsettable ? std::vector<int32_t>{GFFileManager::kKindOpenTypeCFF, GFFileManager::kKindCFF,
                                             GFFileManager::kKindType1}
                      : std::vector<int32_t>{GFFileManager::kKindType1, GFFileManager::kKindOpenTypeCFF,
                                             GFFileManager::kKindCFF};
    return GOVInstalledPath(name, kinds);
}

// The installed program of a CIDFont's name and kind: TrueType for
// CIDFontType2, CFF outlines for CIDFontType0.
std::string GOVCompositeProgramPath(const std::string& subtype, const std::string& name) {
    std::vector<int32_t> kinds;
    if (subtype == "CIDFontType2") kinds = {GFFileManager::kKindTrueType};
    else if (subtype == "CIDFontType0") kinds = {GFFileManager::kKindOpenTypeCFF, GFFileManager::kKindCFF};
    return GOVInstalledPath(name, kinds);
}

// Whether the program gives the CIDs of a CIDFont the glyphs they were
// meant to select: a TrueType program only under the Identity ordering,
// whose CIDs are glyph numbers; a CFF program only when it is CID-keyed in
// the CIDFont's own character collection.
bool GOVProgramMapsCIDs(const GADict& cidFont, const std::string& subtype, const GFFont& program) {
    GADict info;
    std::string registry, ordering;
    if (gofont::GetDictOf(cidFont, "CIDSystemInfo", info)) {
        const auto read = [&](const char* key, std::string& out) {
            GAObject value;
            info.Get(value, GName(key));
            if (value.GetType() != kGAString) return;
            GBuffer bytes;
            GAString(value).GetBytes(bytes);
            out = GBufferToStdString(bytes);
        };
        read("Registry", registry);
        read("Ordering", ordering);
    }
    if (subtype == "CIDFontType2") return ordering == "Identity";
    std::string programRegistry, programOrdering;
    return GFFontCFF(program).GetRegistryOrdering(programRegistry, programOrdering) && programRegistry == registry &&
           programOrdering == ordering;
}

// A descriptor made from the program, for a font that has none.
GADict GOVMakeDescriptor(const GADoc& document, const std::string& name, const GFFont& program, bool symbolic) {
    double box[4] = {0, 0, 0, 0};
    bool any = false;
    const GFGlyphMetrics metrics(program);
    const int32_t count = std::min<int32_t>(program.GetGlyphCount(), 65536);
    for (int32_t glyph = 0; glyph < count; ++glyph) {
        double b[4];
        try {
            metrics.GetBox(static_cast<uint32_t>(glyph), b);
        } catch (const GException&) {
            continue;
        }
        if (b[0] == b[2] && b[1] == b[3]) continue;
        if (!any) std::copy(b, b + 4, box);
        box[0] = std::min(box[0], b[0]), box[1] = std::min(box[1], b[1]);
        box[2] = std::max(box[2], b[2]), box[3] = std::max(box[3], b[3]);
        any = true;
    }
    double capHeight = box[3];
    const uint32_t h = program.GlyphByName("H");
    if (h != 0) {
        double b[4];
        try {
            metrics.GetBox(h, b);
            capHeight = b[3];
        } catch (const GException&) {
        }
    }
    const bool italic = name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos;
    const auto number = [&](double value) { return GANumber(document, std::round(value), kGADirect); };
    GADict descriptor(document, kGAIndirect);
    descriptor.Put(GName("Type"), GAName(document, GBuffer("FontDescriptor"), kGADirect));
    descriptor.Put(GName("FontName"), GAName(document, GBuffer(name.c_str()), kGADirect));
    descriptor.Put(GName("Flags"), number((symbolic ? 4 : 32) | (italic ? 64 : 0)));
    GAArray bbox(document, kGADirect);
    for (double v : box) bbox.Append(number(v));
    descriptor.Put(GName("FontBBox"), bbox);
    descriptor.Put(GName("ItalicAngle"), number(italic ? -12 : 0));
    descriptor.Put(GName("Ascent"), number(box[3]));
    descriptor.Put(GName("Descent"), number(box[1]));
    descriptor.Put(GName("CapHeight"), number(capHeight));
    descriptor.Put(GName("StemV"), number(80));
    return descriptor;
}

}  // namespace

int32_t GOVChangeEmbedFont::IdentityOfMode(int32_t mode) {
    switch (mode) {
        case 0: return 1034;
        case 1: return 1036;
        case 2: return 1039;
        case 3: return 1038;
        case 4: return 3196;
        default: return -1;
    }
}

int32_t GOVChangeEmbedFont::ModeOfIdentity(int32_t identity) {
    for (int32_t mode = 0; mode <= 4; ++mode)
        if (IdentityOfMode(mode) == identity) return mode;
    return -1;
}

GOVChangeEmbedFont::GOVChangeEmbedFont(int32_t mode, int32_t flag, int32_t forPDFA)
    : GOVFontFix(IdentityOfMode(mode), kGOVEmbeddedMessage,
                 {kGOVEmbedNoProgramMessage, kGOVEmbedNotAllowedMessage, kGOVEmbedCompositeMessage,
                  kGOVEmbedCannotSubsetMessage, kGOVEmbedNotAlikeMessage, kGOVEmbedCompositeSubsetMessage}),
      fMode(mode),
      fFlag(flag),
      fForPDFA(forPDFA) {}

GOVChangeEmbedFont::GOVChangeEmbedFont(const GOVChangeEmbedFont& other)
    : GOVFontFix(other), fMode(other.fMode), fFlag(other.fFlag), fForPDFA(other.fForPDFA) {}

void GOVChangeEmbedFont::Register() {
    for (int32_t mode = 0; mode <= 4; ++mode) GOVRegistry::RegisterPrototype(new GOVChangeEmbedFont(mode, 1, 0));
}

GOVisitorBase* GOVChangeEmbedFont::Clone() const { return new GOVChangeEmbedFont(*this); }

void GOVChangeEmbedFont::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fMode);
    stored.PutLong(1, fFlag);
    stored.PutLong(2, fForPDFA);
}

void GOVChangeEmbedFont::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fMode);
    stored.GetLong(1, fFlag);
    stored.GetLong(2, fForPDFA);
    if (IdentityOfMode(fMode) >= 0) GOVFontFix::SetIdentityNumber(IdentityOfMode(fMode));
}

void GOVChangeEmbedFont::SetIdentityNumber(int32_t code) {
    GOVFontFix::SetIdentityNumber(code);
    const int32_t mode = ModeOfIdentity(code);
    if (mode >= 0) fMode = mode;
}

void GOVChangeEmbedFont::PrepareRun() {
    fStreams.clear();
    fSubsets.clear();
    fSubsetOf.clear();
    fSubsetOrder.clear();
    GOVFontFix::PrepareRun();
}

void GOVChangeEmbedFont::VisitDocument(GODocument* object) {
    // The programs written are the document's own.
    fStreams.clear();
    fSubsets.clear();
    fSubsetOf.clear();
    fSubsetOrder.clear();
    GOVFontFix::VisitDocument(object);
}

void GOVChangeEmbedFont::EndDocument(GODocument* object) {
    // Every text has been seen: the subsets know their glyphs. The fonts
    // were changed when their texts were, so the subsets are written even
    // where the document itself is not selected.
    WriteSubsets();
    GOVFontFix::EndDocument(object);
}

int32_t GOVChangeEmbedFont::Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    switch (fMode) {
        case 2: return FixComplete(font, leftMessage);
        case 3: return FixAsSubset(font, text, leftMessage);
        case 4: return FixSubsetEmbedded(font, text, leftMessage);
        default: return FixWhole(font, leftMessage);
    }
}

namespace {

// What embedding a program into a font needs besides the program, found
// and checked as the fix's modes share it.
struct GOVEmbedding {
    GOSimpleFontResource* simple = nullptr;
    GOType0FontResource* composite = nullptr;
    GADict dict;
    // The dictionary that holds the descriptor: a composite font's CIDFont.
    GADict holder;
    std::string name, path, subtype;
    bool trueType = false;
    GBuffer bytes;
    GFFont program;
};

std::string GOVStripTag(const std::string& name) {
    GBuffer bytes(name.data(), static_cast<int32_t>(name.size()));
    GOFontResource::StripSubsetPrefix(bytes);
    return GBufferToStdString(bytes);
}

// Finds the installed program of an unembedded font and checks that it may
// be embedded and selects the font's glyphs; kFixed when it may.
int32_t GOVFindProgram(GOFontResource* font, bool subsettable, GOVEmbedding& out, int32_t& leftMessage) {
    out.simple = dynamic_cast<GOSimpleFontResource*>(font);
    out.composite = dynamic_cast<GOType0FontResource*>(font);
    out.dict = GADict(font->GetObject());
    out.holder = out.dict;
    leftMessage = kGOVEmbedNoProgramMessage;
    if (out.composite) {
        if (!out.composite->GetDescendant(out.holder)) return GOVFontFix::kLeft;
        gofont::GetName(out.holder, "BaseFont", out.name);
        out.name = GOVStripTag(out.name);
        gofont::GetName(out.holder, "Subtype", out.subtype);
        out.path = GOVCompositeProgramPath(out.subtype, out.name);
    } else if (out.simple) {
        gofont::GetName(out.dict, "BaseFont", out.name);
        out.name = GOVStripTag(out.name);
        out.path = GOVProgramPath(out.simple, out.name, subsettable);
    }
    if (out.path.empty()) return GOVFontFix::kLeft;
    out.trueType = font->GetFontType() == GOFontResource::kTrueType || out.subtype == "CIDFontType2";
    if (!GOVReadFile(out.path, out.bytes)) return GOVFontFix::kLeft;
    out.program = GFFont::FromBuffer(out.bytes, out.path);
    if (!out.program.IsEmbeddingAllowed(subsettable ? kGFUseEmbed | kGFUseSubset : kGFUseEmbed)) {
        leftMessage = kGOVEmbedNotAllowedMessage;
        return GOVFontFix::kLeft;
    }
    if (out.composite && !GOVProgramMapsCIDs(out.holder, out.subtype, out.program)) {
        leftMessage = kGOVEmbedCompositeMessage;
        return GOVFontFix::kLeft;
    }
    return GOVFontFix::kFixed;
}

// The program in the form the font's dictionary takes; false when its
// outlines do not suit the font.
bool GOVFileFor(const GOVEmbedding& e, GFFontFile& out) {
    out = GFFontFile::FromProgram(e.bytes);
    const int32_t kind = out.GetKind();
    return e.trueType    ? kind == GFFontFile::kTrueType
           : e.composite ? kind == GFFontFile::kCIDFontType0C
                         : kind == GFFontFile::kType1 || kind == GFFontFile::kType1C;
}

// The entries a font needs once its program comes from the file, written
// before the program changes where the engine takes them from; the
// descriptor that is to hold the program.
GADict GOVPrepareDictionaries(const GOVEmbedding& e) {
    GADoc document = e.dict.GetDoc();
    // The widths the font is drawn with now. A composite font keeps its W
    // and DW, which already say how it is drawn.
    if (e.simple && !e.dict.Has(GName("Widths"))) {
        GAArray widths(document, kGADirect);
        for (int32_t code = 0; code <= 255; ++code)
            widths.Append(GANumber(document, std::round(e.simple->GetWidth(code)), kGADirect));
        e.dict.Put(GName("FirstChar"), GANumber(document, 0, kGADirect));
        e.dict.Put(GName("LastChar"), GANumber(document, 255, kGADirect));
        e.dict.Put(GName("Widths"), widths);
    }
    // An embedded TrueType CIDFont's CIDs are the program's glyphs; said
    // outright, as PDF/A asks.
    if (e.composite && e.trueType && !e.holder.Has(GName("CIDToGIDMap")))
        e.holder.Put(GName("CIDToGIDMap"), GAName(document, GBuffer("Identity"), kGADirect));
    // A CFF program maps its CIDs itself: a glyph map beside it means
    // nothing to a reader and would mislead the engine's own.
    if (e.composite && !e.trueType) e.holder.Remove(GName("CIDToGIDMap"));
    GADict descriptor;
    if (!gofont::GetDictOf(e.holder, "FontDescriptor", descriptor)) {
        const GOStandardFontMetrics* standard =
            e.simple ? GOStandardFontMetrics::Get(e.simple->GetStandardName()) : nullptr;
        descriptor =
            GOVMakeDescriptor(document, e.name, e.program, e.composite || (standard && standard->IsSymbolic()));
        e.holder.Put(GName("FontDescriptor"), descriptor);
    }
    return descriptor;
}

void GOVRemoveFontFiles(const GADict& descriptor) {
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) descriptor.Remove(GName(key));
}

// Puts `name` in the places a font's name is written: BaseFont (of the
// CIDFont too) and the descriptor's FontName; a composite font's own
// BaseFont takes the tag before its name.
void GOVRename(const GADict& dict, const GADict& holder, const GADict& descriptor, const std::string& tag,
               const std::string& name) {
    GADoc document = dict.GetDoc();
    const auto put = [&](const GADict& where, const char* key, const std::string& value) {
        where.Put(GName(key), GAName(document, GBuffer(value.c_str()), kGADirect));
    };
    std::string base;
    if (!dict.IsSameObject(holder) && gofont::GetName(dict, "BaseFont", base)) {
        put(dict, "BaseFont", tag + GOVStripTag(base));
    }
    put(holder, "BaseFont", tag + name);
    put(descriptor, "FontName", tag + name);
}

void GOVPutCIDSet(const GADict& descriptor, const GBuffer& bits) {
    GADoc document = descriptor.GetDoc();
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    descriptor.Put(GName("CIDSet"), GAStream(document, GADict(document, kGADirect), bits, filters, kGAIndirect));
}

// The boxes of what a font draws, by code (simple fonts) or CID (composite
// fonts): glyphs that draw nothing (a space, a glyph a subset left out) are
// left out, having nothing to keep.
using GOVBoxes = std::map<uint32_t, std::array<double, 4>>;

bool GOVDrawnBox(const GFGlyphMetrics& metrics, uint32_t glyph, std::array<double, 4>& box) {
    if (glyph == 0) return false;
    try {
        metrics.GetBox(glyph, box.data());
    } catch (const GException&) {
        return false;
    }
    return box[0] != box[2] || box[1] != box[3];
}

GOVBoxes GOVDrawnBoxes(GOFontResource* font) {
    GOVBoxes out;
    if (auto* simple = dynamic_cast<GOSimpleFontResource*>(font)) {
        for (int32_t code = 0; code < 256; ++code) {
            std::array<double, 4> box;
            if (simple->GetGlyphBox(code, box.data()) && (box[0] != box[2] || box[1] != box[3]))
                out[static_cast<uint32_t>(code)] = box;
        }
    } else if (auto* composite = dynamic_cast<GOType0FontResource*>(font)) {
        struct Walk : GFEncodingComposite::CIDGIDProcessor {
            explicit Walk(const GFFont& program, GOVBoxes& out) : metrics(program), out(out) {}
            void ProcessCID(uint32_t cid, uint32_t glyph) override {
                std::array<double, 4> box;
                // CIDs are 16-bit: no more boxes than that are kept.
                if (cid <= 0xFFFF && GOVDrawnBox(metrics, glyph, box)) out[cid] = box;
            }
            GFGlyphMetrics metrics;
            GOVBoxes& out;
        };
        const GFEncodingComposite encoding = composite->GetCompositeEncoding();
        Walk walk(encoding.GetFont(), out);
        encoding.WalkCIDs(walk);
    }
    return out;
}

// Whether the font draws each of `before` alike now: the same box within a
// unit.
bool GOVDrawsAlike(GOFontResource* font, const GOVBoxes& before) {
    const auto near = [](const std::array<double, 4>& a, const std::array<double, 4>& b) {
        for (size_t i = 0; i < 4; ++i)
            if (std::fabs(a[i] - b[i]) > 1.0) return false;
        return true;
    };
    if (auto* simple = dynamic_cast<GOSimpleFontResource*>(font)) {
        for (const auto& entry : before) {
            std::array<double, 4> box;
            if (!simple->GetGlyphBox(static_cast<int32_t>(entry.first), box.data()) || !near(box, entry.second))
                return false;
        }
        return true;
    }
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    if (!composite) return false;
    const GFEncodingComposite encoding = composite->GetCompositeEncoding();
    const GFGlyphMetrics metrics(encoding.GetFont());
    for (const auto& entry : before) {
        std::array<double, 4> box;
        if (!GOVDrawnBox(metrics, encoding.GetGlyph(entry.first), box) || !near(box, entry.second)) return false;
    }
    return true;
}

}  // namespace

int32_t GOVChangeEmbedFont::FixWhole(GOFontResource* font, int32_t& leftMessage) {
    if (font->GetFontType() == GOFontResource::kType3 || GOVFontFacts::IsEmbedded(font)) return kUnchanged;
    if (fMode == 1 && GOVFontFacts::CanBeEmulated(font)) return kUnchanged;
    GOVEmbedding e;
    GAStream stream;
    try {
        if (GOVFindProgram(font, false, e, leftMessage) != kFixed) return kLeft;
        leftMessage = kGOVEmbedNoProgramMessage;
        auto held = fStreams.find(e.path);
        if (held != fStreams.end()) {
            stream = held->second;
        } else {
            GFFontFile file;
            if (!GOVFileFor(e, file)) return kLeft;
            stream = GOFontResource::MakeFontFileStream(e.dict.GetDoc(), file);
            fStreams[e.path] = stream;
        }
    } catch (const GException&) {
        return kLeft;
    }
    GOFontResource::PutFontFile(GOVPrepareDictionaries(e), stream);
    font->ReleaseFontData();
    return kFixed;
}

void GOVChangeEmbedFont::Gather(GOFontResource* font, GOTextBase* text) {
    auto of = fSubsetOf.find(font->GetObject().GetObjectImp());
    if (of == fSubsetOf.end()) return;
    Subset& subset = fSubsets[of->second];
    bool byCID = false;
    for (const Subset::User& user : subset.users)
        if (user.font == font) byCID = user.byCID;
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!Shown().Read(font, text, shown)) return;
    for (const GOVShownGlyphs::Shown& s : shown) {
        if (byCID) {
            if (s.hasCID) subset.glyphs.insert(s.cid);
        } else if (s.glyph != 0) {
            subset.glyphs.insert(s.glyph);
        }
    }
}

int32_t GOVChangeEmbedFont::FixAsSubset(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    const void* key = font->GetObject().GetObjectImp();
    if (fSubsetOf.count(key)) {
        Gather(font, text);
        return kFixed;
    }
    if (font->GetFontType() == GOFontResource::kType3 || GOVFontFacts::IsEmbedded(font)) return kUnchanged;
    GOVEmbedding e;
    GFFontFile file;
    try {
        if (GOVFindProgram(font, true, e, leftMessage) != kFixed) return kLeft;
        leftMessage = kGOVEmbedNoProgramMessage;
        if (!GOVFileFor(e, file)) return kLeft;
        leftMessage = kGOVEmbedCannotSubsetMessage;
        // A TrueType program's CIDs are the glyphs subset only under an
        // Identity map (a CFF program's glyph map is dropped).
        std::string map;
        if (e.composite && e.trueType && e.holder.Has(GName("CIDToGIDMap")) &&
            !(gofont::GetName(e.holder, "CIDToGIDMap", map) && map == "Identity"))
            return kLeft;
    } catch (const GException&) {
        return kLeft;
    }
    // The whole program goes in at once, so that what follows in the run
    // sees the font embedded and the engine numbers its glyphs as the
    // subsetter will; the subset takes its place after the last page.
    const GADict descriptor = GOVPrepareDictionaries(e);
    auto held = fStreams.find(e.path);
    const GAStream stream =
        held != fStreams.end() ? held->second : GOFontResource::MakeFontFileStream(e.dict.GetDoc(), file);
    fStreams[e.path] = stream;
    GOFontResource::PutFontFile(descriptor, stream);
    font->ReleaseFontData();
    if (!fSubsets.count(e.path)) fSubsetOrder.push_back(e.path);
    Subset& subset = fSubsets[e.path];
    if (subset.users.empty()) {
        subset.program = file;
        subset.name = e.name;
    }
    subset.users.push_back(Subset::User{font, e.dict, e.holder, descriptor, e.name, e.composite != nullptr});
    fSubsetOf[key] = e.path;
    Gather(font, text);
    return kFixed;
}

int32_t GOVChangeEmbedFont::FixSubsetEmbedded(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    const void* key = font->GetObject().GetObjectImp();
    if (fSubsetOf.count(key)) {
        Gather(font, text);
        return kFixed;
    }
    if (font->GetFontType() == GOFontResource::kType3 || !GOVFontFacts::IsEmbedded(font) ||
        GOVFontFacts::IsSubset(font) || font->GetOwnSubsetFlag())
        return kUnchanged;
    leftMessage = kGOVEmbedCannotSubsetMessage;
    GADict dict(font->GetObject()), holder = dict, descriptor;
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font))
        if (!composite->GetDescendant(holder)) return kLeft;
    GAStream stream;
    if (!gofont::GetDictOf(holder, "FontDescriptor", descriptor) || !gofont::GetFontFileOf(descriptor, stream))
        return kLeft;
    char streamKey[32];
    std::snprintf(streamKey, sizeof streamKey, "stream %p", stream.GetObjectImp());
    auto known = fSubsets.find(streamKey);
    if (known == fSubsets.end()) {
        Subset subset;
        try {
            GBuffer data;
            stream.GetData(data);
            subset.program = GFFontFile::FromProgram(data);
            const GFFont program = GFFont::FromBuffer(subset.program.GetData());
            if (!program.IsEmbeddingAllowed(kGFUseSubset)) {
                leftMessage = kGOVEmbedNotAllowedMessage;
                return kLeft;
            }
            // Only a program the subsetter takes is offered it.
            GFFontFile trial;
            if (!GFSubsetFontFile(subset.program, {}, trial)) return kLeft;
        } catch (const GException&) {
            return kLeft;
        }
        gofont::GetName(holder, "BaseFont", subset.name);
        known = fSubsets.emplace(streamKey, std::move(subset)).first;
        fSubsetOrder.push_back(streamKey);
    }
    // The bare CFF program under a CIDFont must be CID-keyed: a name-keyed
    // one (from an OpenType file, or bare where readers bear it) would be
    // written back bare, so it stays as it is.
    const bool composite = !dict.IsSameObject(holder);
    if (composite && known->second.program.GetKind() == GFFontFile::kType1C) return kLeft;
    std::string name;
    gofont::GetName(holder, "BaseFont", name);
    // A CID-keyed program is subset by the CIDs shown, the others by their
    // glyphs.
    const bool byCID = composite && known->second.program.GetKind() == GFFontFile::kCIDFontType0C;
    known->second.users.push_back(Subset::User{font, dict, holder, descriptor, name, byCID});
    fSubsetOf[key] = streamKey;
    Gather(font, text);
    return kFixed;
}

void GOVChangeEmbedFont::WriteSubsets() {
    for (const std::string& key : fSubsetOrder) {
        Subset& subset = fSubsets[key];
        if (subset.users.empty()) continue;
        GFFontFile cut;
        // A program the subsetter cannot take stays embedded whole.
        if (!GFSubsetFontFile(subset.program, subset.glyphs, cut)) continue;
        const GADoc document = subset.users.front().dict.GetDoc();
        const GAStream stream = GOFontResource::MakeFontFileStream(document, cut);
        const std::string tag = GFSubsetTag(subset.name, subset.glyphs) + "+";
        for (const Subset::User& user : subset.users) {
            GOVRemoveFontFiles(user.descriptor);
            GOFontResource::PutFontFile(user.descriptor, stream);
            GOVRename(user.dict, user.holder, user.descriptor, tag, user.name);
            user.font->ReleaseFontData();
            // A CIDFont subset lists the CIDs it draws where PDF/A asks it
            // to, and one that listed them before lists them still.
            auto* composite = dynamic_cast<GOType0FontResource*>(user.font);
            if (composite && (fForPDFA || user.descriptor.Has(GName("CIDSet")))) {
                try {
                    GOVPutCIDSet(user.descriptor, GFCIDSetOf(composite->GetCompositeEncoding()));
                } catch (const GException&) {
                    user.descriptor.Remove(GName("CIDSet"));
                }
            }
        }
    }
    fSubsets.clear();
    fSubsetOf.clear();
    fSubsetOrder.clear();
}

int32_t GOVChangeEmbedFont::FixComplete(GOFontResource* font, int32_t& leftMessage) {
    if (font->GetFontType() == GOFontResource::kType3 || !GOVFontFacts::IsEmbedded(font) ||
        !GOVFontFacts::IsSubset(font))
        return kUnchanged;
    GOVEmbedding e;
    GFFontFile file;
    try {
        if (GOVFindProgram(font, true, e, leftMessage) != kFixed) return kLeft;
        leftMessage = kGOVEmbedNoProgramMessage;
        if (!GOVFileFor(e, file)) return kLeft;
    } catch (const GException&) {
        return kLeft;
    }
    // A composite subset's CIDs select the whole program's glyphs only where
    // they are its glyph numbers (TrueType under an Identity map) or the
    // program's own CIDs (CFF, its collection checked when it was found).
    leftMessage = kGOVEmbedCompositeSubsetMessage;
    std::string map;
    if (e.composite && e.trueType && e.holder.Has(GName("CIDToGIDMap")) &&
        !(gofont::GetName(e.holder, "CIDToGIDMap", map) && map == "Identity"))
        return kLeft;
    if (!e.simple && !e.composite) return kLeft;
    leftMessage = kGOVEmbedNoProgramMessage;
    GADict descriptor;
    GAStream old;
    if (!gofont::GetDictOf(e.holder, "FontDescriptor", descriptor) || !gofont::GetFontFileOf(descriptor, old))
        return kLeft;
    // Every code (CID) the subset draws must be drawn alike by the whole
    // program: the same glyph box, one by one.
    GOVBoxes before;
    bool alike = true;
    try {
        before = GOVDrawnBoxes(font);
    } catch (const GException&) {
        return kLeft;
    }
    auto held = fStreams.find(e.path);
    const GAStream stream =
        held != fStreams.end() ? held->second : GOFontResource::MakeFontFileStream(e.dict.GetDoc(), file);
    GOVRemoveFontFiles(descriptor);
    GOFontResource::PutFontFile(descriptor, stream);
    font->ReleaseFontData();
    try {
        alike = GOVDrawsAlike(font, before);
    } catch (const GException&) {
        alike = false;
    }
    if (!alike) {
        GOVRemoveFontFiles(descriptor);
        GOFontResource::PutFontFile(descriptor, old);
        font->ReleaseFontData();
        leftMessage = kGOVEmbedNotAlikeMessage;
        return kLeft;
    }
    fStreams[e.path] = stream;
    // A whole program needs no list of its CIDs, and the subset's would
    // leave out most of them.
    if (e.composite) descriptor.Remove(GName("CIDSet"));
    GOVRename(e.dict, e.holder, descriptor, std::string(), e.name);
    return kFixed;
}
