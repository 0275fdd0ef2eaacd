#pragma once
// A request for a PDF report over a report store of the current
// report-database format. A plain holder: the library interface reads it and
// hands its options and paths to the report generator's creation record
// unchanged. Nothing it points to is owned.
#include <cstdint>

#include "GPathName.h"

class GODocument;
class GmProfile;
class GrRDBHolder;
struct ReportCertifyStatus;

class GPrCreateReportDocumentV2 {
public:
    // Who writes the report.
    static constexpr int32_t kKindReportGenerator = 0;
    static constexpr int32_t kKindCertifyClient = 1;

    GPrCreateReportDocumentV2() = default;
    GPrCreateReportDocumentV2(const GPrCreateReportDocumentV2&) = default;
    GPrCreateReportDocumentV2& operator=(const GPrCreateReportDocumentV2&) = default;
    virtual ~GPrCreateReportDocumentV2();

    int32_t GetReportKind() const { return fReportKind; }
    void SetReportKind(int32_t kind) { fReportKind = kind; }
    GrRDBHolder* GetReportStore() const { return fReportStore; }
    void SetReportStore(GrRDBHolder* store) { fReportStore = store; }
    // Empty: the engine's default report template.
    const GPathName& GetTemplatePath() const { return fTemplatePath; }
    void SetTemplatePath(const GPathName& path) { fTemplatePath = path; }
    // The template the report is written with: the request's own, else the
    // default template the active configuration set.
    GPathName GetEffectiveTemplatePath() const;
    int32_t GetOption1() const { return fOption1; }
    void SetOption1(int32_t value) { fOption1 = value; }
    uint32_t GetOption2() const { return fOption2; }
    void SetOption2(uint32_t value) { fOption2 = value; }
    const GPathName& GetOutputPath() const { return fOutputPath; }
    void SetOutputPath(const GPathName& path) { fOutputPath = path; }
    // The creation record's fourth and third paths.
    const GPathName& GetExtraPath1() const { return fExtraPath1; }
    void SetExtraPath1(const GPathName& path) { fExtraPath1 = path; }
    const GPathName& GetExtraPath2() const { return fExtraPath2; }
    void SetExtraPath2(const GPathName& path) { fExtraPath2 = path; }
    GODocument* GetDocument() const { return fDocument; }
    void SetDocument(GODocument* document) { fDocument = document; }
    // Used when there is no document.
    const GPathName& GetDocumentPath() const { return fDocumentPath; }
    void SetDocumentPath(const GPathName& path) { fDocumentPath = path; }
    // The profile of the run the report names; null: none is named.
    GmProfile* GetProfile() const { return fProfile; }
    void SetProfile(GmProfile* profile) { fProfile = profile; }
    // Handed to a generator of the second report kind before it runs.
    void* GetGeneratorData() const { return fGeneratorData; }
    void SetGeneratorData(void* data) { fGeneratorData = data; }
    void* GetGeneratorOwner() const { return fGeneratorOwner; }
    void SetGeneratorOwner(void* owner) { fGeneratorOwner = owner; }
    // Where the document stands in the certify workflow, for the report's
    // workflow chapter; null: no chapter.
    const ReportCertifyStatus* GetCertifyInfo() const { return fCertifyInfo; }
    void SetCertifyInfo(const ReportCertifyStatus* info) { fCertifyInfo = info; }

private:
    int32_t fReportKind = kKindReportGenerator;
    GrRDBHolder* fReportStore = nullptr;
    GPathName fTemplatePath;
    int32_t fOption1 = 0;
    uint32_t fOption2 = 0;
    GPathName fOutputPath;
    GPathName fExtraPath1;
    GPathName fExtraPath2;
    GODocument* fDocument = nullptr;
    GPathName fDocumentPath;
    GmProfile* fProfile = nullptr;
    void* fGeneratorData = nullptr;
    void* fGeneratorOwner = nullptr;
    const ReportCertifyStatus* fCertifyInfo = nullptr;
};
