#include "ReportDocuments.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "Document.h"
#include "DocumentTexts.h"
#include "EngineTypes.h"
#include "GDCException.h"
#include "GException.h"
#include "GODocument.h"
#include "GPrConfig.h"
#include "GPrCreateReportDocumentV2.h"
#include "GPrExtractVudurudizReport.h"
#include "GPrInterface.h"
#include "GPrLibraryStartup.h"
#include "GrRDBHolder.h"
#include "PdfBindings.h"

namespace KvelDoc {

namespace {

// The file a report is written to: made exclusively in the private
// temporary folder, and removed however the making ends.
class ReportTemporaryFile {
public:
    ReportTemporaryFile() : fFile(Document::GetTemporaryFile(KvelSys::FileSpec(std::string("/Report.pdf")))) {
        fFile.GetPath(fPath);
    }
    ~ReportTemporaryFile() {
        if (!fPath.empty()) ::unlink(fPath.c_str());
    }
    ReportTemporaryFile(const ReportTemporaryFile&) = delete;
    ReportTemporaryFile& operator=(const ReportTemporaryFile&) = delete;

    bool IsMade() const { return !fPath.empty(); }
    const KvelSys::FileSpec& GetFile() const { return fFile; }

private:
    KvelSys::FileSpec fFile;
    std::string fPath;
};

constexpr uint32_t kReportCategory = 0x43657274;  // 'Cert'
constexpr uint32_t kReportKind = 0x446f6375;      // 'Docu'
// The library's answer when the document keeps no report.
constexpr int32_t kNoKeptReport = 3403;

}  // namespace

GODocument* MakeEngineReport(GrRDBHolder* reportDatabase, GODocument* engineDocument) {
    GPrInterface* library = GetLibraryInterface();
    if (reportDatabase == nullptr || engineDocument == nullptr || library == nullptr) return nullptr;
    ReportTemporaryFile output;
    if (!output.IsMade()) return nullptr;
    GPrCreateReportDocumentV2 request;
    request.SetReportKind(GPrCreateReportDocumentV2::kKindReportGenerator);
    request.SetReportStore(reportDatabase);
    request.SetDocument(engineDocument);
    request.SetOutputPath(KvelColor::ToEnginePath(output.GetFile()));
    // The database does not name its profile: the report names the one of
    // the active configuration, which ran the check.
    if (GPrConfig* config = GetActiveConfig()) request.SetProfile(config->GetProfile());
    library->CreateReportDocument(request);
    // The engine keeps the file open: it reads on after the name is gone.
    return new GODocument(KvelColor::ToEnginePath(output.GetFile()));
}

GrRDBHolder* ReadSavedReportDatabase(GODocument* engineDocument) {
    if (engineDocument == nullptr) return nullptr;
    GPrExtractVudurudizReport request;
    request.SetDocument(engineDocument);
    try {
        GPrExtractKeptReport(request);
    } catch (const GDCException& error) {
        if (error.GetCode() == kNoKeptReport) return nullptr;
        throw;
    }
    if (request.GetKind() != GPrExtractVudurudizReport::kKindReportStore) return nullptr;
    return request.TakeReportStore().Release();
}

GrRDBHolder* ReadReportDatabase(GODocument* engineDocument, const KvelSys::FileSpec& file) {
    if (engineDocument == nullptr || !file.IsSet()) return nullptr;
    std::unique_ptr<GrRDBHolder> database(new GrRDBHolder);
    database->SetDocument(engineDocument->GetGADoc());
    // A file that is not there or not a report database opens nothing.
    try {
        database->LoadMain(KvelColor::ToEnginePath(file));
    } catch (const GException&) {
        return nullptr;
    }
    if (database->GetMain(false) == nullptr) return nullptr;
    database->Attach();
    return database.release();
}

GODocument* GetEngineDocument(const Document& document) { return document.GetEngineDocument(); }

GrRDBHolder* GetSavedReportDatabase(const Document& document) {
    return ReadSavedReportDatabase(GetEngineDocument(document));
}

GrRDBHolder* OpenReportDatabase(const Document& document, const KvelSys::FileSpec& file) {
    return ReadReportDatabase(GetEngineDocument(document), file);
}

KvelSys::Core::uni16string GetReportPrefix() {
    KvelSys::Core::uni16string prefix;
    LocalizeDoc(prefix, kReportKind, kReportCategory, "REPORT PREFIX");
    return prefix;
}

KvelSys::FileSpec MakeReportFileSpec(const KvelSys::FileSpec& file) {
    KvelSys::FileSpec copy(file);
    KvelSys::Core::uni16string name;
    copy.GetName(name);
    copy.ClearName();
    copy.SetFileName(GetReportPrefix() + name);
    copy.SetExtension(KvelSys::Core::uni16string(u"pdf"), true, 1);
    return copy;
}

Document* CreateReportDocument(GrRDBHolder* reportDatabase, GODocument* engineDocument,
                               const KvelSys::FileSpec& source, const KvelSys::Core::uni16string& name) {
    if (reportDatabase == nullptr || engineDocument == nullptr) return nullptr;
    std::unique_ptr<GODocument> report(MakeEngineReport(reportDatabase, engineDocument));
    if (!report) return nullptr;
    std::unique_ptr<PdfDocument> binding(new PdfDocument);
    binding->Bind(report.get(), false, true);
    report.release();
    std::unique_ptr<Document> document(new Document(std::move(binding)));
    KvelSys::Core::uni16string sourceName, reportName;
    const KvelSys::FileSpec reportFile = source.GetName(sourceName) ? MakeReportFileSpec(source) : KvelSys::FileSpec();
    if (reportFile.GetName(reportName)) {
        document->SetFile(reportFile);
    } else {
        // No file, or a prefix no file name can hold (an untranslated key
        // has slashes): the name alone, never the temporary file's.
        document->SetFile(KvelSys::FileSpec());
        document->SetTitle(GetReportPrefix() + (sourceName.empty() ? name : sourceName));
    }
    document->SetHasFile(false);
    document->SetModified(false);
    return document.release();
}

}  // namespace KvelDoc
