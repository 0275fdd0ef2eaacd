#pragma once
// The fix that turns all selected objects of a page together, as one
// group, about an anchor point of a page box (as the page is displayed with
// "UsePageRotation"), so they keep their places relative to each other. The
// pages that hold selected objects are selected while it runs.
#include <cstdint>

#include "GOVObjectMatrixChange.h"

class GOVChangeRotateSelection : public GOVObjectMatrixChange {
public:
    static constexpr int32_t kIdentity = 4309;

    GOVChangeRotateSelection(double degrees, int32_t sourceAnchorPoint, int32_t sourceBox, bool usePageRotation);
    GOVChangeRotateSelection(const GOVChangeRotateSelection& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeRotateSelection(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void LogContentObject(GOContentObject* object) override;
    void LogClippingObject(GOClippingObject* object) override;

    void BeginPage(GOPage* page) override;
    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeClipPath(GOClipPath* object) override;
    int32_t ChangeClipText(GOClipText* object) override;

    double GetDegrees() const { return fDegrees; }
    int32_t GetSourceAnchorPoint() const { return fSourceAnchorPoint; }
    int32_t GetSourceBox() const { return fSourceBox; }
    bool GetUsePageRotation() const { return fUsePageRotation; }

private:
    int32_t Turn(GOContentObject* object);

    int32_t fSourceBox;
    int32_t fSourceAnchorPoint;
    double fDegrees;
    bool fUsePageRotation;
    // The turn of the current page; none before its page hook ran.
    bool fHasTurn = false;
    Matrix fTurn;
};
