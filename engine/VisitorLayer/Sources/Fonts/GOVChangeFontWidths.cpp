/*
 * Compares the widths a font dictionary states with the advances in the embedded program and
 * rewrites those that differ by more than the tolerance. Fix reads the codes of one text and then
 * takes one of two ways. A simple font has single entries of its Widths array corrected, text by
 * text, while a composite font goes to FixComposite, which replaces the arrays of the descendant
 * as a whole and tests the result. fWritten remembers the composite fonts already handled, so
 * PrepareRun must empty it before a new run.
 */
#include "GOVChangeFontWidths.h"

#include <cmath>
#include <map>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GException.h"
#include "GFFont.h"
#include "GName.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"

namespace {

constexpr int32_t kGOVWidthsWrittenMessage = 4301081;
constexpr int32_t kGOVWidthsNoProgramMessage = 4301082;
constexpr int32_t kGOVWidthsCompositeMessage = 4301083;
// As the widths check: whole units of 1/1000 em.
constexpr double kGOVFixWidthTolerance = 1.0;

// The Widths array of a simple font by code.
std::map<int32_t, double> GOVReadWidths(const GADict& font) {
    // Entries that are not numbers count as 0, and those whose code falls outside 0 to 255 are
    // dropped. With FirstChar 250 and ten widths, the codes 250 to 255 are kept and the last four
    // entries are ignored.
    std::map<int32_t, double> out;
    GAArray widths;
    double first = 0;
    if (!gofont::GetArrayOf(font, "Widths", widths)) return out;
    gofont::GetNumberOf(font, "FirstChar", first);
    for (int32_t i = 0; i < widths.GetCount() && i < 256; ++i) {
        GAObject w;
        widths.Get(w, i);
        const int64_t code = static_cast<int64_t>(first) + i;
        if (code < 0 || code > 255) continue;
        out[static_cast<int32_t>(code)] = w.GetType() == kGANumber ? GANumber(w).GetValue() : 0;
    }
    return out;
}

// The map must not be empty, since its first and last keys give the range; Fix calls this only
// after it has set at least one entry. Codes missing between the two ends are written as 0, so
// {32: 250, 35: 500} becomes FirstChar 32, LastChar 35 and Widths 250 0 0 500.
void GOVWriteWidths(const GADict& font, const std::map<int32_t, double>& widths) {
    const GADoc document = font.GetDoc();
    const int32_t first = widths.begin()->first;
    const int32_t last = widths.rbegin()->first;
    GAArray array(document, kGADirect);
    for (int32_t code = first; code <= last; ++code) {
        auto found = widths.find(code);
        array.Append(GANumber(document, found == widths.end() ? 0 : found->second, kGADirect));
    }
    font.Put(GName("FirstChar"), GANumber(document, first, kGADirect));
    font.Put(GName("LastChar"), GANumber(document, last, kGADirect));
    font.Put(GName("Widths"), array);
}

}  // namespace

// Whether every shown code whose glyph the program has is as wide as the
// glyph, by the check's rule.
bool GOVChangeFontWidths::CompositeWidthsAgree(GOType0FontResource* font,
                                               const std::vector<GOVShownGlyphs::Shown>& shown) {
    const GFGlyphMetrics metrics(font->GetFont());
    for (const GOVShownGlyphs::Shown& code : shown) {
        // Glyph 0 stands for a code the program has no glyph for, so there is no advance to hold
        // the width against.
        if (code.glyph == 0) continue;
        double advance = 0, w1y = 0, vx = 0, vy = 0;
        metrics.Get(code.glyph, advance, w1y, vx, vy);
        // A difference of exactly one unit still agrees: a width of 500 passes against an advance
        // of 501 but not against 501.5.
        if (std::fabs(font->GetWidth(code.cid) - advance) > kGOVFixWidthTolerance) return false;
    }
    return true;
}

