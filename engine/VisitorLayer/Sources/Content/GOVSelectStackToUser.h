#pragma once
// Copies each visited object's current selection into its user-selection
// mark (user flag 0x1), so that a later selection from the user marks
// selects the same objects again.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVSelectStackToUser : public GOVisitorBase {
public:
    // The user flag that marks the objects the user selected.
    static constexpr uint32_t kUserSelectedFlag = 0x1;

    GOVSelectStackToUser();
    GOVSelectStackToUser(const GOVSelectStackToUser& other);
    ~GOVSelectStackToUser() override;

    GOVisitorBase* Clone() const override { return new GOVSelectStackToUser(*this); }
    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 0; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void VisitObject(GOObject* object) override;

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
