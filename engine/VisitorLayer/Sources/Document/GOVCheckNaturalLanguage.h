#pragma once
// Check of the tagged PDF/A levels (identity 4797) on the natural language of
// the document's text (ISO 19005-1 6.8.4, ISO 19005-2 6.7.4). Without a
// /Lang in the catalog, which covers all text, the text of a structure
// element with content or with an Alt, ActualText or E entry needs a /Lang
// on the element or on one above it; an annotation's Contents and an
// outline item's Title need a language escape of their own or one of their
// structure element. A figure without such an entry holds no text. Every
// /Lang of the catalog and of the structure elements must be a language
// tag: RFC 1766 for PDF/A-1 (letters only), RFC 3066 for PDF/A-2 (digits in
// the subtags), which ISO 32000-1 also lets be the empty text for an
// unknown language. Primary tags are two or three letters, "i" or "x". The
// setting is the PDF/A level; a level outside 0 to 4 counts as PDF/A-1.
#include <cstdint>
#include <string>

#include "GAutoPtr.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckNaturalLanguage : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4797;

    explicit GOVCheckNaturalLanguage(int32_t level);
    GOVCheckNaturalLanguage(const GOVCheckNaturalLanguage& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void LogDocument(GODocument* document) override;

    // Whether the text is a language tag of PDF/A-1 or of PDF/A-2.
    static bool IsLanguageTag(const std::string& tag, bool pdfa1);

    int32_t GetPDFALevel() const { return fLevel; }
    GrRecordConfiguration* GetMissingConfiguration() const { return fMissing; }
    GrRecordConfiguration* GetInvalidConfiguration() const { return fInvalid; }

private:
    void LogMissing(const std::string& owner);
    void LogInvalid(const std::string& tag, const std::string& owner);
    // Reports the entry's /Lang when it is no language tag; whether it has
    // one.
    bool JudgeLanguage(const GADict& dict, const std::string& owner, bool pdfa1);

    int32_t fLevel;
    GrRecordConfiguration* fMissing = nullptr;
    GrRecordConfiguration* fInvalid = nullptr;
    int32_t fHitNumber = 0;
};
