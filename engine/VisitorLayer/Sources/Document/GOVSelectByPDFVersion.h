#pragma once
// Selection of the document whose PDF version stands in a relation
// (1 <, 2 <=, 3 =, 4 !=, 5 >=, 6 >) to a reference version given as an
// Acrobat or a PDF version (identity 3206). The table of reference
// versions serves the PDF version check too.
#include <cstdint>

#include "GOVDefaultSelect.h"
#include "GString.h"

class GOVSelectByPDFVersion : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3206;

    GOVSelectByPDFVersion(int32_t version, int32_t comparison);
    GOVSelectByPDFVersion(const GOVSelectByPDFVersion& other) = default;

    static void Register();

    // The minor PDF 1.x version a reference version compares as (1.3 for
    // values outside the table).
    static int32_t MinorOfVersion(int32_t version);
    // Whether the value names a PDF version (else an Acrobat version).
    static bool IsPDFVersion(int32_t version);
    // "PDF" or "Acrobat", and the version's number as shown ("1.4", "5.0";
    // empty outside the table).
    static GString VersionTypeText(int32_t version);
    static GString VersionNumberText(int32_t version);
    // The check numbers relations the other way round: 1 <-> 5, 2 <-> 6,
    // 3 <-> 4; any other value stays.
    static int32_t ConvertOperator(int32_t comparison);
    // Whether (major, minor) stands in the relation to PDF 1.`minor`.
    static bool Compare(int32_t major, int32_t minor, int32_t comparison, int32_t referenceMinor);

    // The lowest stored version that holds a reference version: 1 for the
    // values up to PDF 1.4, 2 up to 1.5, 3 up to 1.6, 4 for the others.
    static int32_t StoredVersionOf(int32_t version);

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 4; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectDocument(GODocument* document) override;

    int32_t GetVersionCode() const { return fVersion; }
    int32_t GetComparison() const { return fComparison; }

private:
    int32_t fVersion;
    int32_t fComparison;
};
