#pragma once
// The document identity fixes and checks: the file identifiers, the XMP
// file identifiers, the agreement of the Info dictionary and the XMP
// metadata, the trapped state, and XMP packets with deprecated attributes.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVChange.h"
#include "GOVCheck.h"

// Fix that has the file get a new pair of file identifiers when it lacks
// one (identity 4330).
class GOVChangeDocumentID : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4330;
    GOVChangeDocumentID();
    GOVChangeDocumentID(const GOVChangeDocumentID& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    int32_t ChangeDocument(GODocument* document) override;
};

// Check that reports a file without its pair of file identifiers (identity
// 4316); a file already given new ones passes.
class GOVCheckDocumentID : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4316;
    GOVCheckDocumentID();
    GOVCheckDocumentID(const GOVCheckDocumentID& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
};

// Fix that writes a new document identifier ("uuid:" and 8-4-4-4-12 hex
// digits), version "0" and rendition "Default" into the XMP metadata
// (identity 4409).
class GOVChangeXMPFileIdentifiers : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4409;
    GOVChangeXMPFileIdentifiers();
    GOVChangeXMPFileIdentifiers(const GOVChangeXMPFileIdentifiers& other) = default;
    static void Register();
    // "uuid:" and the 32 digits in groups of 8, 4, 4, 4 and 12.
    static GBuffer FormatUUID(const GBuffer& digits);
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    int32_t ChangeDocument(GODocument* document) override;
};

// Fix that brings the standard Info entries and their XMP properties into
// agreement (identity 4382). Stored settings of the version that holds the
// authors flag but lack it would cut every document's XMP authors to the
// first: such a fix is refused (IsReady) and changes nothing.
class GOVChangeMetadataConsistent : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4382;
    explicit GOVChangeMetadataConsistent(bool allowMultipleAuthors = true);
    GOVChangeMetadataConsistent(const GOVChangeMetadataConsistent& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool IsReady(GString& message) override;
    int32_t ChangeDocument(GODocument* document) override;
    bool GetAllowMultipleAuthors() const { return fAllowMultipleAuthors; }

private:
    bool fAllowMultipleAuthors;
    bool fAuthorsMissing = false;
};

// Fix that sets the trapped state, 1 unknown, 2 true, 3 false (identity
// 2049). A stored fix without its keys would write the empty state into
// every document: it is refused (IsReady) and changes nothing.
class GOVChangeTrappedFlag : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 2049;
    GOVChangeTrappedFlag(bool onlyIfUnknown = true, int32_t trapped = 1);
    GOVChangeTrappedFlag(const GOVChangeTrappedFlag& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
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
    bool GetOnlyIfUnknown() const { return fOnlyIfUnknown; }
    int32_t GetTrapped() const { return fTrapped; }

private:
    bool Writable() const { return fTrapped >= 1 && fTrapped <= 3; }
    bool fOnlyIfUnknown;
    int32_t fTrapped;
};

// Check that reports XMP metadata streams with deprecated attributes
// (identity 4387).
class GOVCheckDeprecatedXMPAttr : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4387;
    GOVCheckDeprecatedXMPAttr();
    GOVCheckDeprecatedXMPAttr(const GOVCheckDeprecatedXMPAttr& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
};
