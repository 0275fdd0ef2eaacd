/*
 * Removes the codes that show .notdef from the strings of a text and puts a positioning adjustment
 * where each one stood. Fix works in two passes: the first reads all strings and records the
 * removals without touching the text, the second cuts the strings from the last removal to the
 * first. As the refusals all lie in the first pass, a text that is left has not been half edited.
 */
#include "GOVChangeInvalidCharacters.h"

#include <vector>

#include "GAStream.h"
#include "GBuffer.h"
#include "GOFontResource.h"
#include "GOSimpleFontResource.h"
#include "GOTextBase.h"
#include "GOType0FontResource.h"
#include "GOVCheckInvalidCharacters.h"
#include "GOVRegistry.h"
#include "GOVShownGlyphs.h"

namespace {

constexpr int32_t kGOVNotdefRemovedMessage = 4301092;
constexpr int32_t kGOVNotdefUnreadableMessage = 4310286;
constexpr int32_t kGOVNotdefNoSizeMessage = 4301095;

// A code to take out: where it lies and the adjustment that stands for it.
struct GOVRemoval {
    int32_t string;
    // Position and length count bytes within the string, not codes, because codes of a composite
    // font can be longer than one byte.
    int32_t position;
    int32_t length;
    // In thousandths of the font size and with the sign of a TJ number, so a negative amount moves
    // horizontal text forward.
    double amount;
};

}  // namespace

GOVChangeInvalidCharacters::GOVChangeInvalidCharacters()
    : GOVFontFix(kIdentity, kGOVNotdefRemovedMessage, {kGOVNotdefUnreadableMessage, kGOVNotdefNoSizeMessage}) {}

void GOVChangeInvalidCharacters::Register() { GOVRegistry::RegisterPrototype(new GOVChangeInvalidCharacters()); }

GOVisitorBase* GOVChangeInvalidCharacters::Clone() const { return new GOVChangeInvalidCharacters(*this); }

int32_t GOVChangeInvalidCharacters::Fix(GOFontResource* font, GOTextBase* text, int32_t& leftMessage) {
    if (GOVCheckInvalidCharacters::KindOf(font) < 0) return kUnchanged;
    GAStream file;
    const bool embedded = font->GetFontFileStream(file);
    leftMessage = kGOVNotdefUnreadableMessage;
    // An embedded program that does not read gives no ground for judging its glyphs. A font with
    // no embedded program goes on, and ShowsNotdef is told so through the flag.
    if (embedded && !GOVShownGlyphs::HasProgram(font)) return kLeft;
    auto* simple = dynamic_cast<GOSimpleFontResource*>(font);
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    if (!simple && !composite) return kLeft;
    const double size = text->GetFontSize();
    const double charSpacing = text->GetCharSpacing();
    const double wordSpacing = text->GetWordSpacing();
    const bool vertical = composite && composite->GetWritingMode() == 1;
    std::vector<GOVRemoval> removals;
    GBuffer bytes;
    std::vector<GOVShownGlyphs::Shown> codes;
    for (int32_t i = 0; i < text->GetStringCount(); ++i) {
        text->GetString(i, bytes);
        codes.clear();
        if (!Shown().ReadString(font, bytes, codes)) return kLeft;
        int32_t at = 0;
        for (const GOVShownGlyphs::Shown& code : codes) {
            const int32_t length = code.code.length;
            if (GOVCheckInvalidCharacters::ShowsNotdef(font, code, embedded)) {
                // The advance the glyph had, as the text is placed: the
                // width from the font dictionary, then the spacing.
                double advance = 0;
                if (simple) {
                    advance = simple->GetWidth(static_cast<int32_t>(code.code.value));
                } else {
                    // A code the CMap maps to no CID is measured as CID 0.
                    const uint32_t cid = code.hasCID ? code.cid : 0;
                    if (vertical) {
                        double vx = 0, vy = 0;
                        composite->GetVerticalMetrics(cid, vx, vy, advance);
                    } else {
                        advance = composite->GetWidth(cid);
                    }
                }
                // PDF applies word spacing to the single-byte code 32 only, so a two-byte code of
                // value 32 gets character spacing alone.
                const double spacing = charSpacing + (length == 1 && code.code.value == 32 ? wordSpacing : 0);
                // An adjustment is multiplied by the font size while spacing is not. At size 0 no
                // adjustment can therefore make up for the spacing that goes with the code.
                if (size == 0 && spacing != 0) {
                    leftMessage = kGOVNotdefNoSizeMessage;
                    return kLeft;
                }
                // Spacing is turned into thousandths of the size to be added to the width. With a
                // width of 500, size 10 and character spacing 0.2, the spacing gives 20 and the
                // amount is -520, which moves by 5.2, just as the code did. Horizontal scaling
                // applies to both alike and so drops out.
                const double amount = -(advance + (size != 0 ? spacing * 1000 / size : 0));
                removals.push_back({i, at, length, amount});
            }
            at += length;
        }
    }
    if (removals.empty()) return kUnchanged;
    // From the last code back, so that the positions still ahead stay valid
    // while strings are cut and split.
    for (auto removal = removals.rbegin(); removal != removals.rend(); ++removal) {
        text->GetString(removal->string, bytes);
        const int32_t end = removal->position + removal->length;
        GBuffer cut(bytes.Data(), removal->position);
        if (end < bytes.Length()) cut.Append(bytes.Data() + end, bytes.Length() - end);
        // The shortened string is stored before the split, because the position names the seam
        // within it. From the bytes A X B with X at position 1, the cut leaves A B and the
        // adjustment goes in at 1, between the two.
        text->SetString(removal->string, cut);
        text->InsertAdjustment(removal->string, removal->position, removal->amount);
    }
    return kFixed;
}
