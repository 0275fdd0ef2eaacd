#pragma once
// "Scale to fit page size": scales each selected page so that one of its
// boxes reaches a target width and height (absolute, or as factors of the
// media box), the boxes with it and, unless only the boxes are to change,
// the content, proportionally or not as the scale hint says (0 both
// proportional, 1 content proportional and centred on the new box, 2 both
// exactly to the target, other values the content to the target by its own
// bounding box). A media box with a negative corner is moved to the origin
// first. A box or content of no width or height, which would need an
// infinite factor, leaves the page alone.
#include <cstdint>

#include "GOPage.h"
#include "GOVChange.h"

class GOVChangeScaleEntirePage : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4303;

    GOVChangeScaleEntirePage();
    GOVChangeScaleEntirePage(const GOVChangeScaleEntirePage& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangeScaleEntirePage(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // Version 3 in mode 1, 2 when only the boxes change, else 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    int32_t GetSourceBox() const { return fSourceBox; }
    double GetTargetPageWidth() const { return fTargetPageWidth; }
    double GetTargetPageHeight() const { return fTargetPageHeight; }
    int32_t GetScaleHint() const { return fScaleHint; }
    bool GetScaleContent() const { return fScaleContent; }
    int32_t GetScaleMode() const { return fScaleMode; }
    double GetTargetPageWidthPercent() const { return fTargetPageWidthPercent; }
    double GetTargetPageHeightPercent() const { return fTargetPageHeightPercent; }
    void SetSourceBox(int32_t box);
    void SetTarget(double width, double height);
    void SetScaleHint(int32_t hint);
    void SetScaleContent(bool on);
    // Mode 1: the target as factors of the media box.
    void SetFactors(double width, double height);

private:
    int32_t fSourceBox = GOPage::kCropBox;
    double fTargetPageWidth = 100.0;
    double fTargetPageHeight = 100.0;
    int32_t fScaleHint = 0;
    bool fScaleContent = true;
    int32_t fScaleMode = 0;
    double fTargetPageWidthPercent = 1.0;
    double fTargetPageHeightPercent = 1.0;
};
