#pragma once
// The flow of the PDF report's text down its pages: one current height per
// page, paragraphs and table rows written below each other, and a new page
// whenever something does not fit above the bottom of the body area. Every
// page copies one template page, made once per report from the layout's
// page template (a blank A4 page without one) with the footer drawn on it,
// so that all pages share the template's content, resources and footer.
// The icons and the template fonts come from template files named by the
// layout, each file opened once.
#include <cstdint>
#include <functional>
#include <memory>

#include "GOColorSpec.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GTable.h"
#include "GrReportLayout.h"

class GOCloneStrategy;
class GOCloneStrategyShallow;
class GODocument;
class GOElement;
class GOFontResource;
class GtxTextBlock;
class ReportFontManager;

class GrReportPageLayout {
public:
    enum Style : int32_t { kBodyStyle = 0, kChapterTitleStyle, kSubTitleStyle, kTableHeaderStyle, kStyleCount };
    enum Font : int32_t { kBodyFont = 0, kSubTitleFont, kChapterTitleFont, kFooterFont, kTableHeaderFont, kFontCount };

    // What the footer says, in this order; an empty text is not written.
    struct FooterTexts {
        GString reportFor;
        // The profile of the run.
        GString profile;
        GString vudurudized;
        GString generatedBy;
    };

    // A box without a bottom limit reaches down to this.
    static constexpr double kNoBottom = -199999.0;
    static constexpr double kBlankWidth = 595.28;
    static constexpr double kBlankHeight = 841.89;

    // Neither the report nor the layout is owned; relative template paths
    // lie in the folder of `layoutPath`.
    GrReportPageLayout(GODocument& report, const GrReportLayout& layout, const GPathName& layoutPath);
    ~GrReportPageLayout();
    GrReportPageLayout(const GrReportPageLayout&) = delete;
    GrReportPageLayout& operator=(const GrReportPageLayout&) = delete;

    // The fonts of the report (not owned); needed before the first page.
    void SetFontManager(ReportFontManager* fonts) { fFontManager = fonts; }
    void SetFooterTexts(const FooterTexts& texts) { fFooter = texts; }
    // Called on every new page after its geometry is set: the chapter title
    // and the table header belong to the caller. The argument is skipHeader.
    void SetPageStartedHandler(std::function<void(bool)> handler) { fPageStarted = std::move(handler); }

    // A template path as the layout gives it, made absolute in the layout's
    // folder; empty stays empty.
    GPathName ResolveTemplatePath(const GPathName& path) const;

    // Once per report, on the first new page.
    void PrepareTemplatePage();
    bool HasTemplatePage() const { return fTemplatePage != nullptr; }
    // Page 0 of the report while it is written.
    const GSharedObject<GOPage>& GetTemplatePage() const { return fTemplatePage; }
    // Writes the current page and appends a new one copying the template.
    void StartNewPage(bool skipHeader);
    // Writes the current page's content as a new content stream and lets
    // the page go; nothing without a current page.
    void FinishPage();
    GOPage* GetCurrentPage() const { return fCurrentPage.Get(); }

    double GetLeftX() const { return fLeftX; }
    double GetCurrentY() const { return fCurrentY; }
    void SetCurrentY(double y) { fCurrentY = y; }
    // The layout's body area, its bottom at least a blank body line above
    // the top of the footer below it: a page's last entry never sits on the
    // footer.
    const GrReportLayout::Area& GetBody() const { return fBody; }
    // Null before the first page.
    GtxTextBlock* GetStyle(int32_t style) const { return fStyles[style].get(); }
    GOFontResource* GetFont(int32_t font) const { return fFonts[font]; }
    // The layout's text style of a style of this class.
    const GrReportLayout::TextStyle& GetTextStyle(int32_t style) const;

    // Each cell into column firstColumn + i; a row that does not fit moves
    // whole to a new page. The lowest y reached.
    double WriteTableRow(const GTable<GString>& cells, const GTable<double>& columns, int32_t firstColumn,
                         int32_t style, int32_t alignment);
    // The y reached; a text that does not fit goes to a new page and may run
    // below the body there.
    double WriteParagraph(const GString& text, int32_t style, double x0, double x1, double bottom);
    // Across the body; the current y moves below it by the line gap and
    // `extraGap`.
    void WriteFullWidthLine(const GString& text, int32_t style, double extraGap);
    // The width the text takes on one line in the style; 0 before the first
    // page.
    double TextWidth(const GString& text, int32_t style) const;
    // A two-cell body row; an empty value is written as `empty` when given.
    void WriteLabelValueRow(const GString& label, const GString& value, const GTable<double>& columns,
                            int32_t firstColumn, const GString* empty = nullptr);
    // The header row "Item", "Value" in the table-header style.
    void WriteItemValueHeader(const GTable<double>& columns, int32_t firstColumn);

    // Puts the element (taken over) on the current page with the lower-left
    // corner of its bounding box at `position`; the placed box.
    GRectBase<double> PlaceElement(const GPointBase<double>& position, GOElement* element);
    bool HasIcon(int32_t icon) const { return fIcons[icon] != nullptr; }
    // The icon's bounding box as loaded.
    GRectBase<double> IconBox(int32_t icon) const;
    // A copy of the icon placed at `position`; false, nothing placed, when
    // the icon is missing.
    bool PlaceIcon(int32_t icon, const GPointBase<double>& position, GRectBase<double>& placed);

    // Whether the free part of the body, in percent, is at least `needed`.
    bool HasSpaceForChapter(double needed) const;

private:
    void LoadIcons(GODocument*& iconDocument);
    GODocument* OpenPageTemplate(GODocument* iconDocument, const GPathName& iconPath, bool& fromIcons,
                                 GSharedObject<GOPage>& page);
    void LoadTemplateFonts(std::unique_ptr<GODocument>& iconDocument, const GPathName& iconPath,
                           const GPathName& pagePath);
    void MakeStyles();
    void WriteFooter();
    // Every entry but "Parent" of `from` into `to`, each value cloned.
    void CopyPageEntries(const GOPage& from, GOPage& to, bool deep);

    GODocument& fReport;
    const GrReportLayout& fLayout;
    GrReportLayout::Area fBody;
    GPathName fLayoutPath;
    ReportFontManager* fFontManager = nullptr;
    FooterTexts fFooter;
    std::function<void(bool)> fPageStarted;

    std::unique_ptr<GODocument> fTemplateDocument;
    bool fTemplateFromIcons = false;
    bool fTemplateIsBlank = false;
    GSharedObject<GOPage> fTemplatePage;
    GSharedObject<GOPage> fCurrentPage;
    std::unique_ptr<GOElement> fIcons[GrReportLayout::kIconCount];
    GOFontResource* fFonts[kFontCount] = {};
    std::unique_ptr<GtxTextBlock> fStyles[kStyleCount];
    std::unique_ptr<GOCloneStrategyShallow> fIconClone;
    double fLeftX = 0;
    double fCurrentY = 0;
};

// The first content object of the page (1-based) of the icon template that
// is a graphic element, cloned with the strategy; null
// for a page number outside the document.
GOElement* LoadTemplateIcon(GODocument& icons, int32_t pageNumber, GOCloneStrategy& strategy);
