#pragma once
// The look of the PDF report, read from a report layout file (a
// preferences text file: groups of keys with text values). Every key the
// file lacks is first given its default, so that saving the layout back
// completes the file; the values are then kept in typed form.
//
// A key K may be stored under four names, looked up in this order:
// "Win32" K L, "Win32" K, K L, K, where L is the current string language.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GOColorSpec.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GPrefFileModule;
class GPrefMemoryModule;
class GPrefModule;
class ReportItemLimiter;

class GrReportLayout : public GNonCopyable {
public:
    enum Alignment : int32_t { kLeft = 0, kCenter = 1, kRight = 2 };
    enum Chapter : int32_t {
        kPreflightChapter = 0,
        kDocumentChapter,
        kWorkflowChapter,
        kOutputIntentsChapter,
        kPageBoxesChapter,
        kFontChapter,
        kImageChapter,
        kOPIChapter,
        kColorChapter,
        kColorRetouchChapter,
        kChapterCount
    };
    enum Icon : int32_t {
        kFixBigIcon = 0,
        kSignOffBigIcon,
        kWarningBigIcon,
        kErrorBigIcon,
        kFailureBigIcon,
        kFixSmallIcon,
        kSignOffSmallIcon,
        kWarningSmallIcon,
        kErrorSmallIcon,
        kFailureSmallIcon,
        kWebHelpLinkIcon,
        kObjectLinkIcon,
        kIconCount
    };
    // The subtitles' colours by kind of item.
    enum CategoryColor : int32_t { kErrorColor = 0, kWarningColor, kFixColor, kSignOffColor, kFailureColor,
                                   kNeutralColor, kCategoryColorCount };
    // The page-boxes chapter's colours.
    enum BoxColor : int32_t { kMediaBoxColor = 0, kCropBoxColor, kTrimBoxColor, kBleedBoxColor, kArtBoxColor,
                              kLabelBackgroundColor, kBoxColorCount };

    struct TextStyle {
        GString fontName;
        double fontSize = 0;
        double fontLeading = 0;
        GOColorSpec fontColor;
    };
    struct Area {
        double left = 0;
        double bottom = 0;
        double right = 0;
        double top = 0;
    };
    struct ChapterLayout {
        bool include = false;
        bool includeWhenEmpty = false;
        // Start and end x of each column, left to right.
        GTable<double> columns;
        double spaceNeeded = 0;
    };

    // Both load the layout; an in-memory layout is writable, a file layout
    // when its file (or, without one, its folder) may be written.
    GrReportLayout(GPrefMemoryModule* module, bool owned);
    GrReportLayout(GPrefFileModule* module, bool owned);
    ~GrReportLayout();

    // A module whose version is missing or above 1 is replaced by an empty
    // one named "DefaultReportLayout"; then the defaults are completed, the
    // values read and the column tables padded.
    void LoadLayout();
    // Writes the default of every key that has no variant in the module.
    void WriteDefaultLayout();
    // Saves a writable layout (engine errors are ignored); otherwise the
    // module is marked unmodified so that nothing is written.
    void SaveLayout();
    // The preflight chapter's item limits, where the layout sets one.
    void ApplyItemLimits(ReportItemLimiter& limiter) const;

    // Version exactly 1 and type empty or "PDFReport"; `name` the layout's
    // name then, else emptied.
    static bool IsPDFReportLayout(const GPrefModule& module, GString& name);
    static bool IsLayoutWritable(const GPrefFileModule& module);

