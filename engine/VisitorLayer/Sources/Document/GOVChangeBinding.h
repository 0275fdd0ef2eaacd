#pragma once
// Fix that sets the binding side, the reading direction of the viewer
// preferences (identity 2086). Stored 0 for left and 1 for right.
#include <cstdint>

#include "GOVChange.h"

class GOVChangeBinding : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2086;

    explicit GOVChangeBinding(int32_t binding = 1);

    // The kind of change that binding shares with thumbnails and bookmarks.
    int32_t GetChangeKinds() const override { return 32; }
    GOVChangeBinding(const GOVChangeBinding& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    int32_t GetBinding() const { return fBinding; }

private:
    int32_t fBinding;
};
