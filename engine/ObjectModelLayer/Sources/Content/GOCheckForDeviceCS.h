#pragma once
// Tells the content generator, for a content whose resources hold default
// spaces, whether the content still paints in a plain device space of each
// family (that default is then dropped, so those objects keep their device
// meaning), and under which type a space is written: a space equal to a
// default that stays may be written as the device family's name.
//
// Paths, text, images and shadings show their colour spaces only while a
// family is still open; forms and page contents always show theirs (a page
// content its page's transparency group space).
//
// The content of a placed form is not the content's own: its device spaces
// are those its stream paints in, which readers map through the defaults of
// the content placing it (the form's own defaults took their place when it
// was read). They close no family but make its default needed, so that it
// stays while such content remains.
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOImageInterface;

class GOCheckForDeviceCS : public GOVDefault {
public:
    // Each default may be none; one that is the device space of its own
    // family counts as supplied but is not kept.
    GOCheckForDeviceCS(GOColorSpaceResource* cmyk, GOColorSpaceResource* rgb, GOColorSpaceResource* gray);

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Device spaces close their family; Separation and DeviceN spaces let
    // their alternate be checked.
    void VisitColorSpaceResource(GOColorSpaceResource* space) override;
    // The fill colour's space, then (while a family is open) the stroke's.
    void VisitPath(GOPath* path) override;
    void VisitText(GOText* text) override;
    // The image's space; a stencil mask's is its painting colour's.
    void VisitImage(GOImage* image) override;
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitShading(GOShading* shading) override;
    // The colours the form's content starts with, then its group's space.
    void BeginForm(GOForm* form) override;
    void EndForm(GOForm* form) override;
    void BeginPageContent(GOPageContent* content) override;

    bool IsDeviceCMYKUsed() const { return fCMYKSupplied && !fCMYKOpen; }
    bool IsDeviceRGBUsed() const { return fRGBSupplied && !fRGBOpen; }
    bool IsDeviceGrayUsed() const { return fGraySupplied && !fGrayOpen; }
    // Whether a placed form paints in the family's device space, through
    // the default of the content that places it.
    bool IsDefaultCMYKNeeded() const { return fCMYKSupplied && fCMYKNeeded; }
    bool IsDefaultRGBNeeded() const { return fRGBSupplied && fRGBNeeded; }
    bool IsDefaultGrayNeeded() const { return fGraySupplied && fGrayNeeded; }
    // The type under which the space is written: a device family's type for
    // a space equal to that family's default while no device space of the
    // family was met, otherwise its own type (0 for none).
    int32_t GetEffectiveType(GOColorSpaceResource* space);

private:
    bool AnyOpen() const { return fCMYKOpen || fRGBOpen || fGrayOpen; }
    // Whether the spaces of painting objects are still of interest.
    bool Looking() const { return fFormDepth > 0 || AnyOpen(); }
    // Lets the space (none allowed) accept this checker.
    void Check(GOColorSpaceResource* space);
    void CheckImage(GOImageInterface& image);

    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    bool fCMYKSupplied;
    bool fRGBSupplied;
    bool fGraySupplied;
    bool fCMYKOpen;
    bool fRGBOpen;
    bool fGrayOpen;
    GSharedObject<GOColorSpaceResource> fCMYK;
    GSharedObject<GOColorSpaceResource> fRGB;
    GSharedObject<GOColorSpaceResource> fGray;
    int32_t fAlternateDepth = 0;
    int32_t fFormDepth = 0;  // forms entered
    bool fCMYKNeeded = false;
    bool fRGBNeeded = false;
    bool fGrayNeeded = false;
};

// Sets to none each default that is itself the device space of its family.
void GODropDeviceTypedDefaults(GSharedObject<GOColorSpaceResource>& cmyk, GSharedObject<GOColorSpaceResource>& rgb,
                               GSharedObject<GOColorSpaceResource>& gray);
