/*
 * Finds text whose TrueType font declares its character encoding in a way a given PDF/X version
 * code refuses, and logs a hit for it. The check makes no judgement of its own: it installs a
 * selection with code 4, whose SelectTextBase hands the text's font to IsRefused, and LogTextBase
 * then records what reaches it. IsRefused is static and reads the font dictionary, the descriptor
 * flags and, for symbolic fonts, the embedded program.
 */
#include "GOVCheckPDFX4TrueTypeFont.h"

#include <string>

#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GFFont.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCheckPDFX4TrueTypeFontName = 473839;
constexpr int32_t kGOVSelectPDFX4TrueTypeFontName = 473842;

bool GOVPDFX4IsMacOrWinAnsi(const std::string& name) {
    return name == "MacRomanEncoding" || name == "WinAnsiEncoding";
}
}  // namespace

GOVSelectPDFX4TrueTypeFont::GOVSelectPDFX4TrueTypeFont(int32_t code) : fCode(code) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x2000u);
    PublishParameters();
}

void GOVSelectPDFX4TrueTypeFont::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPDFX4TrueTypeFont(4)); }

GOVisitorBase* GOVSelectPDFX4TrueTypeFont::Clone() const {
    GOVSelectPDFX4TrueTypeFont* clone = new GOVSelectPDFX4TrueTypeFont(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectPDFX4TrueTypeFont::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectPDFX4TrueTypeFontName, out);
}

// Code 4 is written as version 1 without key 1, the other codes as version 2 with it: code 7 gives
// versions {2} and key 1 = 7. LoadParameters relies on this pairing.
void GOVSelectPDFX4TrueTypeFont::SaveParameters(GOValueDict& stored) {
    GTable<int32_t> versions;
    versions.Append(GetVersion());
    stored.PutLongTable(kKeyVersions, versions);
    if (fCode != 4) stored.PutLong(1, fCode);
}

void GOVSelectPDFX4TrueTypeFont::LoadParameters(const GOValueDict& stored) {
    // The class version is 2 whatever the code this object holds now.
    GTable<int32_t> versions;
    bool second = false;
    if (GetStoredVersions(stored, versions))
        for (int32_t i = 0; i < versions.Count(); ++i) second = second || versions[i] >= 2;
    // The reset comes before the read, so a dictionary of version 1 yields code 4 even when this
    // object held 7 until now.
    fCode = 4;
    if (second) GOVDocumentSupport::LoadLong(stored, 1, fCode);
    UpdateParameters();
}

void GOVSelectPDFX4TrueTypeFont::PublishParameters() { SetParameter(GBuffer("PDFXVersion"), GValue(fCode)); }

void GOVSelectPDFX4TrueTypeFont::UpdateParameters() { ReplaceParameter(GBuffer("PDFXVersion"), GValue(fCode)); }

void GOVSelectPDFX4TrueTypeFont::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "PDFXVersion", fCode); }

bool GOVSelectPDFX4TrueTypeFont::IsRefused(GOFontResource* font, int32_t code) {
    // Returning false means the font is accepted. That is also the answer for a missing font and
    // for one that is not TrueType, so text without such a font is not selected.
    if (code >= 0 && code <= 3) return false;
    if (!font || font->GetFontType() != GOFontResource::kTrueType || font->GetObject().GetType() != 64) return false;
    const GADict dict(font->GetObject());
    GADict descriptor;
    double flags = 0;
    if (gofont::GetDictOf(dict, "FontDescriptor", descriptor)) gofont::GetNumberOf(descriptor, "Flags", flags);
    // The value 4 is the Symbolic bit of the descriptor's Flags: 4 and 36 count as symbolic, 32
    // does not. Without a descriptor or a Flags entry the value stays 0 and the stricter demands
    // on a nonsymbolic font's Encoding apply.
    const bool symbolic = (static_cast<int64_t>(flags) & 4) != 0;
    if (symbolic) {
        // A symbolic font must have no Encoding entry at all, whatever its value; its codes are
        // resolved through the program's own cmap.
        if (dict.Has(GName("Encoding"))) return true;
        GAStream file;
        if (!font->GetFontFileStream(file)) return false;
        const GFFont& program = font->GetFont();
        // A program that cannot be read passes.
        if (program.IsEmpty() || !program.IsKindOf("FontTrueType")) return false;
        const GFFontTrueType cmap(program);
        // A single cmap subtable leaves no doubt which one applies. With two subtables, code 4
        // refuses the font, while code 7 accepts it if one of them is platform 3, encoding 0.
        if (cmap.GetCmapSubtableCount() == 1) return false;
        return code != 7 || !cmap.HasCmapSubtable(3, 0);
    }
    std::string name;
    if (gofont::GetName(dict, "Encoding", name)) return !GOVPDFX4IsMacOrWinAnsi(name);
    GADict encoding;
    // From here Encoding is not a name: a nonsymbolic font needs a dictionary whose BaseEncoding
    // is one of the two allowed names, so a missing entry is refused.
    if (!gofont::GetDictOf(dict, "Encoding", encoding)) return true;
    if (!gofont::GetName(encoding, "BaseEncoding", name) || !GOVPDFX4IsMacOrWinAnsi(name)) return true;
    // Differences over an allowed BaseEncoding are tolerated for code 7 and refused for code 4.
    return encoding.Has(GName("Differences")) && code != 7;
}

bool GOVSelectPDFX4TrueTypeFont::SelectTextBase(GOTextBase* object) {
    return IsRefused(GOVFontFacts::FontOf(object), fCode);
}

GOVCheckPDFX4TrueTypeFont::GOVCheckPDFX4TrueTypeFont() {
    GetStrategy().AddTypes(GOTypeSet(85));
    GetStrategy().AddTypes(GOTypeSet(47));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x2000u);
    SetSelection(new GOVSelectPDFX4TrueTypeFont(4));
}

void GOVCheckPDFX4TrueTypeFont::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFX4TrueTypeFont()); }

void GOVCheckPDFX4TrueTypeFont::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckPDFX4TrueTypeFontName, out);
}

void GOVCheckPDFX4TrueTypeFont::LogTextBase(GOTextBase*) {
    LogHit();
    SetFailed();
}
