#pragma once
// The fonts of one report: a font resource of the report document for each
// font name the report asks for, from the fonts of the report's font
// template, the standard 14, the alternate CJK fonts or any font the engine
// can make by name, in that order. With a fallback a report always gets a
// font: the report font of the current language, the alternate font of the
// language, and at last "Helvetica" with the engine's string language made
// English for the rest of the report. The manager puts the language back
// when it goes, also when a report ends by an exception.
#include <memory>

#include "GADoc.h"
#include "GDict.h"
#include "GOFontResource.h"
#include "GSharedObject.h"
#include "GString.h"

class GODocument;
class GrAltFontIterator;

class ReportFontManager {
public:
    explicit ReportFontManager(const GADoc& reportDocument);
    ~ReportFontManager();
    ReportFontManager(const ReportFontManager&) = delete;
    ReportFontManager& operator=(const ReportFontManager&) = delete;

    // The font of that name in the report document (the manager keeps it);
    // null when no source knows the name and `fallback` is not set. Found
    // fonts are kept by name; a name that failed is asked again next time.
    GOFontResource* GetFont(const GString& name, bool fallback);
    // Takes the fonts of the template document's texts by base font name (a
    // later font of a name replaces an earlier one) and keeps the document,
    // deleting it at the end when `owned`. Another template document before
    // it goes, with its fonts.
    void LoadFontTemplates(GODocument* document, bool owned);
    // Makes "enUS" the string language unless it is current, remembering the
    // language it replaces.
    void SwitchToEnglish();
    // The language SwitchToEnglish replaced (empty when it replaced none).
    const GString& GetReplacedLanguage() const { return fReplacedLanguage; }

private:
    GSharedObject<GOFontResource> FindFont(const GString& name);
    GrAltFontIterator& Iterator();

    GADoc fDocument;
    GString fReplacedLanguage;
    GODocument* fTemplate = nullptr;
    bool fOwnsTemplate = false;
    GDict<GString, GSharedObject<GOFontResource>> fTemplateFonts;
    GDict<GString, GSharedObject<GOFontResource>> fCache;
    std::unique_ptr<GrAltFontIterator> fIterator;
};
