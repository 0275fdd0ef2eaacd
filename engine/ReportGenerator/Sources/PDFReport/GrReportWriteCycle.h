#pragma once
// One walk of the PDF report's sorted items that turns them into chapters
// with titles and bookmarks, the sections of the preflight chapter with
// their headings, and the result lines with their icons and links. The
// items come grouped by category in chapter order, so chapter numbers only
// grow; a chapter is opened once.
#include <cstdint>
#include <memory>

#include "GADoc.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"

class GODocument;
class GOColorSpaceResource;
class GrReportGenerator;
class GrReportGeneratorColor;
class GrReportItem;
class GrReportLayout;
class GrReportLinks;
class GrReportGeneralChapters;
class GrReportObjectInfoChapters;
class GrReportPageBoxesChapter;
class GrReportPageLayout;
class ReportFontManager;

class GrReportWriteCycle {
public:
    static constexpr int32_t kNoChapter = 11;
    static constexpr int32_t kNoSection = 7;
    static constexpr int32_t kChapterCount = 10;

    // What the cycle needs of the report beyond the generator's items.
    struct Setting {
        GPathName layoutPath;
        // The path the object links open; empty: no object links.
        GPathName linkPath;
        GString reportFor;
        GString generatedBy;
        GString productName;
        // The application that makes the report.
        GString applicationText;
        // The checked document when it is open; its preflight data gives the
        // workflow status.
        GADoc source;
    };

    GrReportWriteCycle(GrReportGenerator& generator, GrReportGeneratorColor& colour, GODocument& report,
                       const GrReportLayout& layout, const Setting& setting);
    ~GrReportWriteCycle();
    GrReportWriteCycle(const GrReportWriteCycle&) = delete;
    GrReportWriteCycle& operator=(const GrReportWriteCycle&) = delete;

    // Writes the report over the generator's sorted items.
    void Run();
    // Whether Run made the template page (page 0 of the report).
    bool HasTemplatePage() const;
    GSharedObject<GOPage> GetTemplatePage() const;
    // The extended engine flavour found among the items; empty without one.
    const GString& GetExtendedEngineFlavor() const { return fExtendedFlavor; }

    // The colour chapter's writing operations (the colour information writer
    // calls them through the generator).
    void ColorBeginItem(const GrReportItem& item, int32_t occurrence);
    void ColorEndItem();
    void ColorWriteLine(const GString& text);
    void ColorWriteRow(const GString& label, const GString& value);
    void ColorWriteSwatchRow(const GString& label, const GString& value, GOColorSpaceResource* space);

    // The layout's chapter of a report chapter number.
    static int32_t LayoutChapter(int32_t chapter);

private:
    void Prepare();
    void ReadEngineInfo();
    void HandleItem(GrReportItem& item);
    void EnterChapter(int32_t chapter);
    void FinishPendingChapters();
    void StartChapter(int32_t chapter, bool skipHeader);
    void WriteChapterTitle();
    void PageStarted(bool skipHeader);
    void EnterSection(int32_t section);
    void WriteSectionHeading(int32_t section);
    GString SectionHeading(int32_t section) const;
    void WriteSubTitleLine(const GString& text);
    void WriteEmptyVudurudizChapter(int32_t chapter);
    void WriteEmptyInfoChapter(GrReportItem& item, int32_t chapter);
    void WriteTableHeader();
    void WriteResultItem(GrReportItem& item, int32_t category);
    void WriteObjectInfoItem(GrReportItem& item, int32_t chapter);
    void WriteFileInformationChapter();
    bool Includes(int32_t chapter) const;

    GrReportGenerator& fGenerator;
    GrReportGeneratorColor& fColour;
    GODocument& fReport;
    const GrReportLayout& fLayout;
    Setting fSetting;
    std::unique_ptr<ReportFontManager> fFonts;
    std::unique_ptr<GrReportPageLayout> fPages;
    std::unique_ptr<GrReportLinks> fLinks;
    std::unique_ptr<GrReportPageBoxesChapter> fPageBoxes;
    std::unique_ptr<GrReportObjectInfoChapters> fObjectInfo;
    std::unique_ptr<GrReportGeneralChapters> fGeneral;
    int32_t fChapter = kNoChapter;
    int32_t fSection = kNoSection;
    bool fStarted[kChapterCount] = {};
    GString fHost;
    GString fFlavor;
    GString fExtendedFlavor;
    GString fTimeText;
};
