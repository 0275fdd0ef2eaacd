/*
 * Shows text in a substitute font wherever the name of its font has an entry in the remap table.
 * Fix looks up the name, asks ReplacerFor for the replacer of the substitute and lets that rewrite
 * the text. Replacers are made on first need and shared by all fonts that map to the same
 * substitute, until PrepareRun drops them. Table names are kept in the platform encoding, and the
 * font's name is converted to it before the lookup, since the two must match exactly.
 */
#include "GOVChangeSubstituteFont.h"

#include <vector>

#include "GException.h"
#include "GFFileManager.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVFontFacts.h"
#include "GOVFontReplacer.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

constexpr int32_t kGOVSubstitutedMessage = 4301167;
constexpr int32_t kGOVSubstituteEmptyMessage = 4301168;
constexpr int32_t kGOVSubstituteMissingMessage = 4301169;
constexpr int32_t kGOVSubstituteCannotShowMessage = 4301170;

std::string GOVSubstituteAsUTF8(const std::string& platformText) {
    return GString(platformText, GPlatformEncoding::Default()).ToStdString(GUTF8Encoding::Instance());
}

}  // namespace

GOVChangeSubstituteFont::GOVChangeSubstituteFont(const RemapTable& remapTable)
    : GOVFontFix(kIdentity, kGOVSubstitutedMessage,
                 {kGOVSubstituteEmptyMessage, kGOVSubstituteMissingMessage, kGOVSubstituteCannotShowMessage}),
      fRemapTable(remapTable) {
    // Text in forms, patterns and glyphs shows the font as well.
    GetStrategy().AddTypes(GOTypeSet(85));
}

// A copy starts without replacers: the font resources they made belong to
// the run that made them.
GOVChangeSubstituteFont::GOVChangeSubstituteFont(const GOVChangeSubstituteFont& other)
    : GOVFontFix(other), fRemapTable(other.fRemapTable) {}

// Defined where GOVFontReplacer is a complete type, which deleting the replacers through their
// unique_ptr requires.
GOVChangeSubstituteFont::~GOVChangeSubstituteFont() = default;

void GOVChangeSubstituteFont::Register() {
    // The prototype has an empty table, with which Fix leaves every font unchanged; LoadParameters
    // can fill the table of a clone.
    GOVRegistry::RegisterPrototype(new GOVChangeSubstituteFont(RemapTable()));
}

GOVisitorBase* GOVChangeSubstituteFont::Clone() const { return new GOVChangeSubstituteFont(*this); }

void GOVChangeSubstituteFont::SaveParameters(GOValueDict& stored) {
    // Key 0 holds the number of pairs, and pair i, counted from 0, takes the keys 1 + 2i for the
    // name and 2 + 2i for the substitute. Two pairs thus fill the keys 0 to 4. LoadParameters
    // relies on the same layout.
    stored.PutLong(0, static_cast<int32_t>(fRemapTable.size()));
    int32_t key = 1;
    for (const auto& pair : fRemapTable) {
        stored.PutString(key++, GString(pair.first, GPlatformEncoding::Default()));
        stored.PutString(key++, GString(pair.second, GPlatformEncoding::Default()));
    }
}

void GOVChangeSubstituteFont::LoadParameters(const GOValueDict& stored) {
    int32_t count = 0;
    // A missing or negative count keeps the present table, whereas a count of 0 empties it.
    if (!stored.GetLong(0, count) || count < 0) return;
    RemapTable loaded;
    for (int32_t i = 0; i < count; ++i) {
        GString name, substitute;
        // A pair that is not all there ends the table.
        if (!stored.GetString(1 + 2 * i, name) || !stored.GetString(2 + 2 * i, substitute)) break;
        loaded[name.ToStdString(GPlatformEncoding::Default())] = substitute.ToStdString(GPlatformEncoding::Default());
    }
    // The table is replaced as a whole, so earlier pairs do not mix with loaded ones. If the count
    // says 3 but only keys 1 to 4 are there, the two complete pairs are taken.
    fRemapTable.swap(loaded);
}

std::string GOVChangeSubstituteFont::DescribeArguments() const {
    std::string out = "(";
    for (const auto& pair : fRemapTable) {
        // A length of 1 means that only the opening bracket is there, so the first pair gets no
        // comma before it. An empty table gives ().
        if (out.size() > 1) out += ", ";
        out += "\"" + GOVSubstituteAsUTF8(pair.first) + "\" -> \"" + GOVSubstituteAsUTF8(pair.second) + "\"";
    }
    return out + ")";
}

void GOVChangeSubstituteFont::PrepareRun() {
    fReplacers.clear();
    GOVFontFix::PrepareRun();
}

GOVFontReplacer* GOVChangeSubstituteFont::ReplacerFor(const std::string& substitute) {
    auto known = fReplacers.find(substitute);
    if (known != fReplacers.end()) return known->second.get();
    // The slot is created empty before the search. If no installed program serves, the null stays
    // in it, and later texts get that answer without searching again.
    std::unique_ptr<GOVFontReplacer>& made = fReplacers[substitute];
    GFFileManager::Entry entry;
    // The order is a preference: a TrueType program is tried first, and the search ends with the
    // first program that opens and yields its replacer without an exception.
    for (int32_t kind : {GFFileManager::kKindTrueType, GFFileManager::kKindOpenTypeCFF, GFFileManager::kKindType1,
                         GFFileManager::kKindCFF}) {
        if (!GFFileManager::Instance().FindFont(substitute, kind, entry)) continue;
        try {
            const GFFont program = GFFont::FromPath(entry.path);
            // Embedded, in a simple or composite encoding, every character
            // shown by a glyph of the substitute, widths free to change.
            made = GOVMakeFontReplacer(GString(substitute, GPlatformEncoding::Default()), program, 2, 1, 1, 1, 1);
        } catch (const GMemoryException&) {
            // Lack of memory says nothing about the font program, so it is passed on and not
            // treated as a reason to try the next kind.
            throw;
        } catch (const GException&) {
            // A program that cannot be used does not rule out the substitute, which may also be
            // installed in another kind.
            continue;
        }
        break;
    }
    return made.get();
}

int32_t GOVChangeSubstituteFont::Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    const std::string name = GOVFontFacts::ReportName(font).ToStdString(GPlatformEncoding::Default());
    const auto found = fRemapTable.find(name);
    if (found == fRemapTable.end()) return kUnchanged;
    // A name listed with an empty substitute is reported, unlike a name that is not in the table,
    // which counts as unchanged.
    if (found->second.empty()) {
        leftMessage = kGOVSubstituteEmptyMessage;
        return kLeft;
    }
    GOVFontReplacer* replacer = ReplacerFor(found->second);
    if (!replacer) {
        leftMessage = kGOVSubstituteMissingMessage;
        return kLeft;
    }
    // Asked before Replace, so that a text the replacer has no need to change is not counted as
    // fixed.
    if (!replacer->NeedsReplace(text)) return kUnchanged;
    GString message;
    if (!replacer->Replace(text, message)) {
        leftMessage = kGOVSubstituteCannotShowMessage;
        return kLeft;
    }
    return kFixed;
}
