#pragma once
// Opens a fresh colour-management level at the start of every page, on both
// stacks of the process-wide colour-management context, so that the steps
// after it set their colour engine and conversion settings in a level of
// their own; its pop closes the level again.
// It carries no identity and is never stored: code builds it around the
// steps that need settings of their own.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVPushCMMLevel : public GOVisitorBase {
public:
    // The walk visits every page and opens no content.
    GOVPushCMMLevel();
    GOVPushCMMLevel(const GOVPushCMMLevel& other);
    ~GOVPushCMMLevel() override;

    GOVisitorBase* Clone() const override { return new GOVPushCMMLevel(*this); }
    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return false; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void BeginPage(GOPage* page) override;

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
