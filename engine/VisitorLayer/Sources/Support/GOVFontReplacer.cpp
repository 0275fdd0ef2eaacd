/*
 * Moves texts to another font, either by swapping in one given font resource or by re-encoding the
 * text's codes for the target font. The smart replacer hands the codes to its base normalizer,
 * which answers through ApplyEncoding or NormalizationFailed; fCurrent, fSuccess and fLastError
 * carry the state between them, so an instance works on one text at a time. Font resources are
 * cached by document and encoding, so that texts can share them. The two functions at the end
 * choose the replacer and turn a GException into one that refuses each text.
 */
#include "GOVFontReplacer.h"

#include <cmath>
#include <vector>

#include "GADoc.h"
#include "GAStream.h"
#include "GException.h"
#include "GFEncoding.h"
#include "GNumerics.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOTextBase.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

// Ids of message texts, looked up in the string table; the third number is raised as an exception
// instead.
constexpr int32_t kGOVFRIncompatibleWritingMode = 4310060;
constexpr int32_t kGOVFRFontDoesNotExist = 4310063;
// Raised when no font resource can be made for an encoding.
constexpr int32_t kGOVFRNoFontResource = 2450;

// Whether the font's name carries a subset tag: six capitals and "+".
bool GOVFRIsSubset(GOFontResource* font) {
    GString name;
    font->GetFontName(name, 0);
    name.ConvertToUnicode();
    // Eight units are the tag, the plus sign and at least one character of the real name:
    // "ABCDEF+X" passes, "ABCDEF+" does not.
    if (name.UnitLength() < 8 || name.UnitAt(6) != u'+') return false;
    for (int32_t i = 0; i < 6; ++i)
        if (name.UnitAt(i) < u'A' || name.UnitAt(i) > u'Z') return false;
    return true;
}

// The strings of a text, to put back after a trial.
struct GOVFRTextState {
    // Holds a share of the old font, so that it stays alive while the text is set in another one.
    explicit GOVFRTextState(GOTextBase* text) : font(text->GetFont()) {
        for (int32_t i = 0; i < text->GetStringCount(); ++i) {
            strings.emplace_back();
            text->GetString(i, strings.back());
        }
    }
    // Puts back the font and then each string, stopping at the smaller of the two string counts.
    void Restore(GOTextBase* text) const {
        text->SetFont(font.Get());
        for (int32_t i = 0; i < text->GetStringCount() && i < static_cast<int32_t>(strings.size()); ++i)
            text->SetString(i, strings[static_cast<size_t>(i)]);
    }
    GSharedObject<GOFontResource> font;
    std::vector<GBuffer> strings;
};

// The distance from the start of the first glyph to the end of the last.
double GOVFRWidth(const GOTextBase* text) {
    // Measured as a straight distance, so rotated text works too: from (0, 0) to (3, 4) gives 5. A
    // text without end points has width 0.
    GOTextBase::Point start, end;
    if (!text->GetStartAndEndPoints(start, end)) return 0;
    return std::hypot(end.x - start.x, end.y - start.y);
}

}  // namespace

GOVFontReplacer::~GOVFontReplacer() = default;

// Leaves the text alone. The message is empty when the replacer stands for an exception caught
// while making one.
bool GOVFailingFontReplacer::Replace(GOTextBase*, GString& message) {
    message = fMessage;
    return false;
}

GOVSingleFontReplacer::GOVSingleFontReplacer(GOFontResource* font) : fFont(font) {}

// A GException becomes a false answer with its text as the message; other exceptions pass through.
bool GOVSingleFontReplacer::Replace(GOTextBase* text, GString& message) {
    message.Clear();
    try {
        GOFontResource* current = text->GetFont();
        // A missing font on either side is reported with the same message as differing writing
        // modes.
        if (!current || !fFont.Get() || current->GetWritingMode() != fFont->GetWritingMode()) {
            message = GStringTable::GetString(kGOVFRIncompatibleWritingMode);
            return false;
        }
        int32_t status = GOTextBase::kReplaceFontOK;
        const bool replaced = text->ReplaceFont(fFont.Get(), !fStrict, !fAllowWidthChange, status);
        // The message follows the status and not the answer, so the two have to be read
        // separately.
        if (status != GOTextBase::kReplaceFontOK) GetReplaceFontStatusText(status, message);
        return replaced;
    } catch (GException& e) {
        message = e.GetMessageText();
        return false;
    }
}