int32_t GOVChangeFontWidths::FixComposite(GOType0FontResource* font, const std::vector<GOVShownGlyphs::Shown>& shown,
                                          int32_t& leftMessage) {
    const void* key = font->GetObject().GetObjectImp();
    // A font tried before counts as unchanged even if that try failed, so a failure is returned
    // for one text of the run and not again for later ones.
    if (fWritten.count(key)) return kUnchanged;
    GADict descendant;
    leftMessage = kGOVWidthsNoProgramMessage;
    if (!font->GetDescendant(descendant)) return kLeft;
    const char* const keys[] = {"W", "DW", "W2", "DW2"};
    GAObject before[4];
    try {
        if (CompositeWidthsAgree(font, shown)) return kUnchanged;
        // The old values are fetched before WriteCIDWidths replaces them, because the second
        // comparison can still fail and the font must then get them back.
        for (int32_t i = 0; i < 4; ++i) descendant.Get(before[i], GName(keys[i]));
        // The arrays cover every CID of the program, so the font is done
        // for every later text of the run.
        GOFontResource::WriteCIDWidths(descendant, Shown().Composite(font));
        fWritten.insert(key);
        // The font object may hold widths read from the old arrays. Without the release the
        // comparison that follows could judge those and not the new ones.
        font->ReleaseFontData();
        if (CompositeWidthsAgree(font, shown)) return kFixed;
    } catch (const GException&) {
    }
    // The arrays the program gives do not fit the shown CIDs (or could not
    // be made): the font keeps the widths it had.
    for (int32_t i = 0; i < 4; ++i) {
        if (before[i].IsValid() && before[i].GetType() != kGANull) descendant.Put(GName(keys[i]), before[i]);
        else descendant.Remove(GName(keys[i]));
    }
    // The font data is dropped once more, since it may have been read from the arrays that were
    // just taken back.
    font->ReleaseFontData();
    fWritten.insert(key);
    leftMessage = kGOVWidthsCompositeMessage;
    return kLeft;
}

void GOVChangeFontWidths::PrepareRun() {
    // The keys are addresses of objects, which mean nothing beyond the run, and a stale one could
    // make a different font look finished.
    fWritten.clear();
    GOVFontFix::PrepareRun();
}

GOVChangeFontWidths::GOVChangeFontWidths()
    : GOVFontFix(kIdentity, kGOVWidthsWrittenMessage, {kGOVWidthsNoProgramMessage, kGOVWidthsCompositeMessage}) {}

void GOVChangeFontWidths::Register() { GOVRegistry::RegisterPrototype(new GOVChangeFontWidths()); }

GOVisitorBase* GOVChangeFontWidths::Clone() const { return new GOVChangeFontWidths(*this); }

int32_t GOVChangeFontWidths::Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    if (font->GetFontType() == GOFontResource::kType3) return kUnchanged;
    GAStream program;
    // Without a program the widths are the only metrics there are.
    if (!font->GetFontFileStream(program)) return kUnchanged;
    std::vector<GOVShownGlyphs::Shown> shown;
    if (!GOVShownGlyphs::HasProgram(font) || !Shown().Read(font, text, shown)) {
        leftMessage = kGOVWidthsNoProgramMessage;
        return kLeft;
    }
    if (auto* composite = dynamic_cast<GOType0FontResource*>(font)) return FixComposite(composite, shown, leftMessage);
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    if (!simple) return kUnchanged;
    const GADict dict(font->GetObject());
    std::map<int32_t, double> widths = GOVReadWidths(dict);
    const GFGlyphMetrics metrics(font->GetFont());
    bool changed = false;
    // The new widths are gathered in the local map and written after the loop, so an exception
    // while measuring leaves the dictionary as it was.
    try {
        for (const GOVShownGlyphs::Shown& code : shown) {
            if (code.glyph == 0) continue;
            double advance = 0, w1y = 0, vx = 0, vy = 0;
            metrics.Get(code.glyph, advance, w1y, vx, vy);
            const int32_t byte = static_cast<int32_t>(code.code.value & 0xFF);
            if (std::fabs(simple->GetWidth(byte) - advance) <= kGOVFixWidthTolerance) continue;
            // Rounding moves the entry at most half a unit from the advance, which is inside the
            // tolerance. With an advance of 556.4 and a width of 500, the entry becomes 556.
            widths[byte] = std::round(advance);
            changed = true;
        }
    } catch (const GException&) {
        leftMessage = kGOVWidthsNoProgramMessage;
        return kLeft;
    }
    if (!changed) return kUnchanged;
    GOVWriteWidths(dict, widths);
    return kFixed;
}
