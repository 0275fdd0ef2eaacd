/*
 * Finds a font resource of the report document for a name and keeps it for later requests. GetFont
 * asks its cache first, then FindFont, which tries the sources in turn, and with a fallback it
 * goes on through substitute names. LoadFontTemplates fills the table that FindFont asks first,
 * but it leaves the cache alone, so a template must be loaded before its font names are requested.
 * A last fallback changes the engine-wide string language, which stays changed until the
 * destructor restores it.
 */
#include "ReportFontManager.h"

#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GOVQueryVisitors.h"
#include "GProgressStep.h"
#include "GStringTable.h"
#include "GWinAnsiEncoding.h"
#include "GrBase14FontResource.h"
#include "GrPDFReportAltFontHolder.h"

namespace {

// Selects every object of a page, forms and clips included, or takes that
// selection back again.
class RFMSelectAll : public GOVDefault {
public:
    // All three groups of types are needed for the visitor to reach plain content, clips and
    // content objects alike.
    explicit RFMSelectAll(bool select) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyClip));
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContentObject));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitObject(GOObject* object) override {
        // Selections are a stack on each object: the pass with true pushes one entry, and the pass
        // with false must follow on the same page to pop it.
        if (!object) return;
        if (fSelect)
            object->PushSelection(true);
        else
            object->Pop();
    }

private:
    bool fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

ReportFontManager::ReportFontManager(const GADoc& reportDocument) : fDocument(reportDocument) {}

// The iterator and both font tables let go of their fonts before the template document is deleted,
// since the template fonts come from it.
ReportFontManager::~ReportFontManager() {
    if (!fReplacedLanguage.IsEmpty()) GStringTable::SetLanguage(fReplacedLanguage);
    fIterator.reset();
    fCache.RemoveAll();
    fTemplateFonts.RemoveAll();
    if (fOwnsTemplate) delete fTemplate;
}

// Made on first use, so a report whose fonts all come from earlier sources does not build it.
GrAltFontIterator& ReportFontManager::Iterator() {
    if (!fIterator) fIterator.reset(new GrAltFontIterator(fDocument));
    return *fIterator;
}

GSharedObject<GOFontResource> ReportFontManager::FindFont(const GString& name) {
    if (const GSharedObject<GOFontResource>* templated = fTemplateFonts.Lookup(name)) {
        // A template font that cannot be placed in the report document is no failure: the search
        // goes on with the sources below.
        if (GSharedObject<GOFontResource> placed = GrPlaceFontInDocument(templated->Get(), fDocument)) return placed;
    }
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (GOFontResource::IsStandardFontName(name)) {
        // Symbol and ZapfDingbats keep their own encodings.
        const bool symbolic = name == GString("Symbol") || name == GString("ZapfDingbats");
        // The null encoding leaves the two symbol fonts with their built-in one; the other
        // standard fonts get WinAnsi codes.
        GADict dict = GOFontResource::CreateStandardFontDict(name, symbolic ? nullptr : GWinAnsiEncoding::Instance(),
                                                             fDocument);
        GSharedObject<GOFontResource> font(new GrBase14FontResource(dict));
        if (factory) factory->RegisterResource(font.Get());
        return font;
    }
    if (GOFontResource* alternate = Iterator().FindAlternateFontByName(name)) return alternate;
    if (factory) return factory->CreateFontResourceByName(name, fDocument, 0, GString(), nullptr, 0, false);
    return nullptr;
}

// The inner calls pass false for the fallback, so the recursion goes one level deep. A substitute
// is cached under its own name, not under the name asked for, which is therefore searched again at
// the next request.
GOFontResource* ReportFontManager::GetFont(const GString& name, bool fallback) {
    if (const GSharedObject<GOFontResource>* cached = fCache.Lookup(name)) return cached->Get();
    if (GSharedObject<GOFontResource> found = FindFont(name)) {
        fCache.Set(name, found);
        return found.Get();
    }
    if (!fallback) return nullptr;
    GString language;
    GStringTable::GetCurrentLanguage(language);
    if (GOFontResource* font = GetFont(ReportFontNameForLanguage(language), false)) return font;
    GString alternate;
    GrPDFReportAltFontHolder* holder = GrPDFReportAltFontHolder::GetInstance();
    if (holder && holder->AlternateFontNameForLanguage(language, alternate)) {
        if (GOFontResource* font = GetFont(alternate, false)) return font;
    }
    // Done before the font is fetched, because Helvetica gets WinAnsi codes here and those cover
    // Western letters alone; texts taken from the string table from now on are English.
    SwitchToEnglish();
    return GetFont(GString("Helvetica"), false);
}

void ReportFontManager::LoadFontTemplates(GODocument* document, bool owned) {
    // Passing the same document again keeps it and the fonts already taken, reads its pages once
    // more and takes over the new ownership flag.
    if (fTemplate != document) {
        // The fonts of the template that goes go with it.
        fTemplateFonts.RemoveAll();
        if (fOwnsTemplate) delete fTemplate;
    }
    fTemplate = document;
    fOwnsTemplate = owned;
    if (!document) return;
    GProgressStep step(0);
    GOContextScope scope(document);
    const int32_t pages = document->GetPageCount();
    for (int32_t i = 0; i < pages; ++i) {
        GSharedObject<GOPage> page = document->GetPage(i);
        if (!page) continue;
        // The whole page is selected around the gathering pass and deselected after it, which
        // leaves the selection as it was.
        RFMSelectAll select(true);
        page->Accept(select);
        GOVFontTable fonts;
        GOVGatherFontsFromTexts gather(&fonts);
        page->Accept(gather);
        RFMSelectAll deselect(false);
        page->Accept(deselect);
        // Page by page, so that a font of a later page replaces one of the
        // same name on an earlier page.
        for (int32_t j = fonts.FirstEntry(); j >= 0; j = fonts.NextEntry(j)) {
            GOFontResource* font = fonts.KeyAt(j).Get();
            GString name;
            if (font) font->GetFontName(name, 0);
            // Fonts without a base name are skipped, as no request could find them. The shared
            // reference keeps the font when the page's own table goes.
            if (!name.IsEmpty()) fTemplateFonts.Set(name, fonts.KeyAt(j));
        }
    }
}

void ReportFontManager::SwitchToEnglish() {
    GString current;
    GStringTable::GetCurrentLanguage(current);
    if (current == GString("enUS")) return;
    // The first language replaced is the one kept: after "deDE" was replaced, a later switch from
    // another language still leaves "deDE" to be restored.
    if (fReplacedLanguage.IsEmpty()) fReplacedLanguage = current;
    GStringTable::SetLanguage(GString("enUS"));
}
