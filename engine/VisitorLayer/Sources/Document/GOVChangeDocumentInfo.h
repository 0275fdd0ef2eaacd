#pragma once
// Fix that sets or removes one of the six text entries of the document
// information (Producer, Title, Subject, Author, Creator, Keywords) in the
// information dictionary and the XMP metadata (identity 2048). The new text
// may hold document variables; they are translated for each document from
// the configured text, so a second document gets its own values.
#include <cstdint>

#include "GOVChange.h"
#include "GString.h"

class GOVChangeDocumentInfo : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2048;
    static constexpr int32_t kProducer = 0;

    GOVChangeDocumentInfo(int32_t change = 1, bool remove = true, const GString& newValue = GString());
    GOVChangeDocumentInfo(const GOVChangeDocumentInfo& other);

    static void Register();
    // The information key of an entry index; null outside 0 to 5.
    static const char* GetKeyName(int32_t change);

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    int32_t GetChange() const { return fChange; }
    bool GetRemove() const { return fRemove; }
    const GString& GetNewValue() const { return fNewValue; }
    bool GetOldKeyPresent() const { return fOldKeyPresent; }

private:
    int32_t fChange;
    bool fRemove;
    GString fNewValue;
    bool fOldKeyPresent = false;
};