// Compares resources, not fonts: another resource of the same font still counts as needing
// replacement.
bool GOVSingleFontReplacer::NeedsReplace(GOTextBase* text) { return text->GetFont() != fFont.Get(); }

// With neither kind allowed the result is composite only, the same as for composite alone.
int32_t GOVSmartFontReplacer::ModeFor(bool simpleAllowed, bool compositeAllowed) {
    if (simpleAllowed && compositeAllowed) return kAnyEncoding;
    return simpleAllowed ? kSimpleOnly : kCompositeOnly;
}

GOVSmartFontReplacer::GOVSmartFontReplacer(const GString& fontName, const GFFont& font, bool embed,
                                           bool simpleAllowed, bool compositeAllowed)
    : GFEncodingNormalizerPDF(ModeFor(simpleAllowed, compositeAllowed)),
      fFontName(fontName),
      fTarget(font),
      fEmbed(embed) {}

// Takes the name, the font and the embedding from the resource, which must not be null. The
// resource is also entered in the cache under a null encoding, a key that FontResourceFor cannot
// hit because it looks up real encodings.
GOVSmartFontReplacer::GOVSmartFontReplacer(GOFontResource* font, int32_t mode)
    : GFEncodingNormalizerPDF(mode), fTemplate(font) {
    font->GetFontName(fFontName, 0);
    fTarget = font->GetFont();
    GAStream file;
    // The new resources are embedded exactly when the given font has a font file.
    fEmbed = font->GetFontFileStream(file);
    // Texts of its own document already in it stay as they are.
    fDocuments[font->GetDocument().GetDocImp()][nullptr] = fTemplate;
}

GOVSmartFontReplacer::~GOVSmartFontReplacer() = default;

// A replacer made from a font resource already answers 1 for that font's document before it has
// replaced anything.
int32_t GOVSmartFontReplacer::GetFontResourceCount(GADocImp* document) const {
    auto it = fDocuments.find(document);
    return it == fDocuments.end() ? 0 : static_cast<int32_t>(it->second.size());
}

// Looks through the cached fonts of all documents, so a text that this replacer has already
// converted is not converted again.
bool GOVSmartFontReplacer::NeedsReplace(GOTextBase* text) {
    GOFontResource* current = text->GetFont();
    for (const auto& document : fDocuments)
        for (const auto& entry : document.second)
            if (entry.second.Get() == current) return false;
    return true;
}

// Tries the given font resource directly where that is possible, then falls back to re-encoding. A
// text without a font fails with an empty message.
bool GOVSmartFontReplacer::Replace(GOTextBase* text, GString& message) {
    // ApplyEncoding and SetCodes reach the text through this pointer, so it must be set before
    // Normalize runs; it is cleared again at the end.
    fCurrent = text;
    fSuccess = false;
    fLastError.Clear();
    try {
        GOFontResource* current = text->GetFont();
        if (current) {
            GBuffer bytes;
            text->GetBytes(bytes);
            std::vector<uint32_t> codes;
            codes.reserve(static_cast<size_t>(bytes.Length()));
            // The cast to an unsigned byte matters where char is signed: byte 0xE9 must become
            // code 233, not a huge number from sign extension.
            for (int32_t i = 0; i < bytes.Length(); ++i)
                codes.push_back(static_cast<uint8_t>(bytes.Data()[i]));
            GOFontResource* model = fTemplate.Get();
            // A font resource belongs to one document, so the given one can be used directly only
            // for texts of its own document, and only with the same writing mode.
            if (model && current->GetDocument().GetDocImp() == model->GetDocument().GetDocImp() &&
                current->GetWritingMode() == model->GetWritingMode()) {
                int32_t status = GOTextBase::kReplaceFontOK;
                // A refusal here is not final: the re-encoding below still gets its turn.
                fSuccess = text->ReplaceFont(model, !fStrict, !fAllowWidthChange, status);
                if (status != GOTextBase::kReplaceFontOK) GetReplaceFontStatusText(status, fLastError);
            }
            // Composite source fonts have several bytes per code: the
            // normalizer, reading one byte per code, finds no Unicode for
            // them and fails.
            if (!fSuccess) {
                // 0x100 lies just beyond the one-byte range of 0 to 255, so it cannot be mistaken
                // for a real code.
                if (current->GetFontType() == GOFontResource::kType0) codes.assign(1, 0x100);
                Normalize(codes, current->GetTextEncoding(), fTarget, fEmbed, 0);
            }
        }
    } catch (GException&) {
        // ApplyEncoding sets the flag to true before it asks for a font resource, so an exception
        // from there would otherwise leave a success behind.
        fSuccess = false;
    }
    message = fLastError;
    fCurrent = nullptr;
    return fSuccess;
}

