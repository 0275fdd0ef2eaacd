#pragma once
// The text of a report item kept in a form that can be stored. Any two are
// equal (they group as one value) and hash to 0. Persisted as an indirect
// dictionary.
#include "GString.h"
#include "GrReportItemString.h"
#include "GrValue.h"

class GrValueReportItemString : public GrValue {
public:
    GrValueReportItemString() = default;
    // Holds a copy of the item string.
    explicit GrValueReportItemString(const GrReportItemString& string) : fString(string) {}
    GAutoPtr<GrValue> Clone() const override;
    // GAExWrongObjectType when "Context" or "VariableGroups" is not a
    // dictionary.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return 0; }
    bool IsEqual(const GrValue& other) const override { return other.GetKind() == kReportItemString; }
    int32_t GetKind() const override { return kReportItemString; }
    void Accept(GrValueVisitor& visitor) const override;

    // The item's text; empty while the value holds no context.
    GString GetText() const;
    const GrReportItemString& GetItemString() const { return fString; }

private:
    GrReportItemString fString;
};
