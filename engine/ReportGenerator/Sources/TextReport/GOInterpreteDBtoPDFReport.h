#pragma once
// The interpreter behind the classic PDF report and the tab-separated text
// report. Its first pass writes every report section as a section file: a
// UTF-16 text (FF FE, CR LF line ends) of the language code, the title, the
// column layout, the caption row and data rows. A row is a run of cells,
// each a quoted text followed by one tab (the last cell too); cells whose
// text begins with a link kind number carry links for the composition.
//
// Every cell text is escaped (tab as \t, a line break as \n, the quote and
// the backslash behind a backslash), because the composition reads every
// cell so: a quote in a font name or a backslash in a file path would
// otherwise shift the cells after it. Only the 8-bit colour cells of OPI
// rows are placed as raw bytes behind their FE FF mark.
#include <cstdint>
#include <memory>
#include <vector>

#include "GODBInterpreter.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "ReportRow.h"
#include "XAReportFileInfo.h"

class GBuffer;
class GText2BinStream;
class XARecordCursor;
class XAReportDatabase;
struct ReportCertifyStatus;

class GOInterpreteDBtoPDFReport : public GODBInterpreter {
public:
    // The sections in the order of the section paths.
    enum Section : int32_t {
        kSectionErrors = 0,
        kSectionFileInfo = 1,
        kSectionWorkflow = 2,
        kSectionFonts = 3,
        kSectionColors = 4,
        kSectionImages = 5,
        kSectionOpi = 6,
        kSectionLayers = 7,
        kSectionCount = 8
    };
    // Bits of the section mask: an information section not asked for.
    static constexpr int32_t kMaskFonts = 8;
    static constexpr int32_t kMaskImages = 4;
    static constexpr int32_t kMaskColors = 2;
    static constexpr int32_t kMaskOpi = 1;

    // Link kinds of the cells that carry links.
    static constexpr int32_t kLinkObject = 2147483600;
    static constexpr int32_t kLinkAction = 2147483601;
    static constexpr int32_t kLinkHelp = 2147483605;
    static constexpr int32_t kLinkCheckHelp = 2147483606;

    GOInterpreteDBtoPDFReport();
    // Deletes every section file still listed.
    ~GOInterpreteDBtoPDFReport() override;
    GOInterpreteDBtoPDFReport(const GOInterpreteDBtoPDFReport&) = delete;
    GOInterpreteDBtoPDFReport& operator=(const GOInterpreteDBtoPDFReport&) = delete;

    // Eight new empty files in the engine's private temporary folder, named
    // after the sections ("xchgError_00001.tmp" ...), each made exclusively
    // with mode 0600; the files made are deleted again when one fails.
    static void MakeTemporarySectionPaths(GTable<GPathName>& out);

    // Takes the section paths (deleting the files of paths listed before),
    // opens one writer per path (the first eight), writes the headers of
    // every section but the workflow section and marks every section
    // empty. The workflow section is kept when the status says the
    // document takes part in the workflow. On failure the files listed are
    // deleted with the interpreter.
    void OpenSectionFiles(const GTable<GPathName>& paths, int32_t sectionMask, ReportCertifyStatus* status);
    // Closes every writer and drops the sections that are not shown: the
    // colour-retouch section without layer rows, the empty information
    // sections whose mask bit is set, and the workflow section unless kept.
    void CloseSectionFiles();
    const GTable<GPathName>& GetSectionPaths() const { return fSectionPaths; }
    bool IsSectionEmpty(int32_t section) const { return fEmptyMarks[section] != 0; }

    // Results of WritePDFReport.
    static constexpr int32_t kRunNoErrors = 1;
    static constexpr int32_t kRunErrors = 2;
    static constexpr int32_t kRunNotComposed = 3;

    // Both passes of the classic report: the section files with the general
    // file information and the rows of the database, then the pages
    // composed from them and saved at `outputPath` (the document path of
    // the file information made relative to its folder first). 1 when
    // saved without error rows, 2 with error rows, 3 when the composition
    // failed with an engine exception: nothing is written then, and a file
    // at `outputPath` stays as it was. The section files are deleted at the
    // end unless they are to be kept.
    int32_t WritePDFReport(XAReportDatabase& database, const GPathName& outputPath, XAReportFileInfo& fileInfo,
                           const GTable<GPathName>& sectionPaths, int32_t sectionMask, ReportCertifyStatus* status);
    // Makes the output's folder when missing, opens the section files and
    // writes the general file information rows.
    void PrepareSections(const GPathName& outputPath, const GTable<GPathName>& sectionPaths);
    // Section files a caller named are its text report: kept, they are
    // never deleted by the run or the interpreter.
    void SetKeepSectionFiles(bool keep) { fKeepSectionFiles = keep; }

    // Writes the records of the database as the rows of the errors section
    // and the rows of empty sections; true when nothing of error level was
    // found.
    bool InterpretRecords(XAReportDatabase& database);
    void WriteWorkflowSection();

    // Row building (every cell escaped).
    static void AppendCell(GString& row, const GString& text);
    static void AppendMessageCells(GString& row, const GString& severity, const GString& message);
    static void AppendCountedMessageCells(GString& row, const GString& severity, const GString& message,
                                          int32_t count);
    void AppendActionLinkCells(GString& row, int32_t column, int32_t type, int32_t recordIndex) const;
    static void AppendObjectLinkCell(GString& row, int32_t column, int32_t page, const Box& box);
    // The help-link cells of a message row: none, the help-link option
    // being off.
    void AppendHelpCells(GString& row) const;