// Texts of one document that get the same encoding object share one resource. The key is the
// encoding's address, not its contents, so two equal encodings get two resources.
GOFontResource* GOVSmartFontReplacer::FontResourceFor(GFEncoding* encoding, GOFontResource* current) {
    const GADoc document = current->GetDocument();
    EncodingMap& fonts = fDocuments[document.GetDocImp()];
    auto found = fonts.find(encoding);
    if (found != fonts.end()) return found->second.Get();
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOFontResource* made =
        factory ? factory->CreateFontResourceForEncoding(document, *encoding, fFontName.Converted(GUTF8Encoding::Instance()),
                                                         fEmbed ? 2 : 1)
                : nullptr;
    // Thrown before anything is cached, so no null entry is left and the next text tries again.
    // Replace catches it and answers false.
    if (!made) throw GSimpleException(kGOVFRNoFontResource);
    fonts[encoding] = GSharedObject<GOFontResource>(made);
    return made;
}

// Deals the codes out along the old string boundaries: strings of 3 and 2 bytes take codes 0 to 2
// and 3 to 4. This needs one new byte for each old one, and each old length has to be read before
// its string is overwritten.
void GOVSmartFontReplacer::SetCodes(const GBuffer& codes, GOFontResource* font) {
    fCurrent->SetFont(font);
    int32_t at = 0;
    for (int32_t i = 0; i < fCurrent->GetStringCount(); ++i) {
        GBuffer old;
        fCurrent->GetString(i, old);
        fCurrent->SetString(i, GBuffer(codes.Data() + at, old.Length()));
        at += old.Length();
    }
}

// Checks the glyphs, then tries the new font for width, and changes the text for good only when
// both allow it.
bool GOVSmartFontReplacer::ApplyEncoding(const GBuffer& codes, GFEncoding* encoding, bool) {
    fSuccess = false;
    // The codes are handled as single bytes from here on, so an encoding that is not a simple one
    // is refused.
    const GFEncodingSimple* simple = dynamic_cast<const GFEncodingSimple*>(encoding);
    if (!simple || !fCurrent) return false;
    fSuccess = true;
    // Done before a font resource is requested, so an encoding refused for a missing glyph adds
    // none to the document.
    if (fStrict) {
        for (int32_t i = 0; i < codes.Length(); ++i) {
            if (!simple->HasMetrics(static_cast<uint8_t>(codes.Data()[i]))) {
                GetReplaceFontStatusText(GOTextBase::kReplaceFontMissingGlyphs, fLastError);
                fSuccess = false;
                return false;
            }
        }
    }
    GOFontResource* font = FontResourceFor(encoding, fCurrent->GetFont());
    // The width test on the text itself, put back afterwards: nothing is
    // changed before the test has passed.
    const double oldWidth = GOVFRWidth(fCurrent);
    const GOVFRTextState before(fCurrent);
    double newWidth = 0;
    // SetCodes changes the font and then one string after another; a failure in between would
    // leave the text half converted without the restore.
    try {
        SetCodes(codes, font);
        newWidth = GOVFRWidth(fCurrent);
    } catch (...) {
        before.Restore(fCurrent);
        throw;
    }
    // Also needed on success, because the final SetCodes cuts the codes by the lengths of the
    // original strings.
    before.Restore(fCurrent);
    // A differing width sets the message in either case. Where width changes are allowed the
    // replacement still succeeds, and the message tells the caller of the change.
    if (!GIsEqualDouble(oldWidth, newWidth, 5, GGetEngineTolerance().relative)) {
        GetReplaceFontStatusText(GOTextBase::kReplaceFontWidthChanged, fLastError);
        fSuccess = fAllowWidthChange;
    }
    // An encoding is never changed once made, so the font resources made for
    // it before need no update when it is new.
    if (fSuccess) SetCodes(codes, font);
    return fSuccess;
}

