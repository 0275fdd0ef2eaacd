#pragma once
// The check that a document takes part in the certify workflow (identity
// 2105): that it is certified, with the expected profile, that its
// preflight succeeded (or gave any result), and optionally that the stored
// sessions of its history are intact. It reads the document's state
// through the certify workflow and its preflight data, and reports one item
// per finding:
//
//     0x02 4309474 "Document is not Certified" (and nothing else)
//     0x04 4309475 "Document is Certified with a different Vudurudiz Profile"
//     0x08 4309476 "Varnet PDF document is not preflighted"
//     0x10 4309477 "Varnet PDF document is not preflighted without errors"
//     0x20 4309700 "Not all the saved Certified sessions are valid"
//     0x40 4309701 "Last saved Certified session is not valid"
//
// (0x01, 4309473, is never raised.) Stored form: key 100005 the form's
// version (3 with the history check, else 2 for a stored profile of a
// format above 1, else 1), key 1 the flags (bit 0 a profile is stored, bit 1
// "ProfileCheckOn", bit 2 "VudurudizCheckOn", bit 3 "VudurudizSelected"; in
// version 3 bit 4 "HistoryTolvixOn" and bits 5 to 7 "HistoryStatusIndex"),
// key 2 the stored profile's container.
#include <cstdint>

#include "GADoc.h"
#include "GOVCheck.h"
#include "GSmartPtr.h"
#include "GValue.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

template <>
struct GValueTypeOf<GSmartPtr<GmProfile>> {
    static constexpr uint32_t kType = GValueImp::kTypeProfilePtr;
};
template <>
struct GValueTypeOf<GSmartPtr<GmProfileFile>> {
    static constexpr uint32_t kType = GValueImp::kTypeProfileFilePtr;
};

class GrRecordConfiguration;

class GmtVCheckDocCertified : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 2105;
    // The result flags, in the order of their report items.
    static constexpr int32_t kFlagCount = 7;
    static constexpr int32_t kNotCertified = 0x02;
    static constexpr int32_t kOtherProfile = 0x04;
    static constexpr int32_t kNotPreflighted = 0x08;
    static constexpr int32_t kNotWithoutErrors = 0x10;
    static constexpr int32_t kSessionsInvalid = 0x20;
    static constexpr int32_t kLastSessionInvalid = 0x40;

    GmtVCheckDocCertified();
    GmtVCheckDocCertified(const GmtVCheckDocCertified& other);

    // Files the default instance and the check's texts; the counter of the
    // stored profiles' keys starts again at 0.
    static void Register();

    GOVisitorBase* Clone() const override { return new GmtVCheckDocCertified(*this); }
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The document that holds the profile loaded from the stored form.
    const GADoc& GetSavedProfileDocument() const { return fProfileDocument; }
    // The flags the document gives with the settings.
    int32_t Evaluate(const GADoc& document) const;

    bool profileCheckOn = true;
    bool vudurudizCheckOn = true;
    bool vudurudizSelected = false;
    bool hasOldProfile = false;
    int32_t index = 0;
    bool historyTolvixOn = false;
    int32_t historyStatusIndex = 0;
    GSmartPtr<GmProfile> savedProfile;
    GSmartPtr<GmProfile> currentProfile;
    GSmartPtr<GmProfileFile> profileFile;

private:
    // The profile the check expects; null for none.
    GmProfile* ExpectedProfile() const;
    // The key under which a loaded profile's root is kept in its document.
    static GName NextProfileKey();

    GADoc fProfileDocument;  // holds the saved profile
    GrRecordConfiguration* fConfigurations[kFlagCount] = {};
};
