#pragma once
// Whether anything on one page uses transparency: an image, an annotation
// or a content element that the transparency selection (made with none of
// its properties checked) selects. The user lets the page accept the
// visitor and reads the answer; once it is yes, nothing more is tested.
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOVHasPageTransparency : public GOVDefault {
public:
    GOVHasPageTransparency();
    ~GOVHasPageTransparency() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    bool HasFound() const { return fFound; }

    void VisitImage(GOImage* object) override;
    void VisitInlineImage(GOInlineImage* object) override;
    void VisitAnnotation(GOAnnotation* object) override;
    void VisitElement(GOElement* object) override;

private:
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    bool fFound = false;
};
