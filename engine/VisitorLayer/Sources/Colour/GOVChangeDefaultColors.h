#pragma once
// Fix that sets, replaces or removes the default colour spaces
// ("DefaultGray", "DefaultRGB", "DefaultCMYK") of pages and forms by use
// (identity 3200): for each family, a default of a family the owner's
// content uses becomes the chosen space (or goes when none is chosen;
// "OnlyIfAbsent" keeps one that is there), and a default of a family the
// content does not use goes. Content that named a default that goes keeps
// its colours in the family's device space.
//
// The PDF/X-3 device-colour fix uses the plain writer (ChangeResources,
// WritePageSpaces) over owners it chose itself.
#include <cstdint>

#include "GOColorSpaceResource.h"
#include "GOVChange.h"
#include "GSharedObject.h"

class GOContainer;
class GOResourceManager;

class GOVChangeDefaultColors : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3200;

    GOVChangeDefaultColors(GOColorSpaceResource* gray = nullptr, GOColorSpaceResource* rgb = nullptr,
                           GOColorSpaceResource* cmyk = nullptr);
    // The settings, the spaces shared.
    GOVChangeDefaultColors(const GOVChangeDefaultColors& other);
    ~GOVChangeDefaultColors() override;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void PrepareRun() override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeBeginPage(GOPage* page) override;
    int32_t ChangeBeginForm(GOForm* form) override;

    // Writes the configured spaces into the resources; 3 when one of them
    // was not there yet, else 0. An empty space leaves its entry.
    int32_t ChangeResources(GOResourceManager& resources);
    // The same for a page, which gets resources of its own first when it
    // inherits them.
    int32_t WritePageSpaces(GOPage* page);

    // 0 DeviceGray, 1 DeviceRGB, 2 DeviceCMYK; none when that default
    // space is removed.
    GOColorSpaceResource* GetSpace(int32_t which) const {
        return (which == 0 ? fGray : which == 1 ? fRGB : fCMYK).Get();
    }
    bool GetOnlyIfAbsent() const { return fOnlyIfAbsent; }
    void SetOnlyIfAbsent(bool onlyIfAbsent);

private:
    // The decisions for the owner and their changes; 3 when one is
    // reported; `changed` when a default was set or removed.
    int32_t Decide(GOContainer& owner, GOContent* content, GOResourceManager& resources, bool& changed);

    GSharedObject<GOColorSpaceResource> fGray;
    GSharedObject<GOColorSpaceResource> fRGB;
    GSharedObject<GOColorSpaceResource> fCMYK;
    bool fOnlyIfAbsent = false;
    bool fCopyPending = true;
};