    // The name under which the group holds the key, by the variant order.
    static bool FindSettingKey(const GPrefModule& module, const GBuffer& group, const GBuffer& key, GBuffer& found);
    // False, with `out` emptied, when no variant is present.
    static bool GetSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key, GString& out);
    static bool GetBoolSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key);
    static int32_t GetIntSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                 int32_t defaultValue);
    // A text that is no finite number reads as 0.
    static double GetNumberSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                   double defaultValue = 0);
    static void GetNumberListSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                     GTable<double>& out);
    // The first two numbers of the list; missing ones are 0.
    static void GetPointSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key, double& x,
                                double& y);
    static int32_t GetAlignmentSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key);
    // 1, 3 or 4 percentages: gray, RGB or CMYK; anything else gray 0.
    static void GetColorSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                GOColorSpec& out);
    // A missing key keeps `path`.
    static void GetPathSetting(const GPrefModule& module, const GBuffer& group, const GBuffer& key, GPathName& path);

    // Each writes under the key only when no variant of it is present.
    static void SetDefaultSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key, const GString& value);
    static void SetDefaultBoolSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key, bool value);
    static void SetDefaultIntSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key, int32_t value);
    static void SetDefaultNumberSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key, double value);
    static void SetDefaultNumberListSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                            const GTable<double>& values);
    static void SetDefaultPointSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key, double x,
                                       double y);
    static void SetDefaultAlignmentSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                           int32_t alignment);
    // The colour's components as percentages.
    static void SetDefaultColorSetting(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                       const GOColorSpec& color);
    // Writes under "Win32" + key and/or key + the current language.
    static void SetDefaultSettingVariant(GPrefModule& module, const GBuffer& group, const GBuffer& key,
                                         const GString& value, bool addPlatform, bool addLanguage);

    GPrefModule& GetModule() const { return *fModule; }
    bool IsWritable() const { return fWritable; }

    const GString& GetLayoutName() const { return fLayoutName; }
    const GString& GetWebHelpURLTemplate() const { return fWebHelpURLTemplate; }
    bool IsWebHelpURLTemplateEmpty() const { return fWebHelpURLTemplateEmpty; }
    bool GetIncludeWebHelpLinks() const { return fIncludeWebHelpLinks; }

    const GPathName& GetPageTemplatePath() const { return fPageTemplatePath; }
    int32_t GetPageTemplatePage() const { return fPageTemplatePage; }
    const GPathName& GetIconTemplatesPath() const { return fIconTemplatesPath; }
    int32_t GetIconPage(int32_t icon) const;
    const GPathName& GetFontTemplatesPath() const { return fFontTemplatesPath; }
    int32_t GetFontTemplatesPage() const { return fFontTemplatesPage; }

    const TextStyle& GetBodyStyle() const { return fBody; }
    const Area& GetBodyArea() const { return fBodyArea; }
    const TextStyle& GetChapterTitleStyle() const { return fChapterTitles; }
    int32_t GetChapterTitleAlignment() const { return fChapterTitleAlignment; }
    double GetChapterTitleX() const { return fChapterTitleX; }
    double GetChapterTitleY() const { return fChapterTitleY; }
    bool GetNewPageForNewChapter() const { return fNewPageForNewChapter; }
    const TextStyle& GetSubTitleStyle() const { return fSubTitles; }
    bool GetHaveSubTitles() const { return fHaveSubTitles; }
    double GetExtraSpacingBefore() const { return fExtraSpacingBefore; }
    double GetExtraSpacingAfter() const { return fExtraSpacingAfter; }
    const GOColorSpec& GetCategoryColor(int32_t kind) const { return fCategoryColors[kind]; }
    const TextStyle& GetTableHeaderStyle() const { return fTableHeaders; }
    double GetHeaderAngle() const { return fHeaderAngle; }
    const TextStyle& GetFooterStyle() const { return fFooter; }
    const Area& GetFooterArea() const { return fFooterArea; }
    const Area& GetPersonalFooterArea() const { return fPersonalFooterArea; }
    // 0 name, 1 company, 2 extra.
    const GString& GetGeneratedFor(int32_t index) const { return fGeneratedFor[index]; }

    const ChapterLayout& GetChapter(int32_t chapter) const { return fChapters[chapter]; }
    bool GetUseSignOffCategory() const { return fUseSignOffCategory; }
    const GOColorSpec& GetBoxColor(int32_t kind) const { return fBoxColors[kind]; }
    bool GetIncludeColorSwatches() const { return fIncludeColorSwatches; }

private:
    void ReadValues();
    void PadColumns();
    void ReplaceModule(GPrefModule* module, bool owned);

    GPrefModule* fModule = nullptr;
    bool fOwnsModule = false;
    bool fWritable = false;

    GString fLayoutName;
    GString fWebHelpURLTemplate;
    bool fWebHelpURLTemplateEmpty = true;
    bool fIncludeWebHelpLinks = false;

    GPathName fPageTemplatePath;
    int32_t fPageTemplatePage = -1;
    GPathName fIconTemplatesPath;
    int32_t fIconPages[kIconCount];
    GPathName fFontTemplatesPath;
    int32_t fFontTemplatesPage = -1;

    TextStyle fBody;
    Area fBodyArea;
    TextStyle fChapterTitles;
    int32_t fChapterTitleAlignment = kLeft;
    double fChapterTitleX = 0;
    double fChapterTitleY = 0;
    bool fNewPageForNewChapter = false;
    TextStyle fSubTitles;
    bool fHaveSubTitles = false;
    double fExtraSpacingBefore = 0;
    double fExtraSpacingAfter = 0;
    GOColorSpec fCategoryColors[kCategoryColorCount];
    TextStyle fTableHeaders;
    double fHeaderAngle = 0;
    TextStyle fFooter;
    Area fFooterArea;
    Area fPersonalFooterArea;
    GString fGeneratedFor[3];

    ChapterLayout fChapters[kChapterCount];
    bool fUseSignOffCategory = false;
    GOColorSpec fBoxColors[kBoxColorCount];
    bool fIncludeColorSwatches = false;
};
