#pragma once
// "Check for Empty Pages": reports every page on which GOVSelectEmptyPageObj
// finds no graphic element, with IgnoreObjectsOutsidePageBox none inside
// or overlapping the page box. The selection decides at the end of the
// page, so the page is reported there. Stored: key 1 the flag, key 2 the
// box.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GOVCheckEmptyPages : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1191;

    GOVCheckEmptyPages(int32_t ignoreObjectsOutsidePageBox, int32_t box);
    GOVCheckEmptyPages(const GOVCheckEmptyPages& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckEmptyPages(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    // Both keys are read when the stored version is 2 or both are there;
    // otherwise the defaults (off, media box) are taken.
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPage(GOPage*) override {}
    void EndPage(GOPage* page) override;

    int32_t GetIgnoreObjectsOutsidePageBox() const { return fIgnore ? 1 : 0; }
    int32_t GetBox() const { return fBox; }
    std::string DescribeArguments() const;

private:
    void Install();

    bool fIgnore;
    int32_t fBox;
};
