#pragma once
// "Add page number" (identity 2015): writes a copy of a grabbed sample text
// on every selected page with one of its digit runs replaced by the page's
// number, placed at a chosen position relative to a page box. It can first
// remove an old number found where the new one goes, number only pages that
// already carry text there, and put a white rectangle behind the number.
//
// The adding is done by steps of its program: a copy of this action placed
// first in the program prepares each page (the number's text objects, the
// area of the old number, the background rectangle) and hands them to the
// later steps before they see that page.
#include <cstdint>

#include "GOVAdd.h"
#include "GOVGrabbedTextInfo.h"
#include "GOVPlacement.h"
#include "GRectBase.h"
#include "GSmartPtr.h"

class GOVAddContentObject;
class GOVSelectHitElement;

class GOVAddPageNumber : public GOVDefaultAdd {
public:
    static constexpr int32_t kIdentity = 2015;
    // The value dictionary key under which the grabbed text objects are kept.
    static constexpr int32_t kObjectsKey = 0x7FFFFFF0;
    typedef GSmartPtr<GOVGrabbedTextInfo> Sample;

    enum Alignment : int32_t { kCustom = 0, kLeft = 1, kCenter = 2, kRight = 3 };

    GOVAddPageNumber();
    // Shares the grabbed text and the step references.
    GOVAddPageNumber(const GOVAddPageNumber& other);
    ~GOVAddPageNumber() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddPageNumber(*this); }
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // "Line %1:No sample was grabbed" without a grabbed text.
    bool IsReady(GString& message) override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // Prepares the page for the later steps; adds nothing itself.
    int32_t AddBeginPage(GOPage* page, GOVAddedObjects& added) override;

    // Whether the font of any grabbed text object is an embedded subset, in
    // which digits the sample does not show may be missing.
    bool UsesEmbeddedSubsetFont() const;

    // The positions as a new action has them.
    static GOVPlacement DefaultLeft() { return GOVPlacement(1, 1, 2, 10, 10); }
    static GOVPlacement DefaultCenter() { return GOVPlacement(8, 1, 2, 10, 10); }
    static GOVPlacement DefaultRight() { return GOVPlacement(3, 1, 2, 10, 10); }
    static GOVPlacement DefaultCustom() { return GOVPlacement(1, 2, 2, 10, 10); }

    void SetSample(const Sample& sample) { fSample = sample; }
    const Sample& GetSample() const { return fSample; }
    void SetRemoveOldNumber(bool on) { fRemoveOldNumber = on; }
    void SetRenumberOnly(bool on) { fRenumberOnly = on; }
    void SetAddBackground(bool on) { fAddBackground = on; }
    void SetAlignment(int32_t alignment) { fAlignment = alignment; }
    void SetPageNumberOffset(int32_t offset) { fPageNumberOffset = offset; }
    void SetVariableNumberSequence(int32_t sequence) { fSequence = sequence; }
    void SetPosition(int32_t alignment, const GOVPlacement& position);
    const GOVPlacement& GetPosition(int32_t alignment) const;

    // The box of the number on the last prepared page, enlarged by 2 mm.
    const GRectBase<double>& GetNumberArea() const { return fArea; }

private:
    bool fRemoveOldNumber = false;
    bool fRenumberOnly = false;
    bool fAddBackground = false;
    int32_t fAlignment = kLeft;
    int32_t fPageNumberOffset = 1;
    int32_t fSequence = 1;
    Sample fSample;
    GOVPlacement fLeft = DefaultLeft();
    GOVPlacement fCenter = DefaultCenter();
    GOVPlacement fRight = DefaultRight();
    GOVPlacement fCustom = DefaultCustom();
    GRectBase<double> fArea;
    // Steps of the program this copy prepares; they belong to the program.
    GOVSelectHitElement* fOldNumberArea = nullptr;
    GOVAddContentObject* fBackground = nullptr;
    GOVAddContentObject* fNumber = nullptr;
};
