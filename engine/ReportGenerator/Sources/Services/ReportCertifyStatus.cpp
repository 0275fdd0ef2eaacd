#include "ReportCertifyStatus.h"

#include <string>

#include "GASCIIEncoding.h"
#include "GDate.h"
#include "GOVChangeLogger.h"
#include "GStringTable.h"
#include "GrReportItem.h"
#include "GfmFileProperties.h"

namespace {

// Engine texts of the workflow states.
constexpr int32_t kRCSNotCertified = 307131;
constexpr int32_t kRCSNotPreflightable = 307132;
constexpr int32_t kRCSNotPreflighted = 307133;
constexpr int32_t kRCSWithErrors = 307134;
constexpr int32_t kRCSSuccessfully = 307135;
constexpr int32_t kRCSEditedOutside = 307136;
constexpr int32_t kRCSCorrupt = 307137;

// Report strings.
constexpr int32_t kRCSEmptyString = 45049;
constexpr int32_t kRCSUTCDate = 45239;
constexpr int32_t kRCSRotationClockwise = 45326;
constexpr int32_t kRCSRotationCounterclockwise = 45327;
constexpr int32_t kRCSRotationNone = 45328;

const GStringTableItem kRCSReportStrings[] = {
    {45010, "Vudurudiz Report"},
    {45040, "yes"},
    {45041, "no"},
    {45042, "-"},
    {45049, ""},
    {45060, "Font Information"},
    {45080, "OPI Information"},
    {45110, "Image Information"},
    {45130, "Color Information"},
    {45180, "DIR2Ov Information"},
    {45220, "General File Information"},
    {45222, "Document Name"},
    {45223, "PDF Version"},
    {45224, "Creation Date"},
    {45225, "Modification Date"},
    {45226, "Producer"},
    {45227, "Creator"},
    {45228, "Author"},
    {45229, "Title"},
    {45230, "Subject"},
    {45231, "Keywords"},
    {45232, "Trapped"},
    {45233, "Trapping Information Present"},
    {45234, "Repaired on Open"},
    {45235, "Optimized for Fast Web View"},
    {45236, "Thumbnails Present"},
    {45237, "Binding"},
    {45238, "Job Ticket Present"},
    {45239, "UTC: %1 [ %2 ]"},
    {45240, "unknown"},
    {45241, "Heidelberg Trapping"},
    {45242, "Heidelberg Trapping for some pages"},
    {45243, "left"},
    {45244, "right"},
    {45245, "for some pages"},
    {45247, "Encryption Type"},
    {45248, "not encrypted"},
    {45250, "unknown"},
    {45251, "40-bit RC4 (Acrobat 3.x, 4.x)"},
    {45252, "128-bit RC4 (Acrobat 5.0)"},
    {45261, "Vudurudiz Profile"},
    {45262, "Created by"},
    {45280, "allowed"},
    {45281, "not allowed"},
    {45282, "low resolution"},
    {45283, "high resolution"},
    {45284, "Content Access for Disabled Users"},
    {45285, "Content Copying or Extraction"},
    {45286, "Adding or Modifying Annotations"},
    {45287, "Creating or Modifying Form Fields"},
    {45288, "Form Field Fill-in or Signing"},
    {45289, "Document Assembly"},
    {45290, "Other Document Modifications"},
    {45291, "Printing"},
    {45300, "Not Certified"},
    {45301, "Not preflighted"},
    {45302, "Vudurudized with errors"},
    {45303, "Vudurudized successfully"},
    {45304, "Edited outside the Varnet PDF workflow"},
    {45305, "Corrupt"},
    {45306, "Not preflightable"},
    {45310, "Output Intents"},
    {45315, "Page Boxes"},
    {45326, "Page rotation : %1 degrees clockwise"},
    {45327, "Page rotation : %1 degrees counterclockwise"},
    {45328, "Page rotation : 0 degrees"},
    {45350, "Varnet PDF Workflow Information"},
};

const int32_t kRCSChapterTitles[] = {45010, 45220, 45350, 45315, 45060, 45110, 45080, 45130, 45180, 45310};

GString& RCSHelpURLTemplate() {
    static GString text;
    return text;
}

GString RCSProfileText(const GfmFileProperties& profile, void (GfmFileProperties::*get)(GString&) const) {
    GString text;
    (profile.*get)(text);
    return text;
}

// A date and its time as one text, in UTC or in the date's own zone.
GString RCSDateAndTime(const GDate& date, bool utc) {
    GString day;
    GString time;
    date.FormatDate(day, utc, GString());
    date.FormatTime(time, utc, GString());
    day.Append(GString(" - "));
    day.Append(time);
    return day;
}

}  // namespace

void ReportCertifyStatus::SetProfileComparison(const GfmFileProperties* certified, const ReportProfileMatch* match) {
    if (!certified) {
        outgoingProfileState = 0;
        outgoingProfileName = GString("-");
        outgoingProfileAuthor = GString("-");
        outgoingProfileCompany = GString("-");
        outgoingProfileComparison = GString("no profile");
        return;
    }
    outgoingProfileState = 2;
    outgoingProfileName = RCSProfileText(*certified, &GfmFileProperties::GetName);
    outgoingProfileAuthor = RCSProfileText(*certified, &GfmFileProperties::GetAuthor);
    outgoingProfileCompany = RCSProfileText(*certified, &GfmFileProperties::GetCompany);
    if (match && match->equal) {
        outgoingProfileComparison = GString("Match");
    } else if (match && match->stricter) {
        outgoingProfileComparison = GString("Stricter");
    } else {
        outgoingProfileComparison = GString("No match");
    }
}

