#pragma once
// Sets or clears the last-added mark (user flag 0x2) on every object it
// visits, in every kind of content and clip. Fixes that add or rebuild
// objects put a clearing run of it before themselves, so that a later
// selection of the last added objects finds only what they made.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVSetLastAdded : public GOVisitorBase {
public:
    static constexpr int32_t kIdentity = 4342;
    // The user flag that marks the objects added last.
    static constexpr uint32_t kLastAddedFlag = 0x2;

    explicit GOVSetLastAdded(bool set);
    GOVSetLastAdded(const GOVSetLastAdded& other);
    ~GOVSetLastAdded() override;

    GOVisitorBase* Clone() const override { return new GOVSetLastAdded(*this); }
    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 0; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void VisitObject(GOObject* object) override;

    bool GetSet() const { return fSet; }

private:
    bool fSet;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
