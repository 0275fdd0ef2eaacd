#pragma once
// What the two colour-space replacing visitors share: a walk whose strategy
// records, for each colour space met, the space that replaces it (each
// space is visited once; the replacement made for it serves every later
// use), and the visits of everything that paints in colour spaces, each of
// which takes the replacements of its spaces. Stencil masks take a copy of
// the colour that paints them; forms the colours their content starts with.
//
// The page's transparency group is replaced when the walk begins at the
// page, not when it begins at the page's content: the parser walks each
// content it has just read (or is still streaming) with the defaults, and
// writing the page dictionary then would pull the content out from under
// the parse.
#include "GADoc.h"
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GSharedObject.h"

class GOColorSpaceResource;
class GOImageInterface;
class GOTransparencyGroup;

class GOReplaceColorSpaces : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Records the space's replacement when its search finds one.
    void VisitColorSpaceResource(GOColorSpaceResource* space) override;

    void VisitShading(GOShading* shading) override;
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitImage(GOImage* image) override;
    // The fill colour's space, then the stroke colour's.
    void VisitText(GOText* text) override;
    void VisitPath(GOPath* path) override;
    // The page's group space.
    void BeginPage(GOPage* page) override;
    // The colours the form's content starts with, then its group's space.
    void BeginForm(GOForm* form) override;

protected:
    // The copies made for replaced spaces live in `target`. The walk
    // reaches into pattern cells and marked-content groups.
    explicit GOReplaceColorSpaces(const GADoc& target);

    // Records with the strategy what replaces `space`, or what replaces the
    // space under it; whether something was recorded.
    virtual bool RecordReplacement(GOColorSpaceResource* space) = 0;

    GOProcessingStrategyDefault fStrategy;
    GADoc fTarget;

private:
    // Hands `space` to the walk: the space that replaces it, or null.
    GSharedObject<GOColorSpaceResource> ReplacementOf(GOColorSpaceResource* space);
    void ReplaceImageSpace(GOImageInterface& image);
    void ReplaceGroupSpace(GOTransparencyGroup& group);

    GODefaultExHandler fHandler;
};
