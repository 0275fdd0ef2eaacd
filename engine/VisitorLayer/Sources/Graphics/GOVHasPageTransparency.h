#pragma once
// Walked over a page, finds whether some annotation, image or other
// graphic element of it is transparent, as a default transparency
// selection judges it; the answer stays set once one is found.
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GOVSelectTransparency.h"

class GOAnnotation;
class GOElement;
class GOImage;
class GOInlineImage;

class GOVHasPageTransparency : public GOVDefault {
public:
    GOVHasPageTransparency();

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void VisitAnnotation(GOAnnotation* annotation) override;
    void VisitImage(GOImage* image) override;
    void VisitInlineImage(GOInlineImage* image) override;
    void VisitElement(GOElement* element) override;

    bool HasTransparency() const { return fFound; }

private:
    GOVSelectTransparency fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    bool fFound = false;
};
