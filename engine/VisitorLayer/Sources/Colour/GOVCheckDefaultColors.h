#pragma once
// Reports what its selection, a GOVSelectDefaultColors, picks: made without
// a standard, the objects painted in a default colour space ("Page contains
// a default color space"); made for a standard, the pages, forms, Type 3
// fonts and coloured tiling patterns whose device colours conflict with the
// document's output intent, naming the device colours and the intent's
// colour. Its settings are its selection's. Every hit marks the shared
// compliance flag failed.
#include <cstdint>
#include <string>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOObject;
class GOVSelectDefaultColors;

class GOVCheckDefaultColors : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3202;

    GOVCheckDefaultColors();
    explicit GOVCheckDefaultColors(int32_t standard);
    GOVCheckDefaultColors(const GOVCheckDefaultColors& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 1; }

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetParameter(const GBuffer& name, const GValue& value) override;
    GValue* FindParameter(const GBuffer& name) override;
    void ReplaceParameter(const GBuffer& name, const GValue& value) override;
    void PublishParameters() override {}
    void UpdateParameters() override;
    void ApplyParameters() override;

    // Takes the colour of the document's output intent in output-intent mode.
    void VisitDocument(GODocument* object) override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogPage(GOPage* object) override;
    void LogForm(GOForm* object) override;
    void LogType3FontResource(GOType3FontResource* object) override;
    void LogColorSpaceResource(GOColorSpaceResource* object) override;
    void LogPath(GOPath* object) override;
    void LogText(GOText* object) override;
    void LogImage(GOImage* object) override;
    void LogInlineImage(GOInlineImage* object) override;
    void LogShading(GOShading* object) override;
    void LogDocument(GODocument*) override {}

    GOVSelectDefaultColors* GetDefaultColorsSelection() const;
    int32_t GetOutputIntentKind() const { return fKind; }
    // The colour word of an output-intent kind, of a device family.
    static int32_t KindWord(int32_t kind);
    static int32_t FamilyWord(int32_t family);
    // "(standard)" in output-intent mode, "()" otherwise.
    std::string DescribeArguments() const;

private:
    void RecordConflicts(GOObject* owner);
    void Hit();

    int32_t fKind = 0;
};
