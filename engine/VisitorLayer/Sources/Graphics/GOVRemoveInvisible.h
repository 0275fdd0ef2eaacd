#pragma once
// The action that removes the texts and paths that are neither filled nor
// stroked (identity 3139): its program selects them and the removal hooks
// take them out.
#include <cstdint>

#include "GOVDefaultRemove.h"

class GOVRemoveInvisible : public GOVDefaultRemove {
public:
    static constexpr int32_t kIdentity = 3139;

    GOVRemoveInvisible();
    GOVRemoveInvisible(const GOVRemoveInvisible& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVRemoveInvisible(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
};
