/*
 * Produces a finished report document for one request and hands it back through result.
 * CreateReport sets up a generator from the request, runs it, saves the document if an output path
 * is given and then wraps it for the caller. The generator lives in an inner block, so it is
 * destroyed, and its layout settings are saved, before the report itself is saved.
 */
#include "GrPDFReportTool.h"

#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GProgressStep.h"
#include "GmProfile.h"
#include "GrCreateReportInfo.h"
#include "GrPDFReportGenerator.h"
#include "ReportCertifyStatus.h"

namespace {

// The tool's own reference to the report document, given up however the
// operation ends.
class GrPDFRTOpenReference {
public:
    explicit GrPDFRTOpenReference(GADoc& doc) : fDoc(doc) { fDoc.Open(); }
    ~GrPDFRTOpenReference() {
        try {
            fDoc.Close();
        } catch (...) {
            // Nothing may leave a destructor.
        }
    }
    // A copy would close the document a second time.
    GrPDFRTOpenReference(const GrPDFRTOpenReference&) = delete;
    GrPDFRTOpenReference& operator=(const GrPDFRTOpenReference&) = delete;

private:
    GADoc& fDoc;
};

}  // namespace

void GrPDFReportTool::CreateReport(std::unique_ptr<GODocument>& result, const GrCreateReportInfo& info,
                                   int32_t& status) {
    // Both outputs are set to the failure state first, so an early return or an exception leaves
    // no document behind.
    result.reset();
    status = 1;
    GProgressStep whole(1.0);
    if (info.layoutPath.GetString().IsEmpty()) return;

    // A new document, dated now.
    GADoc report;
    GrPDFRTOpenReference reference(report);
    {
        // Holds the copy of the profile while the generator shows it.
        GODocument scratch(true);
        std::unique_ptr<GrPDFReportGenerator> generator;
        {
            // The three steps share the whole: 0.04 + 0.76 + 0.2 = 1.0.
            GProgressStep make(0.04);
            if (info.documentObject) {
                generator.reset(
                    new GrPDFReportGenerator(info.holder, info.documentObject->GetGADoc(), report, info.layoutPath));
                generator->SetReportPath(info.reportLocationPath.GetString().IsEmpty() ? info.outputPath
                                                                                       : info.reportLocationPath);
                generator->SetDocumentPath(info.documentDisplayPath);
            } else {
                generator.reset(new GrPDFReportGenerator(info.holder, info.documentFilePath, report, info.layoutPath));
            }
            if (info.profile) {
                GmProfile* copy = new GmProfile(scratch.GetGADoc());
                generator->SetProfile(copy, true);
                copy->CopyFrom(*info.profile);
            }
            if (info.certifyInfo) generator->SetCertifyInfo(new ReportCertifyStatus(*info.certifyInfo));
        }
        {
            GProgressStep generate(0.76);
            generator->Run();
        }
        // The status speaks of the generation, not of the save that follows.
        status = 0;
    }
    if (!info.outputPath.GetString().IsEmpty()) {
        GProgressStep save(0.2);
        // The save stamps "ModDate".
        report.Save(GADocSaveParams(0, info.outputPath, 0, 0));
    }
    // Created last, so a save that throws leaves result empty, and while the tool's own reference
    // still holds the document open.
    result.reset(new GODocument(report, true));
}
