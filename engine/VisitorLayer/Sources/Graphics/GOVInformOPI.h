#pragma once
// Gathers the OPI information of the report: for every image and form
// XObject use that carries an OPI dictionary, which OPI versions it holds
// and every value of each version, in the configuration of the versions
// present (1.3, 2.0, both, or none). A document without OPI gets the entry
// "No OPI".
#include <cstdint>

#include "GOVInformLogWhenRun.h"

class GADict;
class GOOpiInfo;
class GOVRegistrationBlock;
class GOXObject;
class GrRecordConfiguration;

class GOVInformOPI : public GOVInformLogWhenRun {
public:
    static constexpr int32_t kIdentity = 1212;

    GOVInformOPI();
    static GOVRegistrationBlock* MakeRegistration();
    GOVisitorBase* Clone() const override { return new GOVInformOPI(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetCategory() const override { return 7; }
    int32_t GetNothingFoundMessage() const override { return 4309870; }
    void SetUpMessages() override;
    void InformImage(GOImage* object) override;
    void InformBeginForm(GOForm* object) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The configuration of the versions present (0 none, 1 only 1.3, 2 only
    // 2.0, 3 both); null before the messages are set up.
    GrRecordConfiguration* GetVersionConfiguration(int32_t versions) const;

    // Logs the OPI dictionary of the XObject being visited; an OPI entry
    // that is no dictionary is no OPI.
    void InformOPIDictionary(GOXObject* object);

private:
    void LogOPIInfo(const GOOpiInfo& info);
    void LogOPI13(const GOOpiInfo& info);
    void LogOPI20(const GOOpiInfo& info);

    // None, 1.3, 2.0, both.
    GrRecordConfiguration* fConfigurations[4] = {nullptr, nullptr, nullptr, nullptr};
};
