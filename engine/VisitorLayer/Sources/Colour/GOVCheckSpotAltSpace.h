#pragma once
// Reports the paths, texts, images and shadings whose spot colour has an
// alternate space of a kind that is not allowed (by default only DeviceCMYK
// and DeviceGray are). The allowed kinds exist only as the complement of
// its selection's, a GOVSelectSpotAltSpace of every other kind. Every hit
// marks the shared compliance flag failed.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GTable.h"

class GOVSelectSpotAltSpace;

class GOVCheckSpotAltSpace : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3157;

    GOVCheckSpotAltSpace();
    GOVCheckSpotAltSpace(const GOVCheckSpotAltSpace& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    bool IsReady(GString& message) override;

    // Key 1 the allowed kinds, left out (version 1) when they are exactly
    // DeviceCMYK and DeviceGray.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    // The kinds allowed, in the order 0, 1, 2, 7, 8, 9, 3, 4, 5, 6.
    GTable<int32_t> GetAllowed() const;
    void SetAllowed(const GTable<int32_t>& allowed);
    const GOVSelectSpotAltSpace& GetAltSpaceSelection() const;
    std::string DescribeArguments() const { return "()"; }

private:
    void Hit();
};
