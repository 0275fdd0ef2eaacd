#pragma once
// Colour-information gatherer: walked over a content (a page's, a form's, a
// tiling pattern's, the glyphs of a Type 3 font) it lists the kinds of the
// colour spaces the content paints with, which tells whether DeviceGray,
// DeviceRGB, DeviceCMYK and CIE-based spaces occur. The base of an Indexed
// or pattern space and the alternate of a Separation or DeviceN space count
// as used. Nested forms are not entered: they have resources of their own.
#include <cstdint>
#include <set>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOColorSpaceResource;
class GOContent;
class GOImageInterface;
class GOType3FontResource;

class GOVGatherColorInfo : public GOVDefault {
public:
    GOVGatherColorInfo();

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // Walks the content, or the glyph procedures of the font.
    void Gather(GOContent* content);
    void Gather(GOType3FontResource* font);

    void VisitColorSpaceResource(GOColorSpaceResource* space) override;
    void VisitPath(GOPath* path) override;
    void VisitText(GOText* text) override;
    void VisitImage(GOImage* image) override;
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitShading(GOShading* shading) override;

    // The kinds (GOColorSpaceResource::ColorSpaceType) met.
    const std::set<int32_t>& GetSpaceTypes() const { return fTypes; }
    bool UsesDeviceGray() const;
    bool UsesDeviceRGB() const;
    bool UsesDeviceCMYK() const;
    // CalGray, CalRGB, Lab or ICC-based.
    bool UsesCIEBased() const;

private:
    void Note(GOColorSpaceResource* space);
    void NoteImage(GOImageInterface& image);

    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    std::set<int32_t> fTypes;
    int32_t fDepth = 0;
};
