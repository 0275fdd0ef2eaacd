#pragma once
// The removal step: deletes the selected content objects of each page (a
// selected container with everything inside it) and the selected
// annotations, once the page's walk is over. The argument says what is
// removed; 0, the only one built, removes the objects themselves.
#include <cstdint>
#include <vector>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOAnnotation;
class GOContentObject;

class GOVDefaultRemove : public GOVisitorBase {
public:
    explicit GOVDefaultRemove(int32_t what = 0);
    GOVDefaultRemove(const GOVDefaultRemove& other);

    GOVisitorBase* Clone() const override { return new GOVDefaultRemove(*this); }
    int32_t GetFamily() const override { return kFamilyRemove; }
    bool ChangesDocument() const override { return true; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void BeginPage(GOPage* object) override;
    void VisitContentObject(GOContentObject* object) override;
    void VisitAnnotation(GOAnnotation* object) override;
    void EndPage(GOPage* object) override;

    int32_t GetRemovedCount() const { return fRemoved; }

private:
    int32_t fWhat;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
    std::vector<GOContentObject*> fObjects;
    std::vector<GOAnnotation*> fAnnotations;
    int32_t fRemoved = 0;
};
