#pragma once
// "Check page size": compares one page box of every page (cut to the media
// box) with a requirement and reports the pages that miss it. In rectangle
// mode the box must equal the reference rectangle, coordinate by coordinate
// within the tolerance; in size mode its width and height must each stand
// in their relation (GOVSelectByPageBox) to the required size. The test is
// the check's selection, built from the settings with the inverted answer,
// so the check sees exactly the failing pages.
//
// The identity follows the box and the mode: 1192 + 2 (box - 1) in size
// mode, one more in rectangle mode (a box outside 1 to 5 counts as the
// media box). Loading keeps it.
#include <cstdint>

#include "GOVCheck.h"
#include "GRectBase.h"
#include "GSizeBase.h"

class GOPage;
class GrRecordConfiguration;

class GOVCheckPageBox : public GOVDefaultCheck {
public:
    typedef GRectBase<double> Rect;
    typedef GSizeBase<double> Size;

    // The required size is the rectangle's width and height (plus infinity
    // for an unbounded one); both relations are "equal to".
    GOVCheckPageBox(int32_t boxType, const Rect& rect, bool checkSize, int32_t tolerance);
    // The same with the rectangle's four numbers and the mode as a number.
    GOVCheckPageBox(int32_t boxType, double left, double bottom, double right, double top, int32_t checkSize,
                    int32_t tolerance);
    GOVCheckPageBox(const GOVCheckPageBox& other);

    // The ten prototypes: each box in both modes.
    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPageBox(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // Version 1: keys 1 to 4; version 2 adds the tolerance (key 5); version 3
    // the relations (keys 6 and 7). The lowest version that holds the
    // settings is stored.
    void SaveParameters(GOValueDict& stored) override;
    // A box of 100 is the older page size check: the media box in size mode.
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // Takes the values; the selection stays as the settings built it.
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogPage(GOPage* page) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t GetBoxType() const { return fBoxType; }
    const Rect& GetRect() const { return fRect; }
    const Size& GetSize() const { return fSize; }
    bool GetCheckSize() const { return fCheckSize; }
    double GetTolerance() const { return fTolerance; }
    int32_t GetWidthRelation() const { return fWidthRelation; }
    int32_t GetHeightRelation() const { return fHeightRelation; }

    // The size mode's configurations of the width, the height and the
    // combined message, made when logging is prepared.
    GrRecordConfiguration* GetWidthConfiguration() const { return fWidthConfiguration; }
    GrRecordConfiguration* GetHeightConfiguration() const { return fHeightConfiguration; }
    GrRecordConfiguration* GetBothConfiguration() const { return fBothConfiguration; }

    static int32_t IdentityOf(int32_t boxType, bool checkSize);

    // Fields of the stored report records that the report lines read.
    enum RecordField : int32_t { kFieldLevel = 7, kFieldRequired = 16, kFieldActual = 17, kFieldPageIndex = 20 };

private:
    void MakeSelection();

    int32_t fBoxType;
    Rect fRect;
    Size fSize;
    bool fCheckSize;
    double fTolerance;
    int32_t fWidthRelation = 1;
    int32_t fHeightRelation = 1;
    GrRecordConfiguration* fWidthConfiguration = nullptr;
    GrRecordConfiguration* fHeightConfiguration = nullptr;
    GrRecordConfiguration* fBothConfiguration = nullptr;
};
