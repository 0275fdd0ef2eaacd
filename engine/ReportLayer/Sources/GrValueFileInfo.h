#pragma once
// What a report states about the PDF file under check: its identity, path,
// page count and version, the texts of its document information, its
// trapped state, a few structural facts, its encryption and permissions,
// and whether its pages carry thumbnails and trapping marks. The relative
// path, which the report generator chooses, takes no part in equality or
// hash. Persisted as an indirect dictionary.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"
#include "GrValue.h"

class GODocument;

class GrValueFileInfo : public GrValue {
public:
    // States of the trapped field.
    enum Trapped : int32_t { kTrappedUnknown = 1, kTrappedTrue = 2, kTrappedFalse = 3 };
    // Page classes of thumbnails (0 none, 1 some, 2 all) and of trapping
    // marks (3 none, 1 some, 2 all).
    enum PageShare : int32_t { kOnNoPage = 0, kOnSomePages = 1, kOnEveryPage = 2, kMarksOnNoPage = 3 };

    GrValueFileInfo() = default;
    // The facts of an open document; an exception of the object layer
    // stops the gathering and keeps what was reached.
    explicit GrValueFileInfo(GODocument& document);
    GAutoPtr<GrValue> Clone() const override;
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrValue& other) const override;
    int32_t GetKind() const override { return kFileInfo; }
    void Accept(GrValueVisitor& visitor) const override;

    void SetPath(const GString& path) { fPath = path; }
    void SetRelativePath(const GString& path) { fRelativePath = path; }
    const GString& GetPath() const { return fPath; }
    const GString& GetRelativePath() const { return fRelativePath; }

    const GBuffer& GetIDFirst() const { return fIDFirst; }
    const GBuffer& GetIDSecond() const { return fIDSecond; }
    const GString& GetCreationDate() const { return fCreationDate; }
    const GString& GetModDate() const { return fModDate; }
    // One of the six texts: "Producer", "Creator", "Author", "Title",
    // "Subject", "Keywords" (index 0 to 5).
    const GString& GetText(int32_t index) const { return fTexts[index]; }
    int32_t GetTrapped() const { return fTrapped; }
    int32_t GetPageCount() const { return fPageCount; }
    int32_t GetMajorVersion() const { return fMajor; }
    int32_t GetMinorVersion() const { return fMinor; }
    bool GetRepairedOnOpen() const { return fRepaired; }
    bool GetLinearized() const { return fLinearized; }
    int32_t GetThumbnails() const { return fThumbnails; }
    bool GetLeftToRight() const { return fLeftToRight; }
    bool GetJobTicket() const { return fJobTicket; }
    int32_t GetEncryption() const { return fEncryption; }
    int32_t GetPermissions() const { return fPermissions; }
    int32_t GetTrappingMarks() const { return fTrappingMarks; }

    static constexpr int32_t kTextCount = 6;
    // The document information keys of the six texts.
    static const char* const kTextKeys[kTextCount];

private:
    void Gather(GODocument& document);
    void GatherPages(GODocument& document);

    GBuffer fIDFirst;
    GBuffer fIDSecond;
    GString fPath;
    GString fRelativePath;
    GString fCreationDate;
    GString fModDate;
    GString fTexts[kTextCount];
    int32_t fTrapped = kTrappedUnknown;
    int32_t fPageCount = 0;
    int32_t fMajor = -1;
    int32_t fMinor = -1;
    bool fRepaired = false;
    bool fLinearized = false;
    int32_t fThumbnails = kOnNoPage;
    bool fLeftToRight = true;
    bool fJobTicket = false;
    int32_t fEncryption = 4;
    int32_t fPermissions = 0;
    int32_t fTrappingMarks = kMarksOnNoPage;
};
