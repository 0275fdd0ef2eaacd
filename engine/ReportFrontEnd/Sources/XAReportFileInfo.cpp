/*
 * Holds the file facts of one document and writes them into a report as a dictionary of texts and
 * numbers. FromDocument fills in the facts, SetProfile adds those of the profile, and Write stores
 * both. Dates are held as the document gives them and become display text only when they are
 * written or asked for.
 */
#include "XAReportFileInfo.h"

#include "GAArray.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GrValueFileInfo.h"
#include "GrValueSupport.h"

namespace {

// The display text of a PDF date, or false when the text is none.
bool XARFIDisplayDate(const GString& stored, GString& out) {
    // DateText works on its argument in place, so it gets a copy, and `out` changes only on
    // success.
    GString text(stored);
    if (!GrValueSupport::DateText(text, true)) return false;
    out = text;
    return true;
}

void XARFIPutText(const GADoc& doc, const GADict& dict, const char* key, const GString& text) {
    dict.Put(GName(key), GAString(doc, text, kGADirect));
}

// A readable date makes two entries, the stored text under `storedKey` and the display text under
// `shownKey`. An unreadable one goes unchanged under `shownKey` alone, and an empty one makes no
// entry.
void XARFIPutDate(const GADoc& doc, const GADict& dict, const char* storedKey, const char* shownKey,
                  const GString& date) {
    if (date.IsEmpty()) return;
    GString shown;
    if (XARFIDisplayDate(date, shown)) {
        XARFIPutText(doc, dict, storedKey, date);
        XARFIPutText(doc, dict, shownKey, shown);
    } else {
        XARFIPutText(doc, dict, shownKey, date);
    }
}

}  // namespace

// The constructor relies on this for its start values: the numbers and flags have no initializers
// in the class, so a new one must be reset here too.
void XAReportFileInfo::Clear() {
    idFirst = GBuffer();
    idSecond = GBuffer();
    for (GString* text : {&path, &creationDate, &modificationDate, &producer, &creator, &author, &title, &subject,
                          &keywords, &profileName, &profileAuthor, &profileCompany, &relativePath})
        text->Clear();
    trapped = 0;
    majorVersion = 0;
    minorVersion = 0;
    repaired = false;
    linearized = false;
    thumbnails = 0;
    leftToRight = false;
    jobTicket = false;
    encryption = 0;
    permissions = 0;
    trappingMarks = 0;
}

void XAReportFileInfo::SetProfile(const GString& name, const GString& author, const GString& company) {
    profileName = name;
    profileAuthor = author;
    profileCompany = company;
}

void XAReportFileInfo::FromDocument(GODocument& document) {
    const GrValueFileInfo facts(document);
    idFirst = facts.GetIDFirst();
    idSecond = facts.GetIDSecond();
    path = facts.GetPath();
    creationDate = facts.GetCreationDate();
    modificationDate = facts.GetModDate();
    // The order has to match the text indexes of GrValueFileInfo. The array takes its size from
    // kTextCount, so a larger count without a further pointer here would leave a null entry for
    // the loop to write through.
    GString* const texts[GrValueFileInfo::kTextCount] = {&producer, &creator, &author, &title, &subject, &keywords};
    for (int32_t i = 0; i < GrValueFileInfo::kTextCount; ++i) *texts[i] = facts.GetText(i);
    trapped = facts.GetTrapped();
    majorVersion = facts.GetMajorVersion();
    minorVersion = facts.GetMinorVersion();
    repaired = facts.GetRepairedOnOpen();
    linearized = facts.GetLinearized();
    thumbnails = facts.GetThumbnails();
    leftToRight = facts.GetLeftToRight();
    jobTicket = facts.GetJobTicket();
    encryption = facts.GetEncryption();
    permissions = facts.GetPermissions();
    trappingMarks = facts.GetTrappingMarks();
}

void XAReportFileInfo::Write(const GADoc& report, const GADict& target) const {
    GADict dict(report, kGAIndirect);
    // The dictionary goes into the target while it is still empty; the entries put below reach it
    // through the same handle.
    target.Put(GName("FileInfo"), dict);
    dict.Put(GName("Major"), GANumber(report, majorVersion, kGADirect));
    dict.Put(GName("Minor"), GANumber(report, minorVersion, kGADirect));
    // Both halves are written even when empty, so the array has two elements in every case.
    GAArray id(report, kGADirect);
    id.Append(GAString(report, idFirst, kGADirect));
    id.Append(GAString(report, idSecond, kGADirect));
    dict.Put(GName("UniqueID"), id);
    XARFIPutText(report, dict, "DIPath", path);
    XARFIPutDate(report, dict, "Creation Date2", "Creation Date", creationDate);
    XARFIPutDate(report, dict, "Modification Date2", "Modification Date", modificationDate);
    // An empty text gets no entry, so a reader has to take a missing key as an empty value.
    const struct {
        const char* key;
        const GString* text;
    } texts[] = {{"Producer", &producer}, {"Creator", &creator},   {"Author", &author},
                 {"Title", &title},       {"Subject", &subject},   {"Keywords", &keywords}};
    for (const auto& t : texts)
        if (!t.text->IsEmpty()) XARFIPutText(report, dict, t.key, *t.text);
    // Both 0, the state after Clear, and 1 give "Unknown", so this entry is written in every case.
    XARFIPutText(report, dict, "Trapped", GString(trapped == 2 ? "True" : trapped == 3 ? "False" : "Unknown"));
    const struct {
        const char* key;
        const GString* text;
    } profile[] = {{"PDF Profile Name", &profileName},
                   {"PDF Profile Author", &profileAuthor},
                   {"PDF Profile Company", &profileCompany},
                   {"Relative DIPath", &relativePath}};
    for (const auto& t : profile)
        if (!t.text->IsEmpty()) XARFIPutText(report, dict, t.key, *t.text);
}

// Falls back to the stored text when the date cannot be read, just as Write shows such a date.
GString XAReportFileInfo::GetCreationDateText(bool formatted, int32_t style) const {
    GString shown;
    if (formatted && XARFIDisplayDate(creationDate, shown)) return shown;
    return creationDate;
}

GString XAReportFileInfo::GetModificationDateText(bool formatted, int32_t style) const {
    GString shown;
    if (formatted && XARFIDisplayDate(modificationDate, shown)) return shown;
    return modificationDate;
}
