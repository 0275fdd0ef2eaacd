#pragma once
// The base of every check. A check reports the objects that the chain's
// selection (and its own selection program, run just before it) selected:
// each visit of a selected object calls the logging operation of its kind,
// which decides and records. Every visit is selection-tested, resources
// included; end visits report nothing except the end of the document,
// which goes to LogDocumentEnd. Nothing is recorded at warning level 1 or
// without a current report database.
//
// A check with a selection program expands in the chain into: a copy of
// the top of every selection stack, the program, AND, the check, and the
// removal of the top, so that the check sees what both the chain and its
// program selected and leaves the selection as it found it.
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
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    // A selected document is a hit; a check linked to the checks of its
    // category marks the category failed.
    void LogDocument(GODocument* object) override;

    GOVisitorBase* GetSelection() const { return fSelection; }

protected:
    // Selected, logging on and a current database.
    bool ShouldReport(GOObject* object) const;

    GOVisitorBase* fSelection = nullptr;
};

class GOVDefaultCheck : public GOVCheck {
public:
    // The strategy also wants the contents of marked containers.
    GOVDefaultCheck();
    // Copies the check part and the strategy; the handler is a new one.
    GOVDefaultCheck(const GOVDefaultCheck& other);
    ~GOVDefaultCheck() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Takes the selection program (null for none) in place of the one held;
    // failures inside it are recorded in the name of the check.
    void SetSelection(GOVisitorBase* selection);

protected:
    GOProcessingStrategyDefault& GetStrategy() { return fStrategy; }

private:
    void AdoptSelectionFailures();

    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
