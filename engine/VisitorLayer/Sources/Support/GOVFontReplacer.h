#pragma once
// Font replacers: change the font of one text at a time for the fixes that
// change or un-embed fonts. A failed replacement answers false with a message
// and leaves the text as it was.
//
// - GOVFailingFontReplacer replaces nothing and gives its message.
// - GOVSingleFontReplacer switches texts to one font resource of the same
//   writing mode.
// - GOVSmartFontReplacer re-encodes texts for a target font program: codes
//   to Unicode through the text's encoding, then into an encoding of the
//   target that holds every character, with one font resource per document
//   and encoding, shared by every text it suits.
//
// The factories choose the replacer from a fix's settings. "Strict" checks
// that every character has a glyph in the new font.
#include <cstdint>
#include <map>
#include <memory>

#include "GFEncodingNormalizer.h"
#include "GFFont.h"
#include "GNonCopyable.h"
#include "GSharedObject.h"
#include "GString.h"

class GADocImp;
class GOFontResource;
class GOTextBase;

class GOVFontReplacer : public GNonCopyable {
public:
    virtual ~GOVFontReplacer();
    // True when the text now uses the new font; otherwise `message` says why
    // (it may be given also on success, when the width changed and that was
    // allowed).
    virtual bool Replace(GOTextBase* text, GString& message) = 0;
    virtual bool NeedsReplace(GOTextBase* text) = 0;

    bool IsStrict() const { return fStrict; }
    void SetStrict(bool strict) { fStrict = strict; }
    bool GetAllowWidthChange() const { return fAllowWidthChange; }
    void SetAllowWidthChange(bool allow) { fAllowWidthChange = allow; }

protected:
    bool fStrict = false;
    bool fAllowWidthChange = false;
};

class GOVFailingFontReplacer : public GOVFontReplacer {
public:
    explicit GOVFailingFontReplacer(const GString& message) : fMessage(message) {}
    bool Replace(GOTextBase* text, GString& message) override;
    bool NeedsReplace(GOTextBase*) override { return true; }
    const GString& GetMessage() const { return fMessage; }

private:
    GString fMessage;
};

class GOVSingleFontReplacer : public GOVFontReplacer {
public:
    explicit GOVSingleFontReplacer(GOFontResource* font);
    bool Replace(GOTextBase* text, GString& message) override;
    bool NeedsReplace(GOTextBase* text) override;
    GOFontResource* GetFont() const { return fFont.Get(); }

private:
    GSharedObject<GOFontResource> fFont;
};

class GOVSmartFontReplacer : public GOVFontReplacer, public GFEncodingNormalizerPDF {
public:
    // The normalizer mode from the encoding kinds allowed: 0 both, 1 simple
    // only, 2 composite only.
    static int32_t ModeFor(bool simpleAllowed, bool compositeAllowed);

    GOVSmartFontReplacer(const GString& fontName, const GFFont& font, bool embed, bool simpleAllowed,
                         bool compositeAllowed);
    // From a font resource: its program is the target, and texts of its
    // document already in it are left alone.
    GOVSmartFontReplacer(GOFontResource* font, int32_t mode);
    ~GOVSmartFontReplacer() override;

    bool Replace(GOTextBase* text, GString& message) override;
    // False for a text in a font resource this replacer made or was made
    // from.
    bool NeedsReplace(GOTextBase* text) override;

    const GString& GetFontName() const { return fFontName; }
    bool GetEmbed() const { return fEmbed; }
    GOFontResource* GetTemplate() const { return fTemplate.Get(); }
    // How many font resources the replacer made or adopted for a document.
    int32_t GetFontResourceCount(GADocImp* document) const;

protected:
    bool ApplyEncoding(const GBuffer& codes, GFEncoding* encoding, bool isNew) override;
    void NormalizationFailed() override;

private:
    typedef std::map<const GFEncoding*, GSharedObject<GOFontResource>> EncodingMap;

    // The font resource of the encoding in the document, made when missing;
    // GSimpleException 2450 when none can be made.
    GOFontResource* FontResourceFor(GFEncoding* encoding, GOFontResource* current);
    // Sets the text's strings to the new codes, string by string.
    void SetCodes(const GBuffer& codes, GOFontResource* font);

    std::map<GADocImp*, EncodingMap> fDocuments;
    GString fFontName;
    GFFont fTarget;
    GSharedObject<GOFontResource> fTemplate;
    bool fEmbed = false;
    bool fSuccess = false;
    GString fLastError;
    GOTextBase* fCurrent = nullptr;
};

// A replacer for a fix that changes fonts to a named program: smart when the
// program is usable (embed when a != 1; encodings: both kinds for b = c = 1,
// simple for b = 1, else composite; strict for d = 1; width changes allowed
// for e = 1), else failing with "Font does not exist". Owned by the caller.
std::unique_ptr<GOVFontReplacer> GOVMakeFontReplacer(const GString& fontName, const GFFont& font, int32_t a,
                                                     int32_t b, int32_t c, int32_t d, int32_t e);
// A replacer that switches texts to a font resource: a single replacer for a
// subset (strict for b = 0), a smart one when the resource's program can be
// had (any encoding kind for a = 1; strict for b = 1), a single strict one
// for b = 0, else failing. Width changes are allowed for c = 1.
std::unique_ptr<GOVFontReplacer> GOVMakeFontReplacerForResource(GOFontResource* font, int32_t a, int32_t b,
                                                                int32_t c);
