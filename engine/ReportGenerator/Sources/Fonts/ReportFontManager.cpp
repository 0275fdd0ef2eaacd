#include "ReportFontManager.h"

#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GStringTable.h"
#include "GWinAnsiEncoding.h"
#include "GrBase14FontResource.h"
#include "GrPDFReportAltFontHolder.h"

ReportFontManager::ReportFontManager(const GADoc& reportDocument) : fDocument(reportDocument) {}

ReportFontManager::~ReportFontManager() {
    if (!fReplacedLanguage.IsEmpty()) GStringTable::SetLanguage(fReplacedLanguage);
    fIterator.reset();
    fCache.RemoveAll();
    fTemplateFonts.RemoveAll();
    if (fOwnsTemplate) delete fTemplate;
}

GrAltFontIterator& ReportFontManager::Iterator() {
    if (!fIterator) fIterator.reset(new GrAltFontIterator(fDocument));
    return *fIterator;
}

GSharedObject<GOFontResource> ReportFontManager::FindFont(const GString& name) {
    if (const GSharedObject<GOFontResource>* templated = fTemplateFonts.Lookup(name)) {
        if (GSharedObject<GOFontResource> placed = GrPlaceFontInDocument(templated->Get(), fDocument)) return placed;
    }
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (GOFontResource::IsStandardFontName(name)) {
        // Symbol and ZapfDingbats keep their own encodings.
        const bool symbolic = name == GString("Symbol") || name == GString("ZapfDingbats");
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
    SwitchToEnglish();
    return GetFont(GString("Helvetica"), false);
}

void ReportFontManager::SwitchToEnglish() {
    GString current;
    GStringTable::GetCurrentLanguage(current);
    if (current == GString("enUS")) return;
    if (fReplacedLanguage.IsEmpty()) fReplacedLanguage = current;
    GStringTable::SetLanguage(GString("enUS"));
}
