#pragma once
// Reports every path, text, image and shading whose spot colorants end on a
// recognised suffix other than the required one (see GOVSelectSpotSuffix),
// one hit per colour space with the names. It judges through a private
// selection of its own, not as its chain's selection, so that it can record
// the names.
#include <cstdint>
#include <memory>
#include <string>

#include "GOVCheck.h"
#include "GOVSelectSpotSuffix.h"

class GOColorSpaceResource;

class GOVCheckSpotSuffix : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3158;

    explicit GOVCheckSpotSuffix(int32_t suffix);
    GOVCheckSpotSuffix(const GOVCheckSpotSuffix& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 3; }

    // Key 1 the code; version 3 for code 8, else 2.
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

    int32_t GetSuffix() const { return fSuffix; }
    std::string DescribeArguments() const { return "(" + std::to_string(fSuffix) + ")"; }

private:
    void SetSuffix(int32_t suffix);
    void CheckSpace(GOColorSpaceResource* space);

    int32_t fSuffix = 0;
    std::unique_ptr<GOVSelectSpotSuffix> fNames;
};
