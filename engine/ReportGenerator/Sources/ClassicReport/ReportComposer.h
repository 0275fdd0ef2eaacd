#pragma once
// Draws the section files of a report run as the pages of the classic PDF
// report: per section a titled table that starts on a new page, column
// headings with a rule under them repeated on every continuation page, one
// line per row, a footer on every page, the release stage written down the
// first page of each section, one outline item per titled section and the
// link annotations that the rows' link records ask for.
//
// Pages are 595 x 792 points; texts are drawn on one line each, without
// measuring or wrapping. The section files are read once, front to back,
// and every row is drawn as it is read, so memory does not grow with the
// number of rows.
#include <cstdint>
#include <memory>
#include <vector>

#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"

class GBin2TextStream;
class GOContent;
class GODocument;
class GOFontResource;
class GOPage;
class ReportFontManager;

class ReportComposer {
public:
    // The markers of a row: the 0-based column next to which each kind of
    // link sits, -1 for none.
    struct Markers {
        int32_t objectLink = -1;
        int32_t pluginAction = -1;
        int32_t dataAction = -1;
        int32_t webLink = -1;
        int32_t helpAction = -1;
    };

    // A new report document for `outputPath`, with its fonts chosen by the
    // engine's current string language.
    explicit ReportComposer(const GPathName& outputPath);
    // Deletes nothing: the output path is written only by Save.
    ~ReportComposer();
    ReportComposer(const ReportComposer&) = delete;
    ReportComposer& operator=(const ReportComposer&) = delete;

    // Draws every section file in order and stamps the document
    // information; true (failures are exceptions). The engine's string
    // language, switched to each file's language while it is drawn, is put
    // back however the composition ends. `documentPath` is the checked
    // document: its file name goes into the footers, its path into links.
    bool ComposePages(const GPathName& documentPath, const GTable<GPathName>& sectionFiles,
                      const GString& releaseStage, const GString& applicationText, const GString& extraFooter);
    // Saves the document to the output path once the composition has
    // completed; the save writes a new file beside the old one and renames
    // it over it, so an earlier report there stays whole until then.
    // Without a completed composition nothing is written (false).
    bool Save();

    // A cell that starts with the units FE FF carries a byte count of three
    // decimal digits and that many bytes in the platform's code page; any
    // other cell is its own text. The count never reaches past the cell.
    static GString DecodeCell(const GString& cell);

    // The path relative to the folder, ".." steps included; the path itself
    // when it cannot be expressed so (another volume, a relative path).
    static GString PathRelativeTo(const GPathName& path, const GPathName& folder);

    GODocument& GetDocument() { return *fDocument; }
    const GPathName& GetReportFolder() const { return fReportFolder; }

private:
    struct Column {
        GString heading;
        GString value;
        int32_t x = 0;
    };
    typedef std::vector<Column> Columns;

    void ComposeSection(int32_t position, const GPathName& file, const GPathName& documentPath,
                        const GString& releaseStage, const GString& applicationText, const GString& extraFooter);
    // A new page at `index`, its content ready for drawing.
    GSharedObject<GOPage> NewPage(int32_t index);
    void FinishPage(GOPage& page, int32_t number, const GPathName& documentPath, const GString& applicationText,
                    const GString& extraFooter);

    void DrawText(GOContent& content, const GString& text, GOFontResource* font, double a, double b, double c,
                  double d, double x, double y);
    void DrawReleaseStage(const GString& text, GOContent& content);
    void DrawFooter(GOContent& content, const GPathName& documentPath, int32_t pageNumber,
                    const GString& applicationText, const GString& extraFooter);
    void DrawHeaderRow(double& y, GOContent& content);
    void DrawRow(const Markers& markers, double y, GOContent& content);
    void ClearColumns();
    // A quoted cell followed by exactly one tab.
    static bool ReadCell(GBin2TextStream& reader, GString& out);

    // Reads the link records that follow a row's values and adds their
    // annotations to the page (see ReportComposerLinks.cpp).
    void ReadLinkRecords(GBin2TextStream& reader, double y, GOPage& page, Markers& markers);
    void AddLinkAnnotation(GBin2TextStream& reader, const GString& record, double y, GOPage& page,
                           Markers& markers);

    std::unique_ptr<GODocument> fDocument;
    GPathName fOutputPath;
    GPathName fReportFolder;
    GPathName fDocumentPath;
    std::unique_ptr<ReportFontManager> fFontManager;
    GSharedObject<GOFontResource> fBodyFont;
    GSharedObject<GOFontResource> fTitleFont;
    GSharedObject<GOFontResource> fHeadingFont;
    GSharedObject<GOFontResource> fSymbolFont;
    double fFooterHeight = 72.0;
    // Pages added after the first page of their section so far.
    int32_t fOverflow = 0;
    Columns fColumns;
    bool fComposed = false;
};
