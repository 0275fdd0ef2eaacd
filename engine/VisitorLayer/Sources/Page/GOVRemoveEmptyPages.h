#pragma once
// The action that removes the empty pages of the document (identity 1043):
// its program selects the pages that hold no content object (with
// "IgnoreObjectsOutsidePageBox", none that touches the page box) and then
// deletes them; a document's last page always stays.
#include <cstdint>
#include <string>

#include "GOPage.h"
#include "GOVQueryVisitors.h"

class GOVRemoveEmptyPages : public GOVDefaultRemovePages {
public:
    static constexpr int32_t kIdentity = 1043;

    GOVRemoveEmptyPages(int32_t ignoreObjectsOutsidePageBox = 0, int32_t box = GOPage::kMediaBox);
    GOVRemoveEmptyPages(const GOVRemoveEmptyPages& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVRemoveEmptyPages(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    // Keys 1 and 2 with the version list {2}; version 1 stored neither.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    bool GetIgnoreObjectsOutsidePageBox() const { return fIgnoreOutside; }
    int32_t GetPageBox() const { return fPageBox; }
    // "(ignore, box)".
    std::string DescribeArguments() const;

private:
    bool fIgnoreOutside;
    int32_t fPageBox;
};
