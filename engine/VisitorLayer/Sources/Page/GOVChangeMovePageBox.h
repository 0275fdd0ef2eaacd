#pragma once
// The fix that moves one page box, unchanged in size and without touching
// the content: onto an anchor point of another box (move type 0), with its
// lower-left corner to a coordinate (1), or by an offset (2), as the page
// is displayed with "UseRotation". Other move types, and moves below 0.001
// in both directions, change nothing.
#include <cstdint>

#include "GOPage.h"
#include "GOVChange.h"
#include "GPointBase.h"

class GOVChangeMovePageBox : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4729;
    enum MoveType : int32_t { kToAnchor = 0, kToOrigin = 1, kByOffset = 2 };

    GOVChangeMovePageBox(int32_t sourceBox, int32_t targetBox, int32_t anchorPoint);
    GOVChangeMovePageBox(const GOVChangeMovePageBox& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeMovePageBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    // The distance the source box moves on the page.
    GPointBase<double> Offset(GOPage* page) const;

    int32_t GetMoveType() const { return fMoveType; }
    int32_t GetSourceBox() const { return fSourceBox; }
    int32_t GetTargetBox() const { return fTargetBox; }
    int32_t GetAnchorPoint() const { return fAnchorPoint; }
    const GPointBase<double>& GetNewOrigin() const { return fNewOrigin; }
    bool GetUseRotation() const { return fUseRotation; }
    double GetXTranslation() const { return fXTranslation; }
    double GetYTranslation() const { return fYTranslation; }
    void SetMoveType(int32_t type);
    void SetNewOrigin(const GPointBase<double>& origin);
    void SetTranslation(double x, double y);
    void SetUseRotation(bool on);

private:
    int32_t fMoveType = kToAnchor;
    int32_t fSourceBox;
    int32_t fTargetBox;
    int32_t fAnchorPoint;
    GPointBase<double> fNewOrigin;
    bool fUseRotation = true;
    double fXTranslation = 0;
    double fYTranslation = 0;
};