// Any other failure state keeps the message set earlier, such as the one ApplyEncoding gives for a
// missing glyph or a changed width.
void GOVSmartFontReplacer::NormalizationFailed() {
    fSuccess = false;
    if (GetFailureState() == kNoUnicode)
        GetReplaceFontStatusText(GOTextBase::kReplaceFontNotToUnicode, fLastError);
    else if (GetFailureState() == kNoCodes)
        GetReplaceFontStatusText(GOTextBase::kReplaceFontNotFromUnicode, fLastError);
}

// Gives a replacer even for an unusable font or after a GException, so the caller gets the failure
// from Replace and needs no null check.
std::unique_ptr<GOVFontReplacer> GOVMakeFontReplacer(const GString& fontName, const GFFont& font, int32_t a,
                                                     int32_t b, int32_t c, int32_t d, int32_t e) {
    try {
        if (!font.IsUsable())
            return std::unique_ptr<GOVFontReplacer>(
                new GOVFailingFontReplacer(GStringTable::GetString(kGOVFRFontDoesNotExist)));
        // Embedding is on for any a except 1, while the other flags are on only for 1. With b = 1
        // and c = 0 only simple encodings are allowed; with both 0, only composite ones.
        std::unique_ptr<GOVFontReplacer> smart(new GOVSmartFontReplacer(fontName, font, a != 1, b == 1, c == 1));
        smart->SetStrict(d == 1);
        smart->SetAllowWidthChange(e == 1);
        return smart;
    } catch (GException&) {
        return std::unique_ptr<GOVFontReplacer>(new GOVFailingFontReplacer(GString()));
    }
}

// The order of the tests decides: a subset font is used as it is, a font with a font file or font
// data is re-encoded, and one with neither is used as it is or refused, depending on b.
std::unique_ptr<GOVFontReplacer> GOVMakeFontReplacerForResource(GOFontResource* font, int32_t a, int32_t b,
                                                                int32_t c) {
    try {
        if (!font)
            return std::unique_ptr<GOVFontReplacer>(
                new GOVFailingFontReplacer(GStringTable::GetString(kGOVFRFontDoesNotExist)));
        std::unique_ptr<GOVFontReplacer> replacer;
        GAStream file;
        // A subset holds only some of the font's glyphs, so the existing resource is used instead
        // of building new encodings on it. This has to come first, since a subset usually has a
        // font file and would pass the next test too.
        if (GOVFRIsSubset(font)) {
            replacer.reset(new GOVSingleFontReplacer(font));
            replacer->SetStrict(b == 0);
        } else if (font->GetFontFileStream(file) || !font->GetFont().IsEmpty()) {
            // Unless a allows any encoding, the new resources stay of the given font's kind:
            // composite for Type 0, simple for the rest.
            const int32_t mode = a == 1 ? GFEncodingNormalizerPDF::kAnyEncoding
                                 : font->GetFontType() == GOFontResource::kType0 ? GFEncodingNormalizerPDF::kCompositeOnly
                                                                                 : GFEncodingNormalizerPDF::kSimpleOnly;
            replacer.reset(new GOVSmartFontReplacer(font, mode));
            replacer->SetStrict(b == 1);
        } else if (b == 0) {
            // There is no font data to build encodings from, so only the resource itself can be
            // used.
            replacer.reset(new GOVSingleFontReplacer(font));
            replacer->SetStrict(true);
        } else {
            return std::unique_ptr<GOVFontReplacer>(
                new GOVFailingFontReplacer(GStringTable::GetString(kGOVFRFontDoesNotExist)));
        }
        replacer->SetAllowWidthChange(c == 1);
        return replacer;
    } catch (GException&) {
        return std::unique_ptr<GOVFontReplacer>(new GOVFailingFontReplacer(GString()));
    }
}
