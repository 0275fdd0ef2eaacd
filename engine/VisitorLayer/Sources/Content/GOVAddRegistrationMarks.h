#pragma once
// "Add registration marks" (identity 4711): four registration targets beside
// the middles of the sides of a page's own TrimBox, each a bull's-eye of
// circles, crosses and a disc in the registration colour. Style 0 puts ring
// targets in the band of the corner trim marks outside the TrimBox, style 1
// cross targets in the band inside the frame of the frame marks; any other
// style draws nothing. Colour, painting passes, frame and last-added marking
// are those of the page box marks.
#include <cstdint>

#include "GOVAdd.h"
#include "GRectBase.h"

class GOColorSpec;
class GOPath;

class GOVAddRegistrationMarks : public GOVDefaultAdd {
public:
    typedef GRectBase<double> Rect;
    static constexpr int32_t kIdentity = 4711;

    explicit GOVAddRegistrationMarks(int32_t style = 0);
    GOVAddRegistrationMarks(const GOVAddRegistrationMarks& other);
    ~GOVAddRegistrationMarks() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVAddRegistrationMarks(*this); }
    int32_t GetVersion() const override { return 1; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t AddBeginPage(GOPage* page, GOVAddedObjects& added) override;

    int32_t GetStyle() const { return fStyle; }

    static GOPath* BuildLine(double x, double y, bool horizontal, double length);
    static GOPath* BuildCross(double x, double y, bool horizontal, double length);
    static GOPath* BuildDiagonalCross(double x, double y, double size);
    static GOPath* BuildCircle(double x, double y, double diameter);

private:
    void PlaceSideTargets(const Rect& trim, double offset, double band, double size, GOPage* page,
                          GOVAddedObjects& added);
    void PlaceFrameTargets(const Rect& trim, const Rect& frame, double band, double crossLength, double circle,
                           double disc, GOPage* page, GOVAddedObjects& added);
    void DrawRingTarget(double x, double y, double size, GOPage* page, GOVAddedObjects& added);
    void DrawCrossTarget(double x, double y, bool horizontal, double crossLength, double circle, double disc,
                         GOPage* page, GOVAddedObjects& added);

    int32_t fStyle;
};
