#pragma once
// The information chapters of the PDF report that list objects of the
// checked document, one row block per occurrence: fonts, images, OPI
// references and colour-retouch layers, with their table headers. Values a
// occurrence lacks read as empty text, false or 0.
#include <cstdint>

#include "GString.h"
#include "GTable.h"

class GrReportItem;
class GrReportLayout;
class GrReportLinks;
class GrReportPageLayout;

class GrReportObjectInfoChapters {
public:
    static constexpr int32_t kFontChapter = 4;
    static constexpr int32_t kImageChapter = 5;
    static constexpr int32_t kOPIChapter = 6;
    static constexpr int32_t kLayerChapter = 8;

    GrReportObjectInfoChapters(const GrReportLayout& layout, GrReportPageLayout& pages, GrReportLinks& links);

    // The chapter's table header at the current y; nothing for a chapter
    // without one.
    void WriteTableHeader(int32_t chapter);
    void WriteFontItem(const GrReportItem& item);
    void WriteImageItem(const GrReportItem& item);
    void WriteOPIItem(const GrReportItem& item);
    void WriteLayerItem(const GrReportItem& item);

    // The key whose presence tells an occurrence of the chapter from the
    // placeholder of an empty chapter.
    static const char* MainKey(int32_t chapter);

    // The cells of one occurrence's row, from the chapter's first value column.
    static GTable<GString> FontCells(const GrReportItem& item, int32_t entry);
    static GTable<GString> ImageCells(const GrReportItem& item, int32_t entry);
    // Label and value pairs of an occurrence, in order.
    static void OPIRows(const GrReportItem& item, int32_t entry, GTable<GString>& rows);
    static void LayerRows(const GrReportItem& item, int32_t entry, GTable<GString>& rows);

private:
    void WriteImageHeader();
    // A body row; the object link of the occurrence, when wanted, at the
    // row's top.
    void WriteRow(const GTable<GString>& cells, const GTable<double>& columns, int32_t firstColumn,
                  const GrReportItem* linked, int32_t entry);
    void WritePairs(const GTable<GString>& rows, const GTable<double>& columns, int32_t firstColumn,
                    const GrReportItem* linked, int32_t entry);
    void BlankLine();

    const GrReportLayout& fLayout;
    GrReportPageLayout& fPages;
    GrReportLinks& fLinks;
};
