#pragma once
// Colour-information gatherer: walked over a document, a page, a content or
// a Type 3 font, it files every colour it meets into a colour-information
// report. The colour of an Indexed space counts by its base colour, that of
// an uncoloured pattern by its underlying colour and a shading pattern by the
// shading's space; a coloured pattern fill files nothing.
//
// With `recursive` 0 only what lies directly on the page counts: the content
// of a form placed on it, of a tiling pattern or of a Type 3 font met there
// lies deeper and is skipped. Transparency-group blending spaces count when
// asked for; annotation colours and appearances only when asked for. The
// content of an uncoloured pattern and of a "d1" Type 3 glyph files nothing:
// it paints in the colour of its use, filed where it is used.
#include <cstdint>
#include <memory>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOColorInfoReport;
class GOColorSpaceResource;
class GOColorSpec;
class GOContent;
class GOImageInterface;
class GOType3FontResource;
class GOType3GlyphContent;

class GOVGatherColorInfo : public GOVDefault {
public:
    static constexpr int32_t kIdentity = 3106;

    // Files into `report` (not owned; it outlives the gatherer).
    GOVGatherColorInfo(GOColorInfoReport* report, int32_t recursive, bool includeGroups, bool includeAnnotations);
    // Files into a report of its own that keeps spaces only, with nothing
    // below the content it is given (the device-colour questions below).
    GOVGatherColorInfo();
    // Shares the report and carries the settings and the current depth.
    GOVGatherColorInfo(const GOVGatherColorInfo& other);
    GOVGatherColorInfo& operator=(const GOVGatherColorInfo&) = delete;
    ~GOVGatherColorInfo() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // Walks a content as if met directly on a page, or the glyph procedures
    // of the font.
    void Gather(GOContent* content);
    void Gather(GOType3FontResource* font);

    void VisitPath(GOPath* path) override;
    void VisitText(GOText* text) override;
    void VisitImage(GOImage* image) override;
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitShading(GOShading* shading) override;
    void VisitAnnotation(GOAnnotation* annotation) override;
    void BeginPage(GOPage* page) override;
    void EndPage(GOPage* page) override;
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    void BeginTilingPatternContent(GOTilingPatternContent* content) override;
    void EndTilingPatternContent(GOTilingPatternContent* content) override;
    void BeginType3FontResource(GOType3FontResource* font) override;
    void EndType3FontResource(GOType3FontResource* font) override;
    void BeginType3GlyphContent(GOType3GlyphContent* content) override;
    void EndType3GlyphContent(GOType3GlyphContent* content) override;

    // Whether the contents of annotation appearances are gathered without
    // the annotations' own colours ("C", "IC"); only with annotations left
    // out. Off at first.
    void SetIncludeAppearances(bool on) { fIncludeAppearances = on; }

    GOColorInfoReport& GetReport() const { return *fReport; }
    int32_t GetDepth() const { return fDepth; }

    // The colour families of the gathered spaces: Separation and DeviceN
    // spaces count by their alternate; CIE-based are CalGray, CalRGB, Lab and
    // ICC-based spaces.
    static void ClassifySpaces(const GOColorInfoReport& report, bool& gray, bool& rgb, bool& cmyk, bool& cieBased);
    bool UsesDeviceGray() const;
    bool UsesDeviceRGB() const;
    bool UsesDeviceCMYK() const;
    bool UsesCIEBased() const;

private:
    void File(const GOColorSpec& color, int32_t level = 0);
    bool Skipped() const;
    bool InAnnotation() const;
    void Deeper(int32_t step);
    void FileImage(GOImageInterface& image);

    std::unique_ptr<GOColorInfoReport> fOwnReport;
    GOColorInfoReport* fReport;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    int32_t fRecursive;
    int32_t fDepth = 0;
    int32_t fColourless = 0;  // open contents that paint in the colour of their use
    bool fIncludeGroups;
    bool fIncludeAnnotations;
    bool fIncludeAppearances = false;
};