void ReportCertifyStatus::SetDocumentStatus(int32_t code) { outgoingDocumentStatus = CertifyStatusText(code); }

void ReportCertifyStatus::SetVudurudizResult(bool noError) {
    if (resultStored) return;
    outgoingDocumentStatus = GStringTable::GetString(noError ? kRCSSuccessfully : kRCSWithErrors);
    resultStored = true;
}

void ReportCertifyStatus::SetOutgoingState(int32_t state) {
    if (outgoingState == kOutgoingPending) outgoingState = state;
}

void InitCertifyStatus(ReportCertifyStatus& status) { status = ReportCertifyStatus(); }

GString CertifyStatusText(int32_t code) {
    switch (code) {
        case -1:
        case 0: return GStringTable::GetString(kRCSNotCertified);
        case 1: return GStringTable::GetString(kRCSNotPreflightable);
        case 2: return GStringTable::GetString(kRCSNotPreflighted);
        case 3: return GStringTable::GetString(kRCSWithErrors);
        case 4:
        case 5: return GStringTable::GetString(kRCSSuccessfully);
        case 6: return GStringTable::GetString(kRCSEditedOutside);
        case 7: return GStringTable::GetString(kRCSCorrupt);
        default: return GString();
    }
}

int32_t CertifyStatusTextId(int32_t code) {
    switch (code) {
        case 0: return 45300;
        case 1: return 45306;
        case 2: return 45301;
        case 3: return 45302;
        case 4:
        case 5: return 45303;
        case 6: return 45304;
        case 7: return 45305;
        default: return kRCSEmptyString;
    }
}

void FormatUTCDate(GString& date) {
    if (date.IsEmpty()) return;
    GDate parsed;
    if (parsed.ParsePDFDate(date.Converted(GASCIIEncoding::Instance())) == 0) return;
    GString text = GStringTable::GetString(kRCSUTCDate);
    text.Substitute(RCSDateAndTime(parsed, true), RCSDateAndTime(parsed, false));
    date = text;
}

GString ChapterTitle(int32_t chapter) {
    const int32_t count = static_cast<int32_t>(sizeof(kRCSChapterTitles) / sizeof(kRCSChapterTitles[0]));
    if (chapter < 0 || chapter >= count) return GString();
    return GStringTable::GetString(kRCSChapterTitles[chapter]);
}

GString FormatPageSet(const GRangeSet& pages, int32_t limit) {
    const int32_t ranges = pages.RangeCount();
    // The bounds of one range; an open end is written as nothing.
    auto bounds = [&pages](int32_t index, GString& first, GString& last) {
        int32_t start = 0;
        int32_t length = 0;
        pages.GetRange(index, start, length);
        const int64_t end = static_cast<int64_t>(start) + length - 1;
        first = start == GRangeSet::kOpenStart ? GString() : GString(start);
        last = end >= GRangeSet::kOpenEnd ? GString() : GString(static_cast<int32_t>(end));
    };
    GString out;
    if (ranges == 0) return out;
    if (ranges > limit) {
        GString first;
        GString last;
        GString unused;
        bounds(0, first, unused);
        bounds(ranges - 1, unused, last);
        out = first;
        if (last != first) {
            out.Append(GString("..."));
            out.Append(last);
        }
        return out;
    }
    for (int32_t i = 0; i < ranges; ++i) {
        GString first;
        GString last;
        bounds(i, first, last);
        if (i > 0) out.Append(GString(","));
        out.Append(first);
        int32_t start = 0;
        int32_t length = 0;
        pages.GetRange(i, start, length);
        if (length != 1) {
            out.Append(GString("-"));
            out.Append(last);
        }
    }
    return out;
}

GString RotationText(int32_t degrees) {
    int32_t angle = degrees % 360;
    if (angle < 0) angle += 360;
    if (angle == 0) return GStringTable::GetString(kRCSRotationNone);
    GString text;
    if (angle <= 180) {
        text = GStringTable::GetString(kRCSRotationClockwise);
        text.Substitute(GString(angle));
    } else {
        // A turn past half way reads as the shorter turn back.
        text = GStringTable::GetString(kRCSRotationCounterclockwise);
        text.Substitute(GString(360 - angle));
    }
    return text;
}

bool HasItemValue(const GrReportItem& item, const GName& key) { return item.GetValue(0, key) != nullptr; }

GString SwapHelpURLTemplate(const GString& text) {
    GString previous = RCSHelpURLTemplate();
    RCSHelpURLTemplate() = text;
    return previous;
}

void RestoreChangeLogging(bool saved) {
    GetChangeLogger();
    SetChangeLoggingEnabled(saved);
}

void RegisterReportStrings() {
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kRCSReportStrings,
                             static_cast<int32_t>(sizeof(kRCSReportStrings) / sizeof(kRCSReportStrings[0])));
}
