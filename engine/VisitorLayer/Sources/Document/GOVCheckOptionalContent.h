#pragma once
// Check of a document's layers (identity 3244). Its one setting is a set of
// rules: 1 the document has layers (groups in "OCGs"), 2 it has an
// "OCProperties" entry at all, 8 a configuration has no name, 16 names of
// configurations repeat, 32 a group is missing from a configuration's
// "Order", 64 a configuration has an "AS" entry. 3 reports layers, 120 is
// the set of configuration rules of PDF/X. It judges once, when the
// document's walk ends.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GTable.h"

class GrRecordConfiguration;

class GOVCheckOptionalContent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3244;
    enum Rule : int32_t {
        kHasLayers = 1,
        kHasProperties = 2,
        kNameMissing = 8,
        kNamesRepeat = 16,
        kMissingFromOrder = 32,
        kAutoState = 64,
    };

    explicit GOVCheckOptionalContent(int32_t checksToPerform);
    // True gives the rules 3, false the rule 1.
    explicit GOVCheckOptionalContent(bool flag);
    GOVCheckOptionalContent(const GOVCheckOptionalContent& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* document) override;

    int32_t GetChecksToPerform() const { return fChecksToPerform; }
    // The value the builders passed (for the run-table dump).
    int32_t GetRuleValue() const { return fChecksToPerform; }
    // The configuration of a message: 0 layers, 1 name missing, 2 names
    // repeat, 3 missing from Order, 4 AS entry.
    GrRecordConfiguration* GetConfiguration(int32_t slot) const { return fConfigurations[slot]; }
    using GOVDefaultCheck::GetConfiguration;

    // The oldest stored format that holds the rules: 1 for rule 1, 2 for
    // rules 3, else 3.
    static int32_t FormatOf(int32_t checksToPerform);

private:
    void Judge(GODocument& document);
    // One hit under the configuration with the names as a list, and with
    // the group's name when one is given.
    void LogNames(GrRecordConfiguration* configuration, const GTable<GString>& names, const GString* group);

    int32_t fChecksToPerform;
    GrRecordConfiguration* fConfigurations[5] = {};
};
