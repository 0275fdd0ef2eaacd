#pragma once
// The fix "Remove marked content" (identity 3160): selected marks (MP, DP)
// are deleted, and selected marked sequences (BMC/BDC ... EMC) are
// unwrapped: what they hold takes their place, in its own order, and is
// flagged as last added. Each mark and each sequence gives one record.
// Nested sequences go from the inside out, since a sequence is handled at
// the end of its walk.
#include <cstdint>

#include "GOVRemove.h"

class GOVRemoveMarkedContent : public GOVDefaultRemoveBase {
public:
    static constexpr int32_t kIdentity = 3160;

    GOVRemoveMarkedContent();
    GOVRemoveMarkedContent(const GOVRemoveMarkedContent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVRemoveMarkedContent(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t RemoveMark(GOMark* mark) override;
    int32_t RemoveMarkedContainer(GOMarkedContainer* container) override;
};
