#pragma once
// Reports the objects that use a colour outside the required colour set,
// as its selection (a GOVSelectColorSet) finds them. However many objects
// offend, the report shows one line.
#include <cstdint>
#include <string>

#include "GOColorSet.h"
#include "GOColorSpaceResource.h"
#include "GOVCheck.h"

class GOVSelectColorSet;

class GOVCheckColorSet : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3193;

    GOVCheckColorSet();
    GOVCheckColorSet(const GOVCheckColorSet& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;

    // The selection's settings and stored values.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    // The first record only: one line for the whole run.
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    // What the profile builders set: black and gray allowed, one more
    // entry, and the allowed image space (-1 DeviceGray, -2 DeviceCMYK, an
    // entry index).
    void SetBlackAndGray(bool on);
    bool GetBlackAndGray() const;
    void AddEntry(const GOColorSetEntry& entry);
    const GOColorSetEntries& GetEntries() const;
    void SetTarget(int32_t target);
    int32_t GetTarget() const;

    GOVSelectColorSet& GetColorSetSelection() const;
    // "() blackAndGray=1 target=-1 entries=[(c m y k \"name\") ...]".
    std::string DescribeArguments() const;

private:
    bool fLineWritten = false;
    bool fLineWasWarning = true;
};
