#pragma once
// Fix that makes a document's output intent fit a PDF/X or PDF/A standard
// (identity 3173): it keeps one output intent of the standard's subtype,
// names its characterised printing condition (from the registry of the
// colour facade, or custom texts), embeds the chosen ICC profile (for
// PDF/X-4p: refers to it by URL and checksum) and fills the condition
// texts. The answer is 3 only when the document really changed; the
// intent it keeps is never removed by the PDF/A clean-up of other intents.
#include <cstdint>

#include "GOColorSpec.h"
#include "GOVChange.h"
#include "GString.h"
#include "GTable.h"

class GAObject;
class GICCProfileReader;
class GOColorSpaceResource;
class GOContainerFile;
class GOOutputIntent;
class GrRecordConfiguration;

class GOVChangePDFXOutputIntent : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3173;
    // The repository key of the profile colour in the stored settings.
    static constexpr int32_t kKeyProfileColor = 0x7ffffff0;

    // The registration prototype: code 0, both fixes off, no texts, no
    // colour, no URLs.
    GOVChangePDFXOutputIntent();
    // The registration index is that of (identifier, registry name) in the
    // registry, or a custom registration (the number of rows + 1).
    GOVChangePDFXOutputIntent(int32_t code, bool fixRegistration, bool fixProfile, const GString& identifier,
                              const GString& registryName, const GString& colorSpaceText,
                              GOColorSpaceResource* profile, const GTable<GString>& urls, bool profileOnlyIfMissing);
    GOVChangePDFXOutputIntent(const GOVChangePDFXOutputIntent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 9; }
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    int32_t ChangeDocument(GODocument* document) override;

    // The profile colour in the container's repository under key
    // kKeyProfileColor (removed when there is no colour); the settings
    // calls above have no container, so its holder calls these.
    void SaveProfileColor(GOValueDict& stored, GOContainerFile* container) const;
    void LoadProfileColor(const GOValueDict& stored, GOContainerFile* container);

    // The profile colour becomes the ICC-based space of the opened profile
    // (of its own colour space), or none without a profile.
    void SetProfile(GICCProfileReader* profile);
    // A new reader over the profile stream of the profile colour, or null
    // when it has none.
    GICCProfileReader* GetProfile() const;

    int32_t GetCode() const { return fCode; }
    bool GetFixRegistration() const { return fFixRegistration; }
    bool GetFixProfile() const { return fFixProfile; }
    int32_t GetRegistrationIndex() const { return fIndex; }
    const GTable<GString>& GetURLs() const { return fURLs; }
    bool GetProfileOnlyIfMissing() const { return fOnlyIfMissing; }
    bool GetIgnoreVersion() const { return fIgnoreVersion; }
    void SetIgnoreVersion(bool ignore) { fIgnoreVersion = ignore; }
    void SetStoredTexts(const GString& outputCondition, const GString& info);
    // The registration texts of the index: the registry row's, the custom
    // ones beyond the rows, empty for -1.
    GString GetIdentifier() const;
    GString GetRegistryName() const;
    GString GetShownName() const;
    GString GetCondition() const;
    GString GetColorSpaceText() const;

    GrRecordConfiguration* GetFailedConfiguration() const { return fFailed; }
    GrRecordConfiguration* GetChangedConfiguration() const { return fChanged; }
    GrRecordConfiguration* GetRemovedConfiguration() const { return fRemoved; }

private:
    // The stream of the profile colour's [/ICCBased s], or the null object.
    void ProfileStream(GAObject& out) const;
    // Publishes (or, with `replace`, refreshes) every named parameter.
    void PutParameters(bool replace);
    void SetVersionValue(GrRecordConfiguration* configuration);
    void LogChanged(const GString& identifier, const GString& description);
    GString RegistryText(int32_t base, const GString& custom) const;
    void ComputeIndex(bool emptyIsNone);

    int32_t fCode = 0;
    int32_t fIndex = 0;
    GOColorSpec fProfileColor;
    bool fFixRegistration = false;
    bool fFixProfile = false;
    bool fOnlyIfMissing = false;
    bool fIgnoreVersion = false;
    GString fIdentifier;
    GString fShownName;
    GString fCondition;
    GString fRegistryName;
    GString fColorSpaceText;
    GTable<GString> fURLs;
    GString fOutputConditionText;
    GString fInfoText;
    GrRecordConfiguration* fFailed = nullptr;
    GrRecordConfiguration* fChanged = nullptr;
    GrRecordConfiguration* fRemoved = nullptr;
};
