#pragma once
// The chapters of the PDF report that describe the checked document and the
// run rather than single findings: the general file information (the run,
// the document's properties, its security and compression), the certified
// workflow status of the incoming and outgoing document, and the output
// intents. Every row is a label/value row of the chapter's columns.
#include <cstdint>

#include "GString.h"
#include "GTable.h"

class GmProfile;
class GrReportItem;
class GrReportLayout;
class GrReportPageLayout;
class GrValueFileInfo;
struct ReportCertifyStatus;

class GrReportGeneralChapters {
public:
    // What the run tells of itself.
    struct RunFacts {
        GString host;
        GString flavor;
        GString time;
        GString application;
        GmProfile* profile = nullptr;
        // Whether the checked document's preflight data records a certified
        // profile, and the text of its workflow status.
        bool certified = false;
        GString workflowStatus;
    };
    // The items of the general document information that chapter 1 reads;
    // none when absent.
    struct DocumentItems {
        const GrReportItem* fileInfo = nullptr;
        const GrReportItem* pageRange = nullptr;
        const GrReportItem* compressed = nullptr;
    };

    GrReportGeneralChapters(const GrReportLayout& layout, GrReportPageLayout& pages);

    // The label/value rows of each part; a row whose label is empty follows
    // its label's row. Headings and blank lines are the label texts
    // kHeading/kBlank with the heading text as value.
    static void ProcessingRows(const RunFacts& facts, const DocumentItems& items, GTable<GString>& rows);
    static void DocumentRows(const GrValueFileInfo& info, GTable<GString>& rows);
    static void CompressionRows(const GrReportItem& item, GTable<GString>& rows);
    static void WorkflowRows(const ReportCertifyStatus& status, GTable<GString>& rows);
    static void OutputIntentRows(const GrReportItem& item, int32_t entry, GTable<GString>& rows);
    // Whether the status record makes chapter 2.
    static bool HasWorkflowChapter(const ReportCertifyStatus* status);

    void WriteFileInformation(const RunFacts& facts, const DocumentItems& items);
    void WriteWorkflow(const ReportCertifyStatus& status);
    void WriteOutputIntents(const GrReportItem& item);

    // Markers in the label column of the row tables.
    static const GString& HeadingMark();
    static const GString& BlankMark();
    static const GString& LineMark();
    static const GString& ParagraphMark();

private:
    void WriteRows(const GTable<GString>& rows, int32_t layoutChapter);

    const GrReportLayout& fLayout;
    GrReportPageLayout& fPages;
};
