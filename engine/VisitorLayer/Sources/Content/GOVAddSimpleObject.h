#pragma once
// "Add object" (identity 2058): draws a line, a rectangle or an ellipse on
// every selected page, in front of or behind the page content, filled
// and/or stroked, placed relative to a page box as the page is displayed.
// Lines are measured from the anchor of the box; the other shapes are
// turned with the page, then aligned and offset by the steps of the
// action's program.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVAdd.h"
#include "GPointBase.h"
#include "GString.h"

class GOPath;

class GOVAddSimpleObject : public GOVDefaultAdd {
public:
    static constexpr int32_t kIdentity = 2058;
    // The value dictionary key of the fill sample; the stroke sample and the
    // font sample follow it.
    static constexpr int32_t kObjectsKey = 0x7FFFFFF0;

    enum Kind : int32_t { kLine = 1, kRectangle = 2, kEllipse = 3, kText = 4 };

    GOVAddSimpleObject();
    GOVAddSimpleObject(const GOVAddSimpleObject& other);
    ~GOVAddSimpleObject() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddSimpleObject(*this); }
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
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

    void SetKind(int32_t kind) { fObject = kind; }
    void SetForeground(bool on) { fForeground = on; }
    void SetPlacement(int32_t objectRelative, int32_t boxRelative, int32_t box) {
        fObjectRelative = objectRelative;
        fBoxRelative = boxRelative;
        fBox = box;
    }
    void SetOffset(const GPointBase<double>& offset) { fBoxOffset = offset; }
    void SetLine(const GPointBase<double>& from, const GPointBase<double>& to) {
        fFrom = from;
        fTo = to;
    }
    void SetSize(double width, double height) {
        fWidth = width;
        fHeight = height;
    }
    void SetText(const GString& text) { fText = text; }
    void SetFill(const GOColorSpec& color, bool on) {
        fFillColor = color;
        fHasFillColor = on;
    }
    void SetStroke(const GOColorSpec& color, bool on, double width) {
        fStrokeColor = color;
        fHasStrokeColor = on;
        fStrokeWidth = width;
    }
    int32_t GetKind() const { return fObject; }
    bool HasFillColor() const { return fHasFillColor; }
    bool HasStrokeColor() const { return fHasStrokeColor; }
    const GOColorSpec& GetFillColor() const { return fFillColor; }
    const GString& GetText() const { return fText; }
    double GetWidth() const { return fWidth; }

private:
    // The shape at the origin, painted as the settings say; the caller owns it.
    GOPath* MakeShape() const;

    int32_t fObject = kLine;
    bool fForeground = true;
    int32_t fObjectRelative = 0;
    int32_t fBoxRelative = 1;
    int32_t fBox = 1;
    GPointBase<double> fBoxOffset;
    GPointBase<double> fFrom;
    GPointBase<double> fTo{100, 100};
    double fWidth = 200;
    double fHeight = 100;
    GString fText;
    double fFontSize = 12;
    double fStrokeWidth = 1;
    GOColorSpec fFillColor;
    bool fHasFillColor = false;
    GOColorSpec fStrokeColor;
    bool fHasStrokeColor = false;
    GrRecordConfiguration* fNoFont = nullptr;
};
