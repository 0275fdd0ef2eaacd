#pragma once
// The certify record of one preflight run over a document that keeps a
// certified history: what the document was certified with before the run
// and after it, the reasons the run gave for preflighting or not, and the
// kind of the result. The report generator prints it.
#include <cstdint>

#include "GString.h"
#include "GTable.h"

struct ReportCertifyStatus;

class GrCertifiedVudurudizInfo {
public:
    // Certified statuses of a document, as its preflight data records them.
    static constexpr int32_t kStatusNotCertified = 0;
    static constexpr int32_t kStatusNotPreflightable = 1;
    static constexpr int32_t kStatusNotPreflighted = 2;
    static constexpr int32_t kStatusWithErrors = 3;
    static constexpr int32_t kStatusSuccessful = 4;
    static constexpr int32_t kStatusSuccessfulToo = 5;
    static constexpr int32_t kStatusEditedOutside = 6;
    static constexpr int32_t kStatusCorrupt = 7;

    // The kind before it is settled.
    static constexpr int32_t kKindUnsettled = 1;

    // What the document is certified with at one moment (before or after
    // the run).
    struct Half {
        // The certified profile's name and its two description texts.
        GString profileName;
        GString profileDescription;
        GString profileSecondDescription;
        // How the certified profile compares with the run's profile.
        GString comparison;
        GString status;
        // 0: the document keeps no certified profile, 2: it keeps one; 1 until known.
        int32_t profileKind = 1;
    };

    GrCertifiedVudurudizInfo();
    ~GrCertifiedVudurudizInfo();

    // The text shown for a certified status; empty for a number outside
    // the statuses.
    static GString GetStatusText(int32_t status);

    bool IsCertifiedBefore() const { return fCertifiedBefore; }
    void SetCertifiedBefore(bool certified) { fCertifiedBefore = certified; }
    Half& GetBefore() { return fBefore; }
    const Half& GetBefore() const { return fBefore; }

    // The run's reasons, in the order they were given.
    const GTable<GString>& GetMessages() const { return fMessages; }
    void AppendMessage(const GString& text) { fMessages.Append(text); }

    bool IsCertifiedAfter() const { return fCertifiedAfter; }
    void SetCertifiedAfter(bool certified) { fCertifiedAfter = certified; }
    Half& GetAfter() { return fAfter; }
    const Half& GetAfter() const { return fAfter; }

    int32_t GetKind() const { return fKind; }
    // Settles the kind: changes it only while it is still unsettled.
    void SetKind(int32_t kind);

    bool IsStatusSettled() const { return fStatusSettled; }

    // The record as the report's workflow chapter shows it: the two halves,
    // the reasons as the session's actions, the document made.
    void FillReportStatus(ReportCertifyStatus& out) const;
    void SetStatusSettled(bool settled) { fStatusSettled = settled; }

private:
    bool fCertifiedBefore;
    Half fBefore;
    GTable<GString> fMessages;
    bool fCertifiedAfter;
    int32_t fKind;
    Half fAfter;
    bool fStatusSettled;
};
