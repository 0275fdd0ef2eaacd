#pragma once
// Gathers the image information of the report: one entry per image use
// (image XObjects and inline images) with its kind, colour space, pixel
// size, effective resolution, depth, placement (rotation, skew, mirroring)
// and whether its graphics state brings its own transfer, halftone,
// black-generation or undercolour-removal settings. A document without
// images gets the entry "No images".
#include <cstdint>

#include "GMatrixBase.h"
#include "GOVInformLogWhenRun.h"

class GOVRegistrationBlock;

class GOVInformImages : public GOVInformLogWhenRun {
public:
    static constexpr int32_t kIdentity = 1210;
    static constexpr int32_t kMessage = 4309906;

    GOVInformImages();
    static GOVRegistrationBlock* MakeRegistration();
    GOVisitorBase* Clone() const override { return new GOVInformImages(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetCategory() const override { return 6; }
    int32_t GetNothingFoundMessage() const override { return 4309873; }
    void SetUpMessages() override;
    void InformImageInterface(GOImageInterface* object) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The rotation of the placement in degrees, folded by quarter turns into
    // the open range (-89.995, 89.995); a magnitude up to 0.005 reads 0.
    static double Angle(const GMatrixBase<double>& m);
    // Whether the axes of the placement deviate from perpendicular by more
    // than about a degree; `cosine` is then the cosine of the angle between
    // them. A matrix with an axis of no length is not skewed.
    static bool IsSkewed(const GMatrixBase<double>& m, double& cosine);
    static bool IsFlipped(const GMatrixBase<double>& m) { return m.a * m.d - m.b * m.c < 0; }
};
