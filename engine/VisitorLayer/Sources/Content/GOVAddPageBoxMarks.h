#pragma once
// "Add page box marks" (identity 4703): printers' marks at the corners of a
// page's own TrimBox, BleedBox or both, as stroked paths in the registration
// colour appended at the end of the page content. Style 0 draws corner marks
// on the extensions of the box edges, style 1 frame marks that run inwards
// from a frame around the boxes; any other style draws nothing.
//
// Every mark is painted twice: a wide knock-out underlay (tint 0 of the
// "All" colourant) and a thin line in full ink on it. The marks carry the
// last-added flag, so that a later step selects exactly them. The frame, the
// colour and the painting are shared with the registration marks.
#include <cstdint>

#include "GOVAdd.h"
#include "GRectBase.h"

class GOColorSpec;
class GOPath;

class GOVAddPageBoxMarks : public GOVDefaultAdd {
public:
    typedef GRectBase<double> Rect;
    static constexpr int32_t kIdentity = 4703;

    GOVAddPageBoxMarks(bool trimMarks = true, bool bleedMarks = false, int32_t style = 0);
    GOVAddPageBoxMarks(const GOVAddPageBoxMarks& other);
    ~GOVAddPageBoxMarks() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddPageBoxMarks(*this); }
    int32_t GetVersion() const override { return 1; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // "Line %1: Trim or Bleed marks should be added" when neither is wanted.
    bool IsReady(GString& message) override;
    // Clears the last-added flag everywhere, then the action.
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t AddBeginPage(GOPage* page, GOVAddedObjects& added) override;

    bool GetTrimMarks() const { return fTrimMarks; }
    bool GetBleedMarks() const { return fBleedMarks; }
    int32_t GetStyle() const { return fStyle; }

    static GOPath* BuildCornerMarks(const Rect& box, double offset, double length);
    static GOPath* BuildFrameMarks(const Rect& box, const Rect& frame, double length);

    // What the registration marks share.
    // The frame of the frame marks: the TrimBox 23 points out, unless that
    // holds the BleedBox, when the MediaBox cut to the BleedBox 23 points out.
    static Rect MarksFrame(const Rect& media, const Rect& bleed, const Rect& trim);
    // The "All" colourant of the page's document at a tint.
    static GOColorSpec RegistrationColor(GOPage* page, double tint);
    // The four steps ahead of a marks action in a run.
    static void AppendClearLastAdded(GTable<GOVisitorBase*>& out);
    // Marks the path as added last and appends it to the page and the table.
    static void AppendMark(GOPath* path, GOPage* page, GOVAddedObjects& added);
    // A path stroked in the colour with the line width.
    static void SetStroke(GOPath* path, const GOColorSpec& color, double width);

private:
    void DrawCornerMarks(const Rect& box, double offset, double length, GOPage* page, GOVAddedObjects& added);
    void DrawFrameMarks(const Rect& box, const Rect& frame, double length, GOPage* page, GOVAddedObjects& added);

    bool fTrimMarks;
    bool fBleedMarks;
    int32_t fStyle;
};
