#pragma once
// "Check if object is completely outside page box": reports the graphic
// elements (clipping paths aside) that lie completely outside a page box or
// a custom rectangle (box kind -1). With "SelectObjects" the elements found
// stay selected for the actions after it. Elements met in an annotation's
// appearance are selected but not reported.
#include <cstdint>
#include <string>

#include "GOVCheck.h"
#include "GRectBase.h"

class GOElement;

class GOVCheckObjectOutsideBox : public GOVDefaultCheck {
public:
    typedef GRectBase<double> Rect;

    static constexpr int32_t kIdentity = 3108;
    static constexpr int32_t kCustomBox = -1;

    explicit GOVCheckObjectOutsideBox(int32_t pageBox);
    GOVCheckObjectOutsideBox(const GOVCheckObjectOutsideBox& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckObjectOutsideBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // The region selection, kept selected with "SelectObjects" or ANDed
    // with a copy of the chain's selection and removed after the check.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    // Key 1 the box kind, keys 2 to 5 the custom rectangle (left, right,
    // bottom, top), key 6 "SelectObjects"; no version list.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogElement(GOElement* element) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t GetPageBox() const { return fPageBox; }
    const Rect& GetBox() const { return fBox; }
    bool GetSelectObjects() const { return fSelectObjects; }
    void SetBox(const Rect& box) { fBox = box; UpdateParameters(); }
    void SetSelectObjects(bool on) { fSelectObjects = on; UpdateParameters(); }
    std::string DescribeArguments() const;

private:
    int32_t BoxWord() const;

    int32_t fPageBox;
    Rect fBox;
    bool fSelectObjects = false;
};
