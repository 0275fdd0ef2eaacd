#pragma once
// Check that reports faults of the file's own syntax that the PDF/A level
// forbids (identity 4728): line ends after "xref", spacing of subsection
// headers (PDF/A-1), differing document IDs in the two trailers of a
// linearized file, too many objects, the strict syntax of every object in
// its latest definition, whatever section holds it, oversized page
// thumbnails (PDF/A-1)
// and the content stream limits. The implementation limits are those of
// the level's standard: PDF 1.4's for PDF/A-1, ISO 32000-1's for PDF/A-2.
// The parameter "Version" is the level: 0 PDF/A-1a, 1 PDF/A-1b, 2
// PDF/A-2a, 3 PDF/A-2b, 4 PDF/A-2u.
#include <cstdint>
#include <vector>

#include "GAutoPtr.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GADict;
class GADoc;
class GOContent;
class GOPage;
class GrObjectID;
class GAPDFFile;
class GAXRefSectionFacts;
class GODocument;
class GrRecordConfiguration;
class GrReportDatabase;

class GOVCheckPDFAFileStructure : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4728;
    // The widest or highest thumbnail of PDF/A-1, in samples.
    static constexpr int32_t kMaxThumbnailSize = 106;
    // The most indirect objects a section may define.
    static constexpr int64_t kMaxObjects = 0x7fffff;

    // The report configurations, one per message.
    enum Message {
        kXRefEOL = 0,
        kSubsectionSpace,
        kLinearizedIDs,
        kTooManyObjects,
        kObjectSyntax,
        kThumbnail,
        // The content stream problems, in the order of their codes.
        kFirstContentProblem,
        // Content reals and strings beyond the limits of one standard.
        kContentLargeReal = kFirstContentProblem + 7,
        kContentHugeReal,
        kContentVeryLongString,
        kMessageCount
    };

    explicit GOVCheckPDFAFileStructure(int32_t level = 1);
    GOVCheckPDFAFileStructure(const GOVCheckPDFAFileStructure& other);

    static void Register();
    // Whether the trailers' ID arrays differ in their first or second
    // string; a trailer that cannot be read counts as different. A last
    // trailer without ID, after a first-page trailer with one, differs not.
    static bool DocumentIDsDiffer(const GADict& first, const GADict& last);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void PrepareRun() override;
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;
    void LogDocument(GODocument* document) override;
    void LogPage(GOPage* page) override;
    void LogContent(GOContent* content) override;

    int32_t GetPDFALevel() const { return fLevel; }
    // The configuration of a message in the current run; null before one.
    GrRecordConfiguration* GetConfigurationOf(int32_t message) const {
        return message >= 0 && message < kMessageCount ? fConfigurations[message] : nullptr;
    }

private:
    bool IsPDFA1() const { return fLevel == 0 || fLevel == 1; }
    // The configuration of the message, made again for a new database.
    GrRecordConfiguration* Configuration(int32_t message);
    void Hit(int32_t message);
    void CheckSections(GODocument& document);
    void CheckObjects(GODocument& document, GAPDFFile& file, const std::vector<GAXRefSectionFacts>& sections);
    // One object at its offset (counted from the file's start).
    void CheckObject(GADoc& doc, GAPDFFile& file, int64_t offset, uint32_t number);

    int32_t fLevel;
    GrRecordConfiguration* fConfigurations[kMessageCount] = {};
    const GrReportDatabase* fConfigurationDatabase = nullptr;
    // Tells the object-syntax hits apart: each is a report item of its own.
    int32_t fRunningNumber = 0;
};
