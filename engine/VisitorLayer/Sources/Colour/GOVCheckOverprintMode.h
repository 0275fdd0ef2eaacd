#pragma once
// Reports every overprinting object whose overprint mode is not the chosen
// one (identity 4401): its selection is a GOVSelectOPM of the same sides
// and mode that selects the objects of another mode. Each hit marks the
// shared compliance flag failed. The selection is made again whenever the
// settings change, by stored values or by named parameters.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVSelectOPM;

class GOVCheckOverprintMode : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4401;

    GOVCheckOverprintMode(int32_t checkFill, int32_t checkStroke, int32_t opmState);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    // Keys 1 the mode, 2 and 3 the sides; version 1 when both sides are
    // checked.
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    bool GetCheckFill() const { return fCheckFill; }
    bool GetCheckStroke() const { return fCheckStroke; }
    int32_t GetOPMState() const { return fOPMState; }
    const GOVSelectOPM* GetModeSelection() const;
    std::string DescribeArguments() const;

private:
    void InstallSelection();
    void Hit();

    bool fCheckFill;
    bool fCheckStroke;
    int32_t fOPMState;
};
