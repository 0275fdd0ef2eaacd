#pragma once
// Check that reports a document whose streams do not all use current
// compression (identity 1166): a stream whose filters are all of the old
// kinds (ASCIIHexDecode, LZWDecode, RunLengthDecode), or, unless
// IgnoreNonCompressed is on, a stream without any filter (XMP metadata under
// "Metadata" excepted). Its selection walks every object of the file.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GADoc;

// Selects the document when a stream fails the test above (identity 4214).
class GOVSelectModernCompression : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4214;

    explicit GOVSelectModernCompression(bool allowUnfiltered);
    GOVisitorBase* Clone() const override { return new GOVSelectModernCompression(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;

    // The walk itself: the trailer's Info dictionary, then the catalog and
    // everything reachable from it.
    static bool HasPoorCompression(const GADoc& doc, bool allowUnfiltered);
    bool GetAllowUnfiltered() const { return fAllowUnfiltered; }

private:
    bool fAllowUnfiltered;
};

class GOVCheckModernCompression : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 1166;

    explicit GOVCheckModernCompression(bool ignoreNonCompressed = false);
    GOVCheckModernCompression(const GOVCheckModernCompression& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogDocument(GODocument* document) override;

    bool GetIgnoreNonCompressed() const { return fIgnoreNonCompressed; }

private:
    bool fIgnoreNonCompressed;
};
