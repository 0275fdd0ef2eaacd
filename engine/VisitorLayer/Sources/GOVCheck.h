#pragma once
// The base of every check. A check reports the objects that its selection
// program (and the chain before it) selected: each visit of a selected
// object calls the logging operation of its kind, which decides and
// records. Nothing is recorded at warning level 1 or without a current
// report database.
//
// So far the family visits the document only (its begin and its end): the
// checks built on it are the document checks. The visits of the other kinds
// and the expansion of a selection program into the chain come with the
// checks that need them.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVCheck : public GOVisitorBase {
public:
    GOVCheck() = default;
    // The copy has a clone of the source's selection.
    GOVCheck(const GOVCheck& other);
    ~GOVCheck() override;

    int32_t GetFamily() const override { return kFamilyCheck; }
    uint32_t GetRequiredPermissions() const override { return 0; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 3; }

    void VisitDocument(GODocument* object) override;
    void EndDocument(GODocument* object) override;
    // A selected document is a hit; a check linked to the checks of its
    // category marks the category failed.
    void LogDocument(GODocument* object) override;

    GOVisitorBase* GetSelection() const { return fSelection; }

protected:
    GOVisitorBase* fSelection = nullptr;
};

class GOVDefaultCheck : public GOVCheck {
public:
    GOVDefaultCheck() : fHandler(this) {}
    GOVDefaultCheck(const GOVDefaultCheck& other) : GOVCheck(other), fStrategy(other.fStrategy), fHandler(this) {}

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Takes the selection program (null for none) in place of the one held.
    void SetSelection(GOVisitorBase* selection);

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
