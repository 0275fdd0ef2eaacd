/*
 * Fills the status members of a workflow record and makes the texts for status codes, chapters,
 * dates, page sets and rotations. Incoming and Outgoing hand out references into the record, so
 * one routine can fill either half in place. Localised texts are looked up by id at the time of
 * the call. The help address template is a single static text shared by the whole process.
 */
#include "ReportCertifyStatus.h"

#include <string>

#include "GASCIIEncoding.h"
#include "GDate.h"
#include "GOVChangeLogger.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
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

// Indexed by chapter number, so the order of the ids decides which title a chapter gets.
const int32_t kRCSChapterTitles[] = {45010, 45220, 45350, 45315, 45060, 45110, 45080, 45130, 45180, 45310};

GString& RCSHelpURLTemplate() {
    static GString text;
    return text;
}

// The getters write to an out parameter; this turns the one chosen by the member pointer into a
// returned text.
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

// The half is passed by value, but its members are references, so each assignment reaches the
// record. The document status is not touched here.
void FillProfileComparison(ReportProfileHalf half, const GfmFileProperties* certified,
                           const ReportProfileMatch* match, const GString (&texts)[3]) {
    if (!certified) {
        half.state = 0;
        half.name = GString("-");
        half.author = GString("-");
        half.company = GString("-");
        half.comparison = GString("no profile");
        return;
    }
    half.state = 2;
    half.name = RCSProfileText(*certified, &GfmFileProperties::GetName);
    half.author = RCSProfileText(*certified, &GfmFileProperties::GetAuthor);
    half.company = RCSProfileText(*certified, &GfmFileProperties::GetCompany);
    // Equal wins when both flags are set, and a null match falls through to the last text.
    if (match && match->equal) {
        half.comparison = texts[0];
    } else if (match && match->stricter) {
        half.comparison = texts[1];
    } else {
        half.comparison = texts[2];
    }
}

void ReportCertifyStatus::SetProfileComparison(const GfmFileProperties* certified, const ReportProfileMatch* match) {
    const GString texts[3] = {GString("Match"), GString("Stricter"), GString("No match")};
    FillProfileComparison(Outgoing(), certified, match, texts);
}

ReportProfileHalf ReportCertifyStatus::Incoming() {
    // The order must follow the members of ReportProfileHalf: five of the six are GString
    // references, so a swapped pair would still compile. The result is valid only as long as the
    // record lives.
    return {incomingProfileState, incomingProfileName, incomingProfileAuthor, incomingProfileCompany,
            incomingProfileComparison, incomingDocumentStatus};
}

ReportProfileHalf ReportCertifyStatus::Outgoing() {
    return {outgoingProfileState, outgoingProfileName, outgoingProfileAuthor, outgoingProfileCompany,
            outgoingProfileComparison, outgoingDocumentStatus};
}

void ReportCertifyStatus::SetDocumentStatus(int32_t code) { outgoingDocumentStatus = CertifyStatusText(code); }

void ReportCertifyStatus::SetVudurudizResult(bool noError) {
    // A fresh record starts with this flag true, so the call has no effect until a caller has set
    // it to false.
    if (resultStored) return;
    outgoingDocumentStatus = GStringTable::GetString(noError ? kRCSSuccessfully : kRCSWithErrors);
    resultStored = true;
}

void ReportCertifyStatus::SetOutgoingState(int32_t state) {
    // The first state other than pending stays: after 2, a later 0 is ignored.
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

// Unlike in CertifyStatusText, -1 is not grouped with 0 here and ends in the default branch.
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

void FormatUTCDate(GString& date, bool breakable) {
    if (date.IsEmpty()) return;
    GDate parsed;
    if (parsed.ParsePDFDate(date.Converted(GASCIIEncoding::Instance())) == 0) return;
    GString text = GStringTable::GetString(kRCSUTCDate);
    if (breakable) {
        std::string format = text.ToStdString(GUTF8Encoding::Instance());
        // The search runs on the UTF-8 form, where the characters sought take one byte each; a
        // match at index 5 puts the tab at index 7. It has to come before the substitution, which
        // replaces the marker.
        const size_t at = format.find("%1 ");
        if (at != std::string::npos) {
            format[at + 2] = '\t';
            text = GString(format, GUTF8Encoding::Instance());
        }
    }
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
        // Added in 64 bits, since the start and length of an open range may together pass the
        // 32-bit limit. Start 4 and length 3 end at 6.
        const int64_t end = static_cast<int64_t>(start) + length - 1;
        first = start == GRangeSet::kOpenStart ? GString() : GString(start);
        last = end >= GRangeSet::kOpenEnd ? GString() : GString(static_cast<int32_t>(end));
    };
    GString out;
    if (ranges == 0) return out;
    // Only the outer bounds are shown here: 1-2, 5 and 9-12 with a limit of 2 give "1...12".
    if (ranges > limit) {
        GString first;
        GString last;
        GString unused;
        bounds(0, first, unused);
        bounds(ranges - 1, unused, last);
        out = first;
        // With a limit of 0, a single page 5 gives "5" and not "5...5"; a range open at both ends
        // gives an empty text.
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
        // The length decides, not the texts, so a range from 3 without an end reads "3-" and one
        // open at both ends reads "-".
        if (length != 1) {
            out.Append(GString("-"));
            out.Append(last);
        }
    }
    return out;
}

GString RotationText(int32_t degrees) {
    // The remainder keeps the sign of the dividend: -90 stays -90, becomes 270 below and reads as
    // 90 counterclockwise. 450 reads as 90 clockwise, and a half turn counts as clockwise.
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
    // The copy is taken before the assignment, so a caller can restore the old template by passing
    // the result to a second call.
    GString previous = RCSHelpURLTemplate();
    RCSHelpURLTemplate() = text;
    return previous;
}

void RestoreChangeLogging(bool saved) {
    GetChangeLogger();
    SetChangeLoggingEnabled(saved);
}
