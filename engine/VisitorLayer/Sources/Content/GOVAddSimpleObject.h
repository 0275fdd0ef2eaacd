#pragma once
// "Add object" (identity 2058): draws a line, a rectangle, an ellipse or a
// line of text on every selected page, in front of or behind the page
// content, filled and/or stroked, placed relative to a page box as the page
// is displayed. Lines are measured from the anchor of the box; the other
// objects are turned with the page, then aligned and offset by the steps of
// the action's program. Text variables in the text take each page's values;
// the font is copied into each document once per run.
#include <cstdint>

#include "GADoc.h"
#include "GOColorSpec.h"
#include "GOFontResource.h"
#include "GOVAdd.h"
#include "GPointBase.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GValueImp.h"

class GFFont;
class GOContentObject;
class GOPath;
class GOText;

// The font of a text travels as an action parameter.
template <>
struct GValueTypeOf<GSharedObject<GOFontResource>> {
    static constexpr uint32_t kType = GValueImp::kTypeSharedFontResource;
};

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
    void PrepareRun() override;
    void FinishRun() override;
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
    void SetFont(GOFontResource* font) { fFont = font; }
    void SetFontSize(double size) { fFontSize = size; }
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
    GOFontResource* GetFont() const { return fFont.Get(); }
    // The record configuration of a text failure by its message (4308192
    // to 4308195); null before the messages are set up.
    GrRecordConfiguration* GetTextFailure(int32_t message) const;

    // A new font resource of `document` for the program, named `name`, with
    // an encoding that holds every character of `text` (embedded when asked);
    // null when no such encoding or font can be made. The caller takes its
    // own reference.
    static GOFontResource* MakeFontForText(const GFFont& program, const GString& name, const GString& text,
                                           const GADoc& document, bool embed);
    // A font made from `font` for a text its encoding cannot hold: from its
    // embedded program, else, for an installed font whose name has no subset
    // tag, by its name; null when neither works.
    static GOFontResource* RemakeFontForText(GOFontResource* font, const GString& text);
    // The text in the font's codes; false when the font has no encoding or
    // the conversion is not exact.
    static bool EncodeText(GOFontResource* font, const GString& text, GBuffer& out);

private:
    // The shape at the origin, painted as the settings say; the caller owns it.
    GOPath* MakeShape() const;
    // The text of the page in the prepared font, painted as the settings
    // say; null, with a hit recorded, when the page's text cannot be shown.
    GOText* MakeText(GOPage* page);
    // The font for the document, once per run and document; false with the
    // run's failure chosen.
    bool PrepareFont(GODocument& document);
    // Turns the object upright in the displayed page, then appends it.
    int32_t Place(GOPage* page, GOContentObject* object, GOVAddedObjects& added);
    // Marks the object last added and puts it in front of or behind the
    // page's content (which takes it).
    int32_t Append(GOPage* page, GOContentObject* object, GOVAddedObjects& added);
    void LogTextFailure(int32_t message);
    static int32_t TextFailure(GOFontResource* font, const GString& text);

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
    GSharedObject<GOFontResource> fFont;
    GrRecordConfiguration* fNoFont = nullptr;
    GrRecordConfiguration* fUnusable = nullptr;
    GrRecordConfiguration* fMissing = nullptr;
    GrRecordConfiguration* fNoEncoding = nullptr;
    // Run state: the document the font was prepared for, the font in it, and
    // the message of the failure chosen for the run (0 when the font is
    // usable).
    GADoc fPreparedFor;
    GSharedObject<GOFontResource> fPrepared;
    int32_t fRunFailure = 0;
};
