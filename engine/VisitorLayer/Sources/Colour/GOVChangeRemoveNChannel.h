#pragma once
// Fix that makes plain DeviceN spaces of DeviceN spaces with NChannel
// information (identity 3303): a copy of each chosen space loses its
// process and mixing-hint dictionaries and its NChannel subtype, with
// process colorants named as in DeviceCMYK, and replaces the space wherever
// it is used; the objects painted with it are reported. A space whose
// process colours are not given in a CMYK space cannot be treated and is
// reported on its own.
//
// The mask of the spaces concerned: 1 DeviceN spaces without the NChannel
// subtype, 2 NChannel spaces whose process colours are not in DeviceCMYK,
// 4 NChannel spaces whose process colours are.
#include <cstdint>

#include "GOVChange.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GrRecordConfiguration;

class GOVChangeRemoveNChannel : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3303;
    static constexpr int32_t kNotNChannel = 1;
    static constexpr int32_t kOtherProcess = 2;
    static constexpr int32_t kCMYKProcess = 4;

    explicit GOVChangeRemoveNChannel(int32_t types = kOtherProcess | kCMYKProcess);
    // The mask; nothing of a run.
    GOVChangeRemoveNChannel(const GOVChangeRemoveNChannel& other);
    ~GOVChangeRemoveNChannel() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    int32_t GetVersion() const override { return 3; }
    // Some kind of space must be chosen.
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void FinishRun() override;

    int32_t ChangeColorSpaceResource(GOColorSpaceResource* space) override;
    int32_t ChangeShading(GOShading* object) override;
    int32_t ChangeImageInterface(GOImageInterface* object) override;
    int32_t ChangeText(GOText* object) override;
    int32_t ChangePath(GOPath* object) override;

    int32_t GetDeviceNTypes() const { return fTypes; }
    // The configuration of spaces that could not be treated (none before a
    // run is prepared).
    GrRecordConfiguration* GetFailedConfiguration() const { return fFailed; }

private:
    int32_t fTypes;
    GrRecordConfiguration* fFailed = nullptr;
    GTable<GSharedObject<GOColorSpaceResource>> fCopies;
};
