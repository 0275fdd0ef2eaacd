#pragma once
// Writes the preflight report of one checked document as a new PDF
// document. The checked document is only read (its path, its file
// information), never copied into the report. Construction gives the report
// its catalog (opened with the bookmarks shown), its producer, the report
// databases of the holder and the layout settings; Generate stores the
// checked file's information, collects and writes the report items and the
// engine information. The report tool makes the generator, calls Generate
// once and deletes it; the report's GADoc stays with the tool.
//
// The process-wide settings of the configuration: the web link that
// reports carry and the default report template (empty: the library's own).
#include <memory>

#include "GADoc.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GrReportGenerator.h"
#include "GrReportGeneratorColor.h"

class GODocument;
class GrRDBHolder;
class GrReportLayout;

// The colour information of items is written through the second base, whose
// rows the write cycle lays out.
class GrPDFReportGenerator : public GrReportGenerator, public GrReportGeneratorColor {
public:
    // The report of a document open in the engine.
    GrPDFReportGenerator(GrRDBHolder* holder, const GADoc& source, const GADoc& report, const GPathName& layoutPath);
    // The report of a checked file that is not open: no file information.
    GrPDFReportGenerator(GrRDBHolder* holder, const GPathName& sourceFile, const GADoc& report,
                         const GPathName& layoutPath);
    // Saves the layout settings back (engine errors are ignored).
    ~GrPDFReportGenerator() override;

    // The path by which the report names the checked document (empty: the
    // document's own) and where the report will be stored (empty: no
    // relative path).
    void SetDocumentPath(const GPathName& path) { fDocumentPath = path; }
    void SetReportPath(const GPathName& path) { fReportPath = path; }
    const GPathName& GetDocumentPath() const { return fDocumentPath; }
    const GPathName& GetReportPath() const { return fReportPath; }
    // Computed by Generate; empty when it could not be.
    const GPathName& GetRelativeDocumentPath() const { return fRelativeDocumentPath; }
    const GPathName& GetSourceFilePath() const { return fSourceFilePath; }
    const GPathName& GetLayoutPath() const { return fLayoutPath; }

    // Writes the whole report into the report document. A second call
    // throws an engine exception before it changes anything: the report's
    // first page would be taken for the template.
    void Run() override;

    GODocument& GetReportDocument() const { return *fReportDocument; }
    GrReportLayout& GetLayout() const { return *fLayout; }

    // Nothing is written after the colour spaces of a record.
    void EndRecord(const GrReportItem& item) override;

    static void SetHelpLink(const GString& link);
    static const GString& GetHelpLink();
    static void SetDefaultTemplate(const GPathName& path);
    static const GPathName& GetDefaultTemplate();

protected:
    // Orders the items; the chapters are written by the write cycle.
    void WriteReport() override;

    // The page every report page copies, page 0 of the report while the
    // report is written; Generate deletes it at the end.
    void SetTemplatePage(const GSharedObject<GOPage>& page) { fTemplatePage = page; }
    const GSharedObject<GOPage>& GetTemplatePage() const { return fTemplatePage; }

    // Set by the write cycle from the report items' engine information.
    GString fExtendedEngineFlavor;

private:
    void Construct(const GADoc& report);

    GADoc fSourceDocument;
    GPathName fDocumentPath;
    GPathName fRelativeDocumentPath;
    GPathName fReportPath;
    GPathName fSourceFilePath;
    std::unique_ptr<GODocument> fReportDocument;
    GPathName fLayoutPath;
    GSharedObject<GOPage> fTemplatePage;
    std::unique_ptr<GrReportLayout> fLayout;
    bool fGenerated = false;
};

// The assignments the report tool makes before Generate.
void SetDocumentPath(GrPDFReportGenerator& generator, const GPathName& path);
void SetReportPath(GrPDFReportGenerator& generator, const GPathName& path);
