#pragma once
// Reports the objects painted in a DeviceN space of a chosen type (1
// DeviceN that is not NChannel, 2 NChannel, 3 both) whose attributes carry
// one chosen entry (an attribute bit of GOVSelectDeviceNWithAttr); its
// selection is such a select for fill and stroke. Every hit marks the shared
// compliance flag failed.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVSelectDeviceNWithAttr;

class GOVCheckDeviceNAttr : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4400;

    GOVCheckDeviceNAttr(int32_t deviceNType, int32_t attribute);
    GOVCheckDeviceNAttr(const GOVCheckDeviceNAttr& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // "Check if DeviceN has dot gain" and the like.
    void GetDescription(GString& out) const override;

    // Key 1 the attribute, key 2 the DeviceN type; an absent key leaves its
    // setting. Reading and editing both make the selection again.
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

    int32_t GetDeviceNType() const { return fDeviceNType; }
    int32_t GetAttribute() const { return fAttribute; }
    const GOVSelectDeviceNWithAttr& GetAttrSelection() const;
    std::string DescribeArguments() const;

private:
    void InstallSelection();
    void Hit();

    int32_t fDeviceNType;
    int32_t fAttribute;
};
