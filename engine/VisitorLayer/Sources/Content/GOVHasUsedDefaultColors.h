#pragma once
// Whether anything in a piece of content paints with a colour space that
// the resources in force declare as their DefaultGray, DefaultRGB or
// DefaultCMYK. Inside a form its own resources decide, elsewhere the
// page's. The answer is read after the walk; once it is yes, nothing more
// is examined.
#include <cstdint>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOColorSpaceResource;
class GOImageInterface;

class GOVHasUsedDefaultColors : public GOVDefault {
public:
    GOVHasUsedDefaultColors();
    ~GOVHasUsedDefaultColors() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    bool HasFound() const { return fFound; }

    void VisitColorSpaceResource(GOColorSpaceResource* space) override;
    void VisitPath(GOPath* path) override;
    void VisitText(GOText* text) override;
    void VisitShading(GOShading* shading) override;
    void VisitImage(GOImage* image) override;
    void VisitInlineImage(GOInlineImage* image) override;

private:
    // Sends the space to this visitor once per walk.
    void Examine(GOColorSpaceResource* space);
    void ExamineImage(GOImageInterface& image);

    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    bool fFound = false;
    int32_t fAlternateDepth = 0;
};
