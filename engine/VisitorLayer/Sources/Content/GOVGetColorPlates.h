#pragma once
// Gathers into the caller's list the plates that the paths, texts, images,
// inline images and shadings of some content ink, selected or not.
#include "GBuffer.h"
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GTable.h"

class GOVGetColorPlates : public GOVDefault {
public:
    explicit GOVGetColorPlates(GTable<GBuffer>& plates);

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void VisitPath(GOPath* object) override;
    void VisitText(GOText* object) override;
    void VisitImage(GOImage* object) override;
    void VisitInlineImage(GOInlineImage* object) override;
    void VisitShading(GOShading* object) override;

private:
    GTable<GBuffer>* fPlates;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};
