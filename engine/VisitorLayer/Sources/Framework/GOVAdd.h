#pragma once
// The base of the actions that add content to containers of the document
// (the document, pages, page and form contents, marked content, patterns,
// Type 3 glyphs and fonts). Only the visits of selected containers do
// anything: each offers the container to the add hook of its visit, with a
// table into which the hook puts every object it added (the container owns
// them). A hook that answers 1 has added something: for content containers
// every added graphic element goes to the box and change loggers as a box
// that appeared from nothing, and the container is reported; for the
// others the container is reported and one change is logged.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GTable.h"

// The objects an add hook added, not owned.
typedef GTable<GOObject*> GOVAddedObjects;

class GOVAdd : public GOVisitorBase {
public:
    GOVAdd() = default;
    GOVAdd(const GOVAdd& other) = default;
    ~GOVAdd() override;

    int32_t GetFamily() const override { return kFamilyAdd; }
    uint32_t GetRequiredPermissions() const override { return 4; }
    bool ChangesDocument() const override { return true; }
    int32_t GetCategory() const override { return 2; }

    void BeginTilingPatternContent(GOTilingPatternContent* object) override;
    void BeginType3FontResource(GOType3FontResource* object) override;
    void BeginType3GlyphContent(GOType3GlyphContent* object) override;
    void BeginMarkedContainerContent(GOMarkedContainerContent* object) override;
    void BeginPageContent(GOPageContent* object) override;
    void BeginPage(GOPage* object) override;
    void VisitDocument(GODocument* object) override;
    void BeginFormContent(GOFormContent* object) override;
    void BeginContent(GOContent* object) override;
    void EndTilingPatternContent(GOTilingPatternContent* object) override;
    void EndType3FontResource(GOType3FontResource* object) override;
    void EndType3GlyphContent(GOType3GlyphContent* object) override;
    void EndMarkedContainerContent(GOMarkedContainerContent* object) override;
    void EndPageContent(GOPageContent* object) override;
    void EndPage(GOPage* object) override;
    void EndDocument(GODocument* object) override;
    void EndFormContent(GOFormContent* object) override;
    void EndContent(GOContent* object) override;

    // The add hooks: 1 when something was added.
    virtual int32_t AddBeginMarkedContainerContent(GOMarkedContainerContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginTilingPatternContent(GOTilingPatternContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginType3FontResource(GOType3FontResource* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginType3GlyphContent(GOType3GlyphContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginPageContent(GOPageContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginPage(GOPage* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddDocument(GODocument* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginFormContent(GOFormContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddBeginContent(GOContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndMarkedContainerContent(GOMarkedContainerContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndTilingPatternContent(GOTilingPatternContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndType3FontResource(GOType3FontResource* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndType3GlyphContent(GOType3GlyphContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndPageContent(GOPageContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndPage(GOPage* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndDocument(GODocument* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndFormContent(GOFormContent* container, GOVAddedObjects& added) = 0;
    virtual int32_t AddEndContent(GOContent* container, GOVAddedObjects& added) = 0;

private:
    template <class Hook, class Log>
    void AddTo(GOObject* container, bool contentContainer, Hook hook, Log log);
};

class GOVDefaultAdd : public GOVAdd {
public:
    // The strategy also wants pages.
    GOVDefaultAdd();
    // Copies the add part and the strategy; the handler is a new one.
    GOVDefaultAdd(const GOVDefaultAdd& other);
    ~GOVDefaultAdd() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    int32_t AddBeginMarkedContainerContent(GOMarkedContainerContent* container, GOVAddedObjects& added) override;
    int32_t AddBeginTilingPatternContent(GOTilingPatternContent* container, GOVAddedObjects& added) override;
    int32_t AddBeginType3FontResource(GOType3FontResource* container, GOVAddedObjects& added) override;
    int32_t AddBeginType3GlyphContent(GOType3GlyphContent* container, GOVAddedObjects& added) override;
    int32_t AddBeginPageContent(GOPageContent* container, GOVAddedObjects& added) override;
    int32_t AddBeginPage(GOPage* container, GOVAddedObjects& added) override;
    int32_t AddDocument(GODocument* container, GOVAddedObjects& added) override;
    int32_t AddBeginFormContent(GOFormContent* container, GOVAddedObjects& added) override;
    int32_t AddBeginContent(GOContent* container, GOVAddedObjects& added) override;
    int32_t AddEndMarkedContainerContent(GOMarkedContainerContent* container, GOVAddedObjects& added) override;
    int32_t AddEndTilingPatternContent(GOTilingPatternContent* container, GOVAddedObjects& added) override;
    int32_t AddEndType3FontResource(GOType3FontResource* container, GOVAddedObjects& added) override;
    int32_t AddEndType3GlyphContent(GOType3GlyphContent* container, GOVAddedObjects& added) override;
    int32_t AddEndPageContent(GOPageContent* container, GOVAddedObjects& added) override;
    int32_t AddEndPage(GOPage* container, GOVAddedObjects& added) override;
    int32_t AddEndDocument(GODocument* container, GOVAddedObjects& added) override;
    int32_t AddEndFormContent(GOFormContent* container, GOVAddedObjects& added) override;
    int32_t AddEndContent(GOContent* container, GOVAddedObjects& added) override;

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
