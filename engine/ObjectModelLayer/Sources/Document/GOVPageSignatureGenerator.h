#pragma once
// Fills a page signature while a page accepts it: one entry per object met,
// in painting order, with the clip of every painted element written before
// the element when it differs from the clip in force. A clip met again is
// written as a reference to the entry where it was written first, so a clip
// shared by many elements costs one entry per element at most.
//
// Clip objects that a group's walk passes over because the walk met them
// before (the strategy visits a shared clip once) leave no entry: a
// signature made later of the same page passes over the same ones.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

class GOElement;
class GOObject;
class GOPageSignature;

class GOVPageSignatureGenerator : public GOVDefault {
public:
    // Clears the signature; the walk descends into page, form and
    // marked-container contents, sub-paths and colour retouch layers.
    explicit GOVPageSignatureGenerator(GOPageSignature& signature);
    ~GOVPageSignatureGenerator() override;

    void BeginClippingGroup(GOClippingGroup* object) override;
    void EndClippingGroup(GOClippingGroup* object) override;
    void BeginTextClippingGroup(GOTextClippingGroup* object) override;
    void EndTextClippingGroup(GOTextClippingGroup* object) override;
    void BeginMarkedClipSequence(GOMarkedClipSequence* object) override;
    void EndMarkedClipSequence(GOMarkedClipSequence* object) override;
    void VisitClipPath(GOClipPath* object) override;
    void VisitClipText(GOClipText* object) override;
    void VisitXObject(GOXObject* object) override;
    void BeginForm(GOForm* object) override;
    void EndForm(GOForm* object) override;
    void BeginFormContent(GOFormContent* object) override;
    void EndFormContent(GOFormContent* object) override;
    void BeginPage(GOPage* object) override;
    void EndPage(GOPage* object) override;
    void BeginPageContent(GOPageContent* object) override;
    void EndPageContent(GOPageContent* object) override;
    void VisitPath(GOPath* object) override;
    void VisitPSXObject(GOPSXObject* object) override;
    void VisitSubPath(GOSubPath* object) override;
    void VisitText(GOText* object) override;
    void VisitImage(GOImage* object) override;
    void VisitInlineImage(GOInlineImage* object) override;
    void VisitMark(GOMark* object) override;
    void BeginMarkedContainer(GOMarkedContainer* object) override;
    void EndMarkedContainer(GOMarkedContainer* object) override;
    void BeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override;
    void VisitBeginCompatibility(GOBeginCompatibility* object) override;
    void VisitEndCompatibility(GOEndCompatibility* object) override;
    void VisitShading(GOShading* object) override;
    void VisitUnknownObject(GOUnknownObject* object) override;
    void VisitInlinePS(GOInlinePS* object) override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

private:
    void Add(int32_t code, int32_t value, GOObject* object);
    // Writes the element's clip unless it is the clip in force.
    void EmitClip(GOElement* element);
    // Writes a clipping object, or a reference when it was written before;
    // whether its own entry was written.
    bool EmitClipObject(int32_t code, int32_t value, GOObject* object);
    void EmitGroupBegin(int32_t code, int32_t value, GOObject* object);
    void EmitGroupEnd(int32_t code, GOObject* object);

    GOPageSignature& fSignature;
    const GOObject* fCurrentClip = nullptr;
    std::unordered_map<const GOObject*, int32_t> fWritten;
    std::vector<const GOObject*> fOpenGroups;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
    // The painted path whose clip was written at its first sub-path.
    const GOPath* fClipWrittenFor = nullptr;
};
