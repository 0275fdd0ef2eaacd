#include "GOVChangeEmbedFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFFileManager.h"
#include "GFFont.h"
#include "GFFontFile.h"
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

// The program file for a simple font: the standard-14 program the engine
// draws it with, else the installed font of its PostScript name and kind.
std::string GOVProgramPath(GOSimpleFontResource* font, const std::string& name) {
    const bool trueType = font->GetFontType() == GOFontResource::kTrueType;
    if (!trueType) {
        if (const GOStandardFontMetrics* standard = GOStandardFontMetrics::Get(font->GetStandardName()))
            if (!standard->ProgramPath().empty()) return standard->ProgramPath();
    }
    GFFileManager::Entry entry;
    const std::vector<int32_t> kinds =
        trueType ? std::vector<int32_t>{GFFileManager::kKindTrueType}
                 : std::vector<int32_t>{GFFileManager::kKindType1, GFFileManager::kKindOpenTypeCFF,
                                        GFFileManager::kKindCFF};
    for (int32_t kind : kinds)
        if (GFFileManager::Instance().FindFont(name, kind, entry)) return entry.path;
    return std::string();
}

// The installed program of a CIDFont's name and kind: TrueType for
// CIDFontType2, CFF outlines for CIDFontType0.
std::string GOVCompositeProgramPath(const std::string& subtype, const std::string& name) {
    std::vector<int32_t> kinds;
    if (subtype == "CIDFontType2") kinds = {GFFileManager::kKindTrueType};
    else if (subtype == "CIDFontType0") kinds = {GFFileManager::kKindOpenTypeCFF, GFFileManager::kKindCFF};
    GFFileManager::Entry entry;
    for (int32_t kind : kinds)
        if (GFFileManager::Instance().FindFont(name, kind, entry)) return entry.path;
    return std::string();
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
                 {kGOVEmbedNoProgramMessage, kGOVEmbedNotAllowedMessage, kGOVEmbedCompositeMessage}),
      fMode(mode),
      fFlag(flag),
      fForPDFA(forPDFA) {}

GOVChangeEmbedFont::GOVChangeEmbedFont(const GOVChangeEmbedFont& other)
    : GOVFontFix(other), fMode(other.fMode), fFlag(other.fFlag), fForPDFA(other.fForPDFA) {}

void GOVChangeEmbedFont::Register() {
    // The subsetting modes 2 to 4 cannot run yet: no profile or editor is
    // offered them, and the builders that make them directly fail with 2450.
    for (int32_t mode = 0; mode <= 1; ++mode) GOVRegistry::RegisterPrototype(new GOVChangeEmbedFont(mode, 1, 0));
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
    GOVFontFix::PrepareRun();
}

void GOVChangeEmbedFont::VisitDocument(GODocument* object) {
    if (fMode != 0 && fMode != 1) {
        // Subsets need a subsetter and the glyph index of the programs.
        SetFailed();
        throw GCustomException(GOVDeclaredVisitor::kNotAvailableMessage,
                               GString("GOVChangeEmbedFont cannot run in this version of the program"));
    }
    GOVFontFix::VisitDocument(object);
}

int32_t GOVChangeEmbedFont::Fix(GOFontResource* font, GOTextBase*, int32_t& leftMessage) {
    if (font->GetFontType() == GOFontResource::kType3 || GOVFontFacts::IsEmbedded(font)) return kUnchanged;
    if (fMode == 1 && GOVFontFacts::CanBeEmulated(font)) return kUnchanged;
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    const GADict dict(font->GetObject());
    // The dictionary that holds the descriptor: a composite font's CIDFont.
    GADict holder = dict;
    std::string name, path, subtype;
    leftMessage = kGOVEmbedNoProgramMessage;
    if (composite) {
        if (!composite->GetDescendant(holder)) return kLeft;
        gofont::GetName(holder, "BaseFont", name);
        gofont::GetName(holder, "Subtype", subtype);
        path = GOVCompositeProgramPath(subtype, name);
    } else if (simple) {
        gofont::GetName(dict, "BaseFont", name);
        path = GOVProgramPath(simple, name);
    }
    if (path.empty()) return kLeft;
    const bool trueType = font->GetFontType() == GOFontResource::kTrueType || subtype == "CIDFontType2";
    GADoc document = dict.GetDoc();
    GAStream stream;
    GFFont program;
    try {
        GBuffer bytes;
        if (!GOVReadFile(path, bytes)) return kLeft;
        program = GFFont::FromBuffer(bytes, path);
        if (!program.IsEmbeddingAllowed(kGFUseEmbed)) {
            leftMessage = kGOVEmbedNotAllowedMessage;
            return kLeft;
        }
        if (composite && !GOVProgramMapsCIDs(holder, subtype, program)) {
            leftMessage = kGOVEmbedCompositeMessage;
            return kLeft;
        }
        auto held = fStreams.find(path);
        if (held != fStreams.end()) {
            stream = held->second;
        } else {
            const GFFontFile file = GFFontFile::FromProgram(bytes);
            const int32_t kind = file.GetKind();
            const bool fits = trueType    ? kind == GFFontFile::kTrueType
                              : composite ? kind == GFFontFile::kCIDFontType0C
                                          : kind == GFFontFile::kType1 || kind == GFFontFile::kType1C;
            if (!fits) return kLeft;
            stream = GOFontResource::MakeFontFileStream(document, file);
            fStreams[path] = stream;
        }
    } catch (const GException&) {
        return kLeft;
    }
    // The widths the font is drawn with now, before the program changes
    // where they come from. A composite font keeps its W and DW, which
    // already say how it is drawn.
    if (simple && !dict.Has(GName("Widths"))) {
        GAArray widths(document, kGADirect);
        for (int32_t code = 0; code <= 255; ++code)
            widths.Append(GANumber(document, std::round(simple->GetWidth(code)), kGADirect));
        dict.Put(GName("FirstChar"), GANumber(document, 0, kGADirect));
        dict.Put(GName("LastChar"), GANumber(document, 255, kGADirect));
        dict.Put(GName("Widths"), widths);
    }
    // An embedded TrueType CIDFont's CIDs are the program's glyphs; said
    // outright, as PDF/A asks.
    if (composite && trueType && !holder.Has(GName("CIDToGIDMap")))
        holder.Put(GName("CIDToGIDMap"), GAName(document, GBuffer("Identity"), kGADirect));
    GADict descriptor;
    if (!gofont::GetDictOf(holder, "FontDescriptor", descriptor)) {
        const GOStandardFontMetrics* standard = simple ? GOStandardFontMetrics::Get(simple->GetStandardName()) : nullptr;
        descriptor = GOVMakeDescriptor(document, name, program, composite || (standard && standard->IsSymbolic()));
        holder.Put(GName("FontDescriptor"), descriptor);
    }
    GOFontResource::PutFontFile(descriptor, stream);
    font->ReleaseFontData();
    return kFixed;
}
