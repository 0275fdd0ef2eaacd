#pragma once
// Check that reports every object of the current selection with a message
// the user wrote, in up to eight report languages (identity 2079). An
// action list builds the selection with selections and operators and ends
// it with this check. With the prefix flag, hits on pages and on the
// document name the kind of object ("Page: ", "Document: ").
//
// Stored form: keys 0 to 7 the messages by language index (all eight always
// written), key 100 true when the prefix flag is on; the version is 2 with
// the flag on and 1 without it. The selected language only steers which
// message an editor shows and is not stored.
#include <cstdint>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GOVCheck.h"
#include "GString.h"
#include "GTable.h"

class GrRecordConfiguration;

class GOVCheckLogSelection : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 2079;
    static constexpr int32_t kLanguageCount = 8;

    GOVCheckLogSelection();
    // Copies the messages, the selected language and the prefix flag; the
    // record configurations are made anew for each run.
    GOVCheckLogSelection(const GOVCheckLogSelection& other);

    static void Register();

    // Language code to index 0 to 7 ("enUS", "frFR", "deDE", "esES",
    // "jaJA", "itIT", "zhCN", "nlNL"); -1 for any other code.
    virtual int32_t LanguageIndex(const GBuffer& code) const;
    // Index to code; empty outside 0 to 7.
    virtual GBuffer LanguageCode(int32_t index) const;

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Ready when at least one message is set.
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* object) override;
    void LogPage(GOPage* object) override;
    void LogPageContent(GOPageContent* object) override;
    void LogElement(GOElement* object) override;
    void LogClippingObject(GOClippingObject* object) override;
    // Inline PostScript is an element that is not reported.
    void LogPSXObject(GOPSXObject* object) override;

    // The first eight texts, by language index; missing ones are empty.
    void SetMessages(const GTable<GString>& messages);
    void SetMessageTexts(const std::vector<GString>& texts);
    const GTable<GString>& GetMessages() const { return fMessages; }
    void SetSelectedLanguage(int32_t index) { fSelectedLanguage = index; }
    int32_t GetSelectedLanguage() const { return fSelectedLanguage; }
    void SetReportObjectType(bool on) { fReportObjectType = on; }
    bool GetReportObjectType() const { return fReportObjectType; }

    GrRecordConfiguration* GetPlainConfiguration() const { return fPlain; }
    GrRecordConfiguration* GetPageConfiguration() const { return fPage; }
    GrRecordConfiguration* GetDocumentConfiguration() const { return fDocument; }

    // "() texts=8 \"first\"" once a message is set ("(mixed)" when they differ).
    std::string DescribeArguments() const;

private:
    GrRecordConfiguration* MakeConfiguration(int32_t prefixId);

    GTable<GString> fMessages;
    int32_t fSelectedLanguage = 0;
    bool fReportObjectType = false;
    GrRecordConfiguration* fPlain = nullptr;
    GrRecordConfiguration* fDocument = nullptr;
    GrRecordConfiguration* fPage = nullptr;
};
