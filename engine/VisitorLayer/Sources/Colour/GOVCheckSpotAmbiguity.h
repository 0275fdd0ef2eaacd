#pragma once
// Reports, at the end of the document, the spot colours that are ambiguous:
// one name defined with different alternate colours in different places,
// and different names defined with the same alternate colour (two names for
// one ink). The Separation colorants of the selected paths, texts, images
// and shadings are gathered in a GOSpotColorCollection over the whole
// document; DeviceN spaces are not looked at.
#include <cstdint>
#include <string>

#include "GOSpotColorCollection.h"
#include "GOVCheck.h"

class GrRecordConfiguration;
class GrReportDatabase;

class GOVCheckSpotAmbiguity : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 1146;

    explicit GOVCheckSpotAmbiguity(int32_t ignoreSuffixes = 0);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 3; }
    // Refuses a check with both comparisons switched off.
    bool IsReady(GString& message) override;

    // Version 1: the defaults, nothing stored; 2: only IgnoreSuffixes on,
    // key 1; 3: keys 2, 3 and 1.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void PrepareRun() override;
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImageInterface(GOImageInterface* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* object) override;

    bool GetIgnoreSuffixes() const { return fIgnoreSuffixes; }
    bool GetAlternatesMustBeIdentical() const { return fAlternatesMustBeIdentical; }
    bool GetNamesMustBeIdentical() const { return fNamesMustBeIdentical; }
    const GOSpotColorCollection& GetCollection() const { return fCollection; }
    std::string DescribeArguments() const;
    // The configuration of the run that records under the message (4300507,
    // 4300556 or 4300508), or null.
    GrRecordConfiguration* GetConfigurationOf(int32_t message) const;

private:
    // Made for the run that records with them, in its report database.
    void MakeConfigurations();
    void ReportDifferingAlternates();
    void ReportSharedAlternates();

    GOSpotColorCollection fCollection;
    int32_t fSerialNumber = 0;
    GrRecordConfiguration* fDifferingOne = nullptr;
    GrRecordConfiguration* fDifferingSeveral = nullptr;
    GrRecordConfiguration* fShared = nullptr;
    // The database the configurations were made in.
    const GrReportDatabase* fConfigurationDatabase = nullptr;
    bool fAlternatesMustBeIdentical = true;
    bool fNamesMustBeIdentical = true;
    bool fIgnoreSuffixes;
};
