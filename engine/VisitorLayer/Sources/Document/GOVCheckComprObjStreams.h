#pragma once
// Check that reports a document whose objects are compressed into object
// streams (identity 3242), once per document. With CheckAccordingPDFX on,
// objects reachable only through the structure tree are not examined.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckComprObjStreams : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3242;

    explicit GOVCheckComprObjStreams(bool checkAccordingPDFX = false);
    GOVCheckComprObjStreams(const GOVCheckComprObjStreams& other) = default;

    static void Register();

    // Whether the walk meets an object stored in an object stream.
    static bool HasCompressedObjects(const GADoc& doc, bool checkAccordingPDFX);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogDocument(GODocument* document) override;

    bool GetCheckAccordingPDFX() const { return fCheckAccordingPDFX; }

private:
    bool fCheckAccordingPDFX;
};
