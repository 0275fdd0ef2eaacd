/*
 * Keeps one registry of file kinds, fills it from a built-in table, and decides whether a file
 * belongs to a kind. MatchesAny looks up its keys through Find, picks a mode for each kind and
 * hands the file to Matches, which weighs content, extension and recorded codes. Register stores a
 * kind under its key and also indexes it by its first type code; MatchesAny counts that index to
 * see whether a code singles out one kind. A lookup may build the table, so it can change the
 * registry.
 */
#include "FileType.h"

#include <algorithm>
#include <map>

#include "ApplicationFolders.h"
#include "FileSpecFunctions.h"

namespace KvelSys {

namespace {

using Core::FourCharCode;

// Insertion order is kept, which matters because the front code is the one GetTypeCode returns and
// Register indexes. Equality is exact, so "TIF" and "tif" would both be listed.
template <typename T>
void AppendOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

uni16string Widen(const std::string& text) {
    uni16string wide;
    wide.reserve(text.size());
    // The cast through unsigned char prevents sign extension where char is signed: byte 0xE9
    // becomes 0x00E9, not 0xFFE9. Nothing decodes UTF-8 here, so a two-byte character would give
    // two units.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

struct Registry {
    std::map<uint32_t, FileType> kinds;
    // Keyed by a kind's first type code; several kinds may share one.
    std::multimap<uint32_t, FileType> byTypeCode;
    bool defaultsBuilt = false;
};

// Made on first use, so that start-up code of other files may register
// kinds too; freed at exit.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

struct DefaultKind {
    uint32_t key;
    std::vector<const char*> extensions;
    std::vector<const char*> mimeTypes;
    std::vector<uint32_t> typeCodes;
    const char16_t* description;
};

void BuildDefaults() {
    const uint32_t text = FourCharCode("TEXT");
    const std::vector<DefaultKind> rows = {
        {433, {"screens", "screenings"}, {"text/plain"}, {FourCharCode("ZrnS")}, u"Pelmora Screenings File"},
        {419, {"pm", "kvel"}, {"image/pelmora"}, {FourCharCode("PmDc")}, u"Pelmora Document"},
        {418, {"eps", "epsf"}, {"application/postscript"},
         {FourCharCode("EPSF"), FourCharCode("EPSP"), FourCharCode("EPSW")}, u"Pelmora EPS Document"},
        {420, {"txt"}, {"text/plain"}, {text}, u"Pelmora Text File"},
        {FourCharCode("LOG "), {"log"}, {"text/plain"}, {text}, u"Log File"},
        {FourCharCode("DGC "), {"dgc"}, {"text/plain"}, {text}, u"DGC File"},
        {FourCharCode("DDES"), {"dds", "ddes"}, {"text/plain"}, {text}, u"DDES File (CAD/CAM)"},
        {FourCharCode("XML "), {"xml"}, {"text/xml"}, {text}, u"XML File"},
        {FourCharCode("CFF2"), {"cf2", "cff2"}, {"text/plain"}, {text}, u"Common File Format (CFF2)"},
        {432, {"vlm"}, {}, {FourCharCode("ASHO")}, u"Vellum CAD Document"},
        {FourCharCode("ARD_"), {"ard"}, {"text/plain"}, {text}, u"TorvikCAD File (ARD)"},
        {FourCharCode("MFG_"), {"mfg"}, {"text/plain"}, {text}, u"TorvikCAD File (MFG)"},
        {FourCharCode("BAG_"), {"bag"}, {"text/plain"}, {text}, u"Bag File"},
        {FourCharCode("COLA"), {"dae", "zae"}, {"application/xml"}, {text}, u"Collada File"},
        {FourCharCode("INK "), {"ink"}, {"text/plain"}, {text}, u"Pelmora Ink Table"},
        {FourCharCode("COL "), {"col"}, {"text/plain"}, {text}, u"Pelmora Color Book"},
        {FourCharCode("PS  "), {"ps", "Composite"}, {"application/postscript"}, {text}, u"PostScript File"},
        {FourCharCode("APPL"), {"app"}, {}, {FourCharCode("APPL")}, u"Application"},
        {FourCharCode("HPGL"), {"hpgl"}, {"application/vnd.hp-hpgl", "vector/x-hpgl", "vector/x-hpgl2"}, {text},
         u"HP Graphics Languagek"},
        {FourCharCode("GRID"), {"grid", "txt"}, {"text/plain"}, {text}, u"Grid Layout File"},
        {FourCharCode("PICL"), {"picl", "txt"}, {"text/plain"}, {text}, u"Pelmora Picture List"},
        {FourCharCode("INKC"), {"inkc", "txt"}, {"text/plain"}, {text}, u"Pelmora Ink Coverage File"},
        {423, {"tif", "tiff"}, {"image/tiff"}, {FourCharCode("TIFF")}, u"TIFF Image"},
        {5000, {"jpg", "jpeg"}, {"image/jpeg"}, {FourCharCode("JPEG")}, u"JPEG Image"},
        {3044, {"pdf", "inpdf"}, {}, {FourCharCode("PDF ")}, u"PDF Document"},
        {461, {"_LW"}, {}, {FourCharCode("LINE")}, u"HandShake LW Document"},
        {1062, {"ill"}, {}, {text}, u"Adobe Illustrator Document"},
        {1176, {"not"}, {}, {FourCharCode("PmNt")}, u"Pelmora Notes"},
        {1433, {"ct"}, {}, {FourCharCode("PmCt")}, u"Pelmora Contone File"},
        {2327, {"prf"}, {}, {FourCharCode("pref")}, u"Pelmora Preferences File"},
    };
    for (const DefaultKind& row : rows) {
        FileType kind;
        for (const char* extension : row.extensions) kind.AddExtension(std::string(extension));
        for (const char* mimeType : row.mimeTypes) kind.AddMimeType(mimeType);
        for (uint32_t code : row.typeCodes) kind.AddTypeCode(code);
        // Register must come first, because SetDescription ignores a key that has no entry yet.
        FileType::Register(row.key, kind);
        FileType::SetDescription(row.key, row.description);
    }
}

// Register and SetDescription do not come through here, so BuildDefaults can call them without
// recursion.
void EnsureDefaults() {
    if (TheRegistry().defaultsBuilt || !TheRegistry().kinds.empty()) return;
    TheRegistry().defaultsBuilt = true;
    BuildDefaults();
}

}  // namespace

FileType::FileType() = default;

FileType::~FileType() = default;

void FileType::AddExtension(const uni16string& extension) { AppendOnce(fExtensions, extension); }

void FileType::AddExtension(const std::string& extension) { AddExtension(Widen(extension)); }

void FileType::AddMimeType(const std::string& mimeType) { AppendOnce(fMimeTypes, mimeType); }

void FileType::AddTypeCode(uint32_t code) { AppendOnce(fTypeCodes, code); }

void FileType::AddCreatorCode(uint32_t code) { AppendOnce(fCreatorCodes, code); }

// The pointer refers into the vector, so a later AddTypeCode on the same kind may invalidate it.
const uint32_t* FileType::GetTypeCode() const { return fTypeCodes.empty() ? nullptr : &fTypeCodes.front(); }

const uint32_t* FileType::GetCreatorCode() const {
    return fCreatorCodes.empty() ? nullptr : &fCreatorCodes.front();
}

bool FileType::Matches(FileSpec& file, int32_t mode) const {
    if (fMimeTypes.empty() && fExtensions.empty() && fTypeCodes.empty()) return true;
    if (mode == MatchContent && !fMimeTypes.empty()) {
        FileSpecFunctions functions;
        const char* mimeType = functions.GetMimeType(file, 1);
        // A listed MIME type settles the match whatever the name: content reported as image/tiff
        // matches kind 423 even in scan.dat. A null or unlisted one only falls through to the
        // strict test below.
        if (mimeType && std::find(fMimeTypes.begin(), fMimeTypes.end(), mimeType) != fMimeTypes.end()) return true;
    }

    uni16string extension;
    file.GetExtension(extension);
    const bool hasExtension = !extension.empty();
    bool extensionListed = false;
    if (hasExtension) {
        const uni16string lowered = ToLower(extension);
        for (const uni16string& listed : fExtensions) {
            if (ToLower(listed) == lowered) {
                extensionListed = true;
                break;
            }
        }
    }

    uint32_t type = 0;
    uint32_t creator = 0;
    FileSpecFunctions functions;
    // Without codes the extension alone decides: photo.JPG matches kind 5000, since both sides are
    // lowered, and a name without an extension fails.
    if (!functions.GetTypeAndCreator(file, type, creator)) return hasExtension && extensionListed;

    // A code takes part only when the file's is nonzero and the kind lists some. Otherwise it
    // counts neither for nor against the file.
    const bool typeConsidered = type != 0 && !fTypeCodes.empty();
    const bool typeListed = std::find(fTypeCodes.begin(), fTypeCodes.end(), type) != fTypeCodes.end();
    const bool creatorConsidered = creator != 0 && !fCreatorCodes.empty();
    const bool creatorListed = std::find(fCreatorCodes.begin(), fCreatorCodes.end(), creator) != fCreatorCodes.end();
    if (!typeConsidered && !creatorConsidered) return hasExtension && extensionListed;
    // Lenient mode accepts any one sign: the extension, the type or the creator.
    if (mode == MatchLenient) {
        if (extensionListed || (typeConsidered && typeListed)) return true;
        return creatorConsidered && creatorListed;
    }
    // The other modes need agreement: an extension, if present, must be listed, and so must each
    // code that takes part. With type 'TEXT' and no creator, plan.log fails for kind 420, which
    // lists only txt, while plain "plan" passes.
    if (hasExtension && !extensionListed) return false;
    return (!typeConsidered || typeListed) && (!creatorConsidered || creatorListed);
}

void FileType::Register(uint32_t key, const FileType& kind) {
    TheRegistry().kinds[key] = kind;
    // Only the first code is indexed: kind 418 counts under 'EPSF' but not under 'EPSP' or 'EPSW'.
    if (const uint32_t* code = kind.GetTypeCode()) TheRegistry().byTypeCode.emplace(*code, kind);
}

void FileType::SetDescription(uint32_t key, const uni16string& description) {
    auto found = TheRegistry().kinds.find(key);
    if (found != TheRegistry().kinds.end()) found->second.fDescription = description;
}

// Map nodes stay in place, so the pointer survives later registrations. Registering the same key
// again overwrites the kind it points to.
const FileType* FileType::Find(uint32_t key) {
    EnsureDefaults();
    auto found = TheRegistry().kinds.find(key);
    return found == TheRegistry().kinds.end() ? nullptr : &found->second;
}

const uni16string* FileType::GetDescription(uint32_t key) {
    const FileType* kind = Find(key);
    return kind && !kind->fDescription.empty() ? &kind->fDescription : nullptr;
}

bool FileType::MatchesAny(FileSpec& file, const std::vector<uint32_t>& keys, int32_t mode, bool* known) {
    EnsureDefaults();
    // This returns before known is written, so an empty list leaves the caller's value untouched.
    if (keys.empty()) return true;
    if (known) *known = false;
    for (uint32_t key : keys) {
        const FileType* kind = Find(key);
        if (!kind) continue;
        if (known) *known = true;
        int32_t kindMode = mode;
        // In the default table 'TEXT' comes first for kind 420, 'LOG ' and others, so a lenient
        // test would let one file of that type match them all. Strict mode makes the extension
        // tell them apart. 'TIFF' leads a single default kind, which stays lenient.
        if (mode == MatchLenient) {
            if (const uint32_t* code = kind->GetTypeCode()) {
                // A code shared by several kinds, such as 'TEXT', tells too little.
                if (TheRegistry().byTypeCode.count(*code) >= 2) kindMode = MatchStrict;
            }
        }
        if (kind->Matches(file, kindMode)) return true;
    }
    return false;
}

}  // namespace KvelSys