    // The information rows by their report names; the interface's
    // operations below hand over to them.
    void ReportFontWithEncodingName(const GString& fontName, int32_t typeId, const GBuffer& encodingName,
                                    int32_t embeddingBase, int32_t embeddingOffset, int32_t subsetOffset,
                                    int32_t column, int32_t page, const Box& box);
    void ReportFont(const GString& fontName, int32_t typeId, int32_t encodingId, int32_t embeddingBase,
                    int32_t embeddingOffset, int32_t subsetOffset, int32_t column, int32_t page, const Box& box);
    // At least one number.
    void ReportColorNumbers(int32_t labelId, const double* values, int32_t count, int32_t decimals);
    void ReportImage(int32_t typeId, int32_t spaceBase, int32_t spaceOffset, int32_t continuationOffset,
                     double width, double height, double xResolution, double yResolution, double angle,
                     bool flipped, bool skewed, bool customBlackGeneration, bool customUndercolorRemoval,
                     bool customTransfer, bool customHalftone, int32_t column, int32_t page, const Box& box);

    // GODBInterpreter: the record index and the information rows.
    void RecordChanged(int32_t position) override;
    void AddPageRanges(const GString& label, const GRangeSet& ranges) override;
    void AddNumberFact(const GString& label, int32_t value) override;
    void AddFact(int32_t labelId, int32_t valueId) override;
    // Font rows: the first shape names no encoding; the second gives the
    // encoding's text id, then the embedding base and the two offsets.
    void AddFontLine(const GString& fontName, int32_t typeId, int32_t textBase, int32_t offset1, int32_t offset2,
                     int32_t kind, int32_t page, const Box& box) override;
    void AddFontLine(const GString& fontName, int32_t typeId, int32_t textBase, int32_t offset1, int32_t offset2,
                     int32_t offset3, int32_t kind, int32_t page, const Box& box) override;
    void EndColorLine() override;
    void AddColorArray(int32_t labelId, const double* values, int32_t count, int32_t precision) override;
    void AddColorReal(int32_t labelId, double value, int32_t precision) override;
    void AddColorText(int32_t labelId, const GString& text) override;
    void AddColorPlaced(int32_t labelId, int32_t valueId, int32_t column, int32_t page, const Box& box) override;
    void AddColorFact(int32_t labelId, int32_t valueId) override;
    // Bits 0 to 5 of `properties`, in the order of the row's cells: skewed,
    // flipped, custom transfer, custom halftone, custom black generation,
    // custom undercolour removal.
    void AddImageLine(int32_t typeId, int32_t textBase, int32_t offset1, int32_t offset2, int32_t width,
                      int32_t height, double xResolution, double yResolution, double scale, int32_t properties,
                      int32_t kind, int32_t page, const Box& box) override;
    void EndOPILine() override;
    void AddOPIFact(int32_t labelId, int32_t valueId) override;
    void AddOPILine(const XAReportOPIInfo& info, int32_t kind, int32_t page, const Box& box) override;
    void EndLayerLine() override;
    void AddLayerText(int32_t labelId, const GString& text) override;
    void AddLayerFact(int32_t labelId, int32_t valueId) override;

    // GODBInterpreter: the message rows of the errors section.
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t countingMode) override;
    void WriteMessage(int32_t severity, const GString& text, int32_t countingMode) override;
    void WriteObjectLine(int32_t severity, const GString& text, int32_t kind, int32_t page, const Box& box,
                         int32_t countingMode) override;
    void WriteCountedObjectLine(int32_t severity, const GString& text, int32_t count, int32_t kind, int32_t page,
                                const Box& box, int32_t countingMode) override;
    void WriteCountedMessage(int32_t severity, const GString& text, int32_t count, int32_t countingMode) override;
    void WriteCountedObjectLineNoPage(int32_t severity, const GString& text, int32_t count, int32_t kind,
                                      int32_t page, const Box& box, int32_t countingMode) override;
    void WritePairLine(int32_t severity, const GString& first, const GString& second,
                       int32_t countingMode) override;
    void WriteCountedPairLine(int32_t severity, const GString& first, const GString& second, int32_t count,
                              int32_t countingMode) override;

private:
    typedef std::vector<std::unique_ptr<ReportRow>> RowList;

    // A row of cells into a section, ended by a line end; clears the
    // section's empty mark. Nothing for a section without writer.
    void WriteRow(int32_t section, const GString& row);
    void WriteCells(int32_t section, std::initializer_list<GString> cells);
    void WriteLineEnd(int32_t section);
    void WriteSectionTitle(int32_t section, int32_t titleId);
    void WriteSectionHeaders();
    void WriteCellPair(int32_t section, const GString& label, const GString& value);
    void WriteOpiColorRow(const XAReportOPIInfo& info);

    // The message rows: a new row of the current type, its cells, the help
    // cells, then filed by severity.
    std::unique_ptr<ReportRow> NewRow() const;
    void FileRow(int32_t severity, std::unique_ptr<ReportRow> row);
    void MessageCells(GString& row, int32_t severity, const GString& text, int32_t count, bool counted) const;
    bool InterpretVisitorType(XAReportDatabase& database, XARecordCursor& cursor, int32_t type);
    void WriteUnknownActionRows(int32_t worstKind);
    void WriteErrorsSection();
    void WriteEmptySections();
    void DeleteListedFiles();
    void WriteFileInfoRows();

    GTable<GPathName> fSectionPaths;
    uint8_t fEmptyMarks[kSectionCount];
    std::unique_ptr<GText2BinStream> fWriters[kSectionCount];
    bool fLayersPresent;
    bool fKeepWorkflowSection;
    int32_t fSectionMask;
    int32_t fCurrentType;
    int32_t fCurrentRecordIndex;
    ReportCertifyStatus* fCertifyStatus;
    XAReportFileInfo fFileInfo;
    bool fKeepSectionFiles = false;
    RowList fErrors;
    RowList fWarnings;
    RowList fFixes;
};
