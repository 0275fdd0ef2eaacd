/*
 * Turns a 32-bit paint error code into a level, a key and a localised message. The base class
 * holds the code with a pointer to a key table, and the derived class supplies the table above its
 * constructor. The level is fixed at construction from the low four bits, while the key is
 * searched for at each request and then handed to the localisation lookup.
 */
#include "CodedError.h"

#include "ApplicationFolders.h"
#include "Localization.h"

namespace {

// Lookup compares the whole code, level bits included, so 0x180 and 0x192 need separate rows
// although they share a text: the first is a warning, the second an error.
constexpr CodedError::Key kPaintKeys[] = {
    {0x10, "eror/eror/INVALID OR UNSUPPORTED COLOR SPACE"},
    {0x20, "eror/eror/UNKNOWN SEPARATION"},
    {0x31, "eror/eror/INDEX OUT OF BOUNDS"},
    {0x40, "eror/eror/UNKNOWN PAINT TYPE"},
    {0x52, "eror/eror/OUT OF MEMORY"},
    {0x60, "eror/eror/OUT OF MEMORY"},
    {0x71, "eror/eror/COULD NOT CREATE PAINT"},
    {0x80, "eror/eror/IGNORED (REGISTRATION) OBJECTS WITH SEPARATION 'ALL'"},
    {0xA2, "eror/eror/INVALID IMAGE DEFINITION"},
    {0xB0, "eror/eror/USE OF POSTSCRIPT FUNCTION IS NOT SUPPORTED"},
    {0xC0, "eror/eror/ADDITIVE ICC BASED COLORSPACES ARE NOT SUPPORTED"},
    {0xD4, "eror/eror/TECHNICAL INKS IGNORED FOR TRAP DIRECTION"},
    {0xE4, "eror/eror/VARNISH INKS IGNORED FOR TRAP DIRECTION"},
    {0xF4, "eror/eror/RECOGNIZED AN INK AS AN OPAQUE INK"},
    {0x102, "eror/eror/COLLECTION COULD NOT BE FOUND"},
    {0x110, "eror/eror/DEFAULT INK PROPERTIES SETTING COULD NOT BE FOUND"},
    {0x120, "eror/eror/DEFAULT TRAP TO SETTING COULD NOT BE FOUND"},
    {0x132, "eror/eror/THE FILE CONTAINS RGB IMAGES, THESE MIGHT BE INCORRECTLY CONVERTED"},
    {0x142, "eror/eror/SPECIFIED FLATTENING RESOLUTION IS TOO LOW"},
    {0x154, "eror/eror/RECOGNIZED AN INK AS A WHITE INK"},
    {0x164, "eror/eror/TECHNICAL INKS IGNORED"},
    {0x174, "eror/eror/VARNISH INKS IGNORED"},
    {0x180, "eror/eror/TILING PATTERNS ARE NOT YET SUPPORTED"},
    {0x192, "eror/eror/TILING PATTERNS ARE NOT YET SUPPORTED"},
    {0x1A4, "eror/eror/RECOGNIZED AN INK AS A BLACK INK"},
};

}  // namespace

// Only the table pointer is stored, so the key array must outlive the error and its copies.
CodedError::CodedError(uint32_t code, const char* table, const Key* keys, int keyCount)
    : Error(LevelOfCode(code)), fCode(code), fTable(table), fKeys(keys), fKeyCount(keyCount) {}

CodedError::~CodedError() = default;

// For example, 0x110 ends in 0 and gives 2, 0x1A4 ends in 4 and gives 0, and 0x31 ends in 1 and
// gives 3.
int32_t CodedError::LevelOfCode(uint32_t code) {
    switch (code & 0xF) {
        case 0: return 2;
        case 4: return 0;
        default: return 3;
    }
}

const char* CodedError::GetKey() const {
    for (int i = 0; i < fKeyCount; ++i)
        if (fKeys[i].code == fCode) return fKeys[i].key;
    // An unknown code yields an empty string rather than null, which GetMessage relies on when it
    // builds a std::string.
    return "";
}

KvelSys::Core::uni16string CodedError::GetMessage() const {
    const std::string key = GetKey();
    if (key.empty()) return KvelSys::Core::uni16string();
    return KvelSys::Localization::GetLocalizedString(key, fTable, "");
}

PDFPaintError::PDFPaintError(uint32_t code)
    : CodedError(code, "PDFPaintErrors", kPaintKeys, static_cast<int>(sizeof kPaintKeys / sizeof kPaintKeys[0])) {}

PDFPaintError::~PDFPaintError() = default;

KvelSys::Core::Error* PDFPaintError::Clone() const { return new PDFPaintError(*this); }

uint32_t PDFPaintError::GetTypeCode() const { return KvelSys::Core::FourCharCode("PPEr"); }

// The temporary error is gone on return, but the pointer stays valid because it refers to a string
// literal.
const char* PDFPaintError::PaintErrorKey(uint32_t code) { return PDFPaintError(code).GetKey(); }
