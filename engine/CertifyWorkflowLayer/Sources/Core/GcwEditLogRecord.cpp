#include "GcwEditLogRecord.h"

#include "GStringTable.h"

bool GcwEditLogDescription::IsEnglish() const { return fLanguage == GString("enUS"); }

GcwEditLogRecord::GcwEditLogRecord(int32_t textId) {
    // A copy: reading a language's text may read its files and add tables.
    const GTable<GString> languages = GStringTable::GetAvailableLanguages();
    for (int32_t i = 0; i < languages.Count(); ++i) {
        GString text;
        if (GStringTable::GetLanguageString(languages[i], textId, text))
            fDescriptions.Append(GcwEditLogDescription(languages[i], text));
    }
}

GcwEditLogRecord::GcwEditLogRecord(const Descriptions& descriptions) : fDescriptions(descriptions) {}

GcwEditLogRecord::~GcwEditLogRecord() = default;

void GcwEditLogRecord::AddRegion(const GcwEditLogRegion& region) { fRegions.push_back(region); }

bool GcwEditLogRecord::HasDescriptions(const Descriptions& descriptions) const {
    if (&descriptions == &fDescriptions) return true;
    if (descriptions.Count() != fDescriptions.Count()) return false;
    for (int32_t i = 0; i < descriptions.Count(); ++i)
        if (descriptions[i] != fDescriptions[i]) return false;
    return true;
}

void GcwEditLogRecord::AddPage(int32_t page) {
    if (!fRegions.empty() && fRegions.back().page == page) return;
    GcwEditLogRegion region;
    region.page = page;
    AddRegion(region);
}

void GcwEditLogRecord::AddArea(const GRectBase<double>& area) {
    if (!fRegions.empty()) fRegions.back().rects.push_back(area);
}
