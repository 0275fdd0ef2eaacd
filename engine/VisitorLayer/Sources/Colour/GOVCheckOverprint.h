#pragma once
// Reports painted objects by their overprint flags: identity 3135 ("set to
// overprint") reports what does not overprint, 3136 ("set to knockout")
// what does. The sides examined (fill, stroke) and the object kinds (the
// mask bits 0x800 paths, 0x4000 text, 0x8000 image XObjects, 0x80000
// shading operators) are settings. Images and shadings have only a fill
// side; inline images are never examined.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GOVRegistrationBlock;

class GOVCheckOverprint : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentityOverprint = 3135;
    static constexpr int32_t kIdentityKnockout = 3136;
    // The constructor's modes: report what overprints (666) or what does
    // not (667).
    static constexpr int32_t kModeKnockout = 666;
    static constexpr int32_t kModeOverprint = 667;
    static constexpr int32_t kPaths = 0x800;
    static constexpr int32_t kText = 0x4000;
    static constexpr int32_t kImages = 0x8000;
    static constexpr int32_t kShadings = 0x80000;

    // Sides: 0 the stroke, 1 the fill, 2 both.
    GOVCheckOverprint(int32_t mode, int32_t sides, int32_t objectTypes);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;

    // Keys 1 to 4 the side flags and states, 5 the object kinds.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImage(GOImage* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    bool GetFillCheck() const { return fFillCheck; }
    bool GetFillState() const { return fFillState; }
    bool GetStrokeCheck() const { return fStrokeCheck; }
    bool GetStrokeState() const { return fStrokeState; }
    int32_t GetObjectType() const { return fObjectType; }
    // The constructor's arguments that give these settings, "(667, 2, 16384)".
    std::string DescribeArguments() const;

private:
    // A filled or stroked object with the flags of its two sides.
    void JudgePainted(bool filled, bool fillOverprint, bool stroked, bool strokeOverprint);

    bool fFillCheck = false;
    bool fFillState = false;
    bool fStrokeCheck = false;
    bool fStrokeState = false;
    int32_t fObjectType;
};
