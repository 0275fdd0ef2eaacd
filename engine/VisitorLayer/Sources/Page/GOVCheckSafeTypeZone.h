#pragma once
// "Check page safe type zone": reports the graphic elements (only texts
// with RestrictToText) that touch the page box but reach outside its safe
// type zone, as GOVSelectNotInSafeTypeZone decides from the check's seven
// values. Stored: key 1 the box, 6 to 9 the left, right, top and bottom
// margins, 10 and 11 the flags; keys 2 to 5 hold 0 and are not read.
#include <cstdint>
#include <string>

#include "GOVCheck.h"
#include "GOVSelectNotInSafeTypeZone.h"

class GOVCheckSafeTypeZone : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3117;

    GOVCheckSafeTypeZone(int32_t pageBox, double left, double right, double top, double bottom, bool mirror,
                         bool textOnly);
    GOVCheckSafeTypeZone(const GOVCheckSafeTypeZone& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckSafeTypeZone(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogElement(GOElement* object) override;

    const GOVSelectNotInSafeTypeZone& Zone() const {
        return *static_cast<const GOVSelectNotInSafeTypeZone*>(GetSelection());
    }
    int32_t GetPageBox() const { return Zone().GetPageBox(); }
    double GetLeft() const { return Zone().GetLeft(); }
    double GetRight() const { return Zone().GetRight(); }
    double GetTop() const { return Zone().GetTop(); }
    double GetBottom() const { return Zone().GetBottom(); }
    bool GetMirror() const { return Zone().GetMirror(); }
    bool GetTextOnly() const { return Zone().GetRestrictToText(); }

private:
    void Install(int32_t pageBox, double left, double right, double top, double bottom, bool mirror, bool textOnly);
};
