#pragma once
// The base of every fix. A visit of the document calls its change hook; a
// hook answers bit 1 when it changed the object and the change is reported,
// bit 2 when it changed it without a report, 0 when it changed nothing. A
// reported change of the document is logged with LogDocument.
//
// So far the family visits the document (its begin and its end) and the
// begin of a page: the fixes built on it are the document fixes. The hooks
// of the other kinds come with the fixes that need them.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVChange : public GOVisitorBase {
public:
    GOVChange() = default;
    GOVChange(const GOVChange& other) : GOVisitorBase(other), fLogElementBoxes(other.fLogElementBoxes) {}

    int32_t GetFamily() const override { return kFamilyChange; }
    uint32_t GetRequiredPermissions() const override { return 4; }
    bool ChangesDocument() const override { return true; }
    int32_t GetCategory() const override { return 2; }
    bool LogsSelectedObjectsOnly() const override { return true; }

    void VisitDocument(GODocument* object) override;
    void EndDocument(GODocument* object) override;
    void BeginPage(GOPage* object) override;

    virtual int32_t ChangeObject(GOObject* object);
    virtual int32_t ChangeDocument(GODocument* object);
    virtual int32_t ChangeEndDocument(GODocument* object);
    virtual int32_t ChangeBeginPage(GOPage* object);

    bool GetLogElementBoxes() const { return fLogElementBoxes; }

private:
    // Reports a change of the document when the hook's result asks for it.
    void ReportDocumentChange(GODocument* object, int32_t result);

    bool fLogElementBoxes = true;
};

// The base of the concrete fixes: the visitor's processing strategy and
// exception handler.
class GOVDefaultChange : public GOVChange {
public:
    GOVDefaultChange() : fHandler(this) {}
    GOVDefaultChange(const GOVDefaultChange& other) : GOVChange(other), fStrategy(other.fStrategy), fHandler(this) {}

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void SetExceptionHandlerEnabled(bool enabled) { fHandler.SetEnabled(enabled); }

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
