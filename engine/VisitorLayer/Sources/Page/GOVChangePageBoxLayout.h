#pragma once
// "Change page box layout": rebuilds the boxes of every page that breaks
// the layout rule set of its purpose (GOVSelectByPageBoxLayout) with the
// same settings:
//   777 screen viewing: media and crop box become the reference box (the
//       first box of "WantedBoxOrder" that the page has, cut to the media
//       box); trim, art and bleed box go;
//   778 press layout: the trim box is the reference box, the bleed box and
//       the media box lie at least the minimum offsets around it (a point
//       less is left as it is), the crop box follows "WhatWithCropBox", the
//       art box goes, and every box ends inside the media box;
//   779 PDF/X layout: one of trim and art box (a missing trim box set from
//       the media box and the four offsets when asked), inside the bleed and
//       crop boxes; from PDF/X-1a:2003 on every box cut to the media box.
// The new boxes are worked out first and written only when every one of
// them is a proper box (finite, left below right, bottom below top);
// otherwise the page keeps its boxes and is reported as not changed.
#include <cstdint>
#include <string>

#include "GOPage.h"
#include "GConcreteValueImp.h"
#include "GOVChange.h"
#include "GOVSelectByPageBoxLayout.h"
#include "GTable.h"

// The wanted box order travels as an action parameter.
template <>
struct GValueTypeOf<GTable<GOPage::PageBoxType>> {
    static constexpr uint32_t kType = GValueImp::kTypePageBoxTypeTable;
};

class GrRecordConfiguration;

class GOVChangePageBoxLayout : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3178;
    typedef GTable<GOPage::PageBoxType> BoxOrder;

    // An empty `order` stands for the default one: art, trim, crop, bleed,
    // media box.
    GOVChangePageBoxLayout(int32_t purpose, double minMediaOffset, double minBleedOffset, int32_t whatWithCropBox,
                           const GTable<int32_t>& order, int32_t pdfxVersion, bool setMissingTrimBox, double left,
                           double right, double top, double bottom);
    // The PDF/X form: no offsets, crop box rule 7778, the default order.
    GOVChangePageBoxLayout(int32_t purpose, int32_t pdfxVersion, bool setMissingTrimBox, double left, double right,
                           double top, double bottom);
    GOVChangePageBoxLayout(const GOVChangePageBoxLayout& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVChangePageBoxLayout(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // PDF/X-4 and PDF/X-4p need version 3, every other setting version 2;
    // version 1 ends with the order (the PDF/X version reads as 0).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* page) override;

    // The arguments in the form the fix was built with.
    std::string DescribeArguments() const;

    int32_t GetPurpose() const { return fSettings.purpose; }
    double GetMinMediaOffset() const { return fSettings.minMediaOffset; }
    double GetMinBleedOffset() const { return fSettings.minBleedOffset; }
    int32_t GetWhatWithCropBox() const { return fSettings.whatWithCropBox; }
    const BoxOrder& GetWantedBoxOrder() const { return fWantedBoxOrder; }
    int32_t GetPDFXVersion() const { return fSettings.pdfxVersion; }
    bool GetSetMissingTrimBox() const { return fSetMissingTrimBox; }
    double GetTrimBoxOffsetLeft() const { return fTrimBoxOffsetLeft; }
    double GetTrimBoxOffsetRight() const { return fTrimBoxOffsetRight; }
    double GetTrimBoxOffsetTop() const { return fTrimBoxOffsetTop; }
    double GetTrimBoxOffsetBottom() const { return fTrimBoxOffsetBottom; }
    GrRecordConfiguration* GetFailureConfiguration() const { return fFailed; }

    // Field of the stored report records that holds the purpose.
    static constexpr int32_t kFieldPurpose = 16;

private:
    struct Boxes;
    // The scheme of the purpose on the page's boxes; whether it changed any.
    bool ScreenLayout(Boxes& boxes) const;
    bool PressLayout(Boxes& boxes) const;
    bool PDFXLayout(Boxes& boxes) const;

    GOVSelectByPageBoxLayout::Settings fSettings;
    BoxOrder fWantedBoxOrder;
    bool fSetMissingTrimBox;
    double fTrimBoxOffsetLeft;
    double fTrimBoxOffsetRight;
    double fTrimBoxOffsetTop;
    double fTrimBoxOffsetBottom;
    // Built by the PDF/X form.
    bool fShortForm = false;
    GrRecordConfiguration* fFailed = nullptr;
};
