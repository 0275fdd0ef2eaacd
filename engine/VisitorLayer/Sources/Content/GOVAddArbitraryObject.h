#pragma once
// "Add copied graphics" (identity 2013): pastes copies of a fixed set of
// grabbed objects onto every selected page, on top of or behind the page
// content, turned with the page so they appear upright, then rotated,
// scaled and aligned to the page box by the steps of its program. The
// objects are shared by the action and its copies.
#include <cstdint>

#include "GOObjectTable.h"
#include "GOVAdd.h"

class GOVAddArbitraryObject : public GOVDefaultAdd {
public:
    static constexpr int32_t kIdentity = 2013;
    // The value dictionary key under which the objects are kept.
    static constexpr int32_t kObjectsKey = 0x7FFFFFF0;

    GOVAddArbitraryObject();
    // Shares the object table.
    GOVAddArbitraryObject(const GOVAddArbitraryObject& other);
    ~GOVAddArbitraryObject() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddArbitraryObject(*this); }
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // "Line %1:No sample was grabbed" without objects.
    bool IsReady(GString& message) override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t AddBeginPage(GOPage* page, GOVAddedObjects& added) override;

    void SetObjects(const GOObjectTableRef& objects) { fObjects = objects; }
    const GOObjectTableRef& GetObjects() const { return fObjects; }
    void SetForeground(bool on) { fForeground = on; }
    void SetPlacement(int32_t relativeToObject, int32_t relativeToPage, int32_t pageBox) {
        fRelativeToObject = relativeToObject;
        fRelativeToPage = relativeToPage;
        fPageBox = pageBox;
    }
    void SetOffset(double dx, double dy) {
        fDeltaX = dx;
        fDeltaY = dy;
    }
    void SetDegrees(double degrees) { fDegrees = degrees; }
    void SetScale(double percent) { fScale = percent; }
    bool GetForeground() const { return fForeground; }
    int32_t GetRelativeToPageBox() const { return fPageBox; }
    double GetScale() const { return fScale; }
    double GetDegrees() const { return fDegrees; }

private:
    bool fForeground = true;
    int32_t fRelativeToObject = 0;
    int32_t fRelativeToPage = 0;
    double fDeltaX = 0;
    double fDeltaY = 0;
    double fDegrees = 0;
    int32_t fPageBox = 2;
    double fScale = 100;
    GOObjectTableRef fObjects;
};
