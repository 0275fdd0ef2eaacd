#pragma once
// Where the checked document of one report run stands in the certified
// editing workflow, and the texts that the reports write for workflow
// states, chapters, page sets and page rotations.
#include <cstdint>

#include "GRangeSet.h"
#include "GString.h"
#include "GTable.h"

class GName;
class GfmFileProperties;
class GrReportItem;

// What comparing a document's certified profile with the current profile
// gave.
struct ReportProfileMatch {
    bool equal = false;
    bool stricter = false;
};

// The profile and status members of one half (incoming or outgoing) of a
// status record.
struct ReportProfileHalf {
    int32_t& state;
    GString& name;
    GString& author;
    GString& company;
    GString& comparison;
    GString& documentStatus;
};

// A plain record owned by the caller of the report run. The members keep
// the order in which the run's callers fill them.
struct ReportCertifyStatus {
    bool incomingCertified = false;
    GString incomingProfileName;
    GString incomingProfileAuthor;
    GString incomingProfileCompany;
    GString incomingProfileComparison;
    GString incomingDocumentStatus;
    // 0 no certified profile, 2 profile stored.
    int32_t incomingProfileState = 1;
    GTable<GString> sessionActions;
    bool outgoingCertified = false;
    // 1 pending, 2 outgoing document made, 0 not made.
    int32_t outgoingState = 1;
    GString outgoingProfileName;
    GString outgoingProfileAuthor;
    GString outgoingProfileCompany;
    GString outgoingProfileComparison;
    GString outgoingDocumentStatus;
    int32_t outgoingProfileState = 1;
    // The preflight-result setters act only while this is false.
    bool resultStored = true;

    static constexpr int32_t kOutgoingPending = 1;
    static constexpr int32_t kOutgoingGenerated = 2;
    static constexpr int32_t kOutgoingNotGenerated = 0;

    // The outgoing profile members: without a certified profile state 0,
    // "-" for its name, author and company and the comparison "no profile";
    // otherwise state 2, the profile's texts and "Match", "Stricter" or "No
    // match" (also when there is no current profile, `match` null).
    void SetProfileComparison(const GfmFileProperties* certified, const ReportProfileMatch* match);
    void SetDocumentStatus(int32_t code);
    // Stores the preflight result once: nothing after the first store.
    void SetVudurudizResult(bool noError);
    // Only a pending state changes.
    void SetOutgoingState(int32_t state);
    bool IsOutgoingGenerated() const { return outgoingState == kOutgoingGenerated; }
    ReportProfileHalf Incoming();
    ReportProfileHalf Outgoing();
};

// Without a certified profile: state 0, "-" for its name, author and
// company and the comparison "no profile". Otherwise state 2, the profile's
// texts and texts[0] when it equals the current profile, texts[1] when it is
// stricter, else texts[2] (also without a current profile, `match` null).
void FillProfileComparison(ReportProfileHalf half, const GfmFileProperties* certified,
                           const ReportProfileMatch* match, const GString (&texts)[3]);

// Every member back to the value of a fresh record.
void InitCertifyStatus(ReportCertifyStatus& status);

// The engine text of a workflow status code (-1, 0 not in the workflow, 1
// to 7); empty for any other code.
GString CertifyStatusText(int32_t code);
// The report string id of a workflow status code, as the preflight data of a
// document gives it; the id of the empty text for -1 and unknown codes.
int32_t CertifyStatusTextId(int32_t code);

// A PDF date text becomes "UTC: <date - time> [ <local date - time> ]"; an
// empty text or one that is no PDF date stays as it is. With `breakable`,
// the blank that follows the UTC part is a tab: the one place where a line
// too narrow for the whole may break it.
void FormatUTCDate(GString& date, bool breakable = false);
// The title of report chapter 0 to 9; empty for another number.
GString ChapterTitle(int32_t chapter);
// The ranges as "a-b,c,...", or "first...last" when there are more ranges
// than `limit`; open ends are left out.
GString FormatPageSet(const GRangeSet& pages, int32_t limit);
GString RotationText(int32_t degrees);

// Whether the item's configuration or its first record holds a value under
// the key, an empty text included.
bool HasItemValue(const GrReportItem& item, const GName& key);

// Sets the process-wide web-help address template (used instead of the
// report settings' when not empty) and answers the one it replaces.
GString SwapHelpURLTemplate(const GString& text);
// Ends a scope that changed the change-logging switch: the switch goes back
// to `saved`.
void RestoreChangeLogging(bool saved);
