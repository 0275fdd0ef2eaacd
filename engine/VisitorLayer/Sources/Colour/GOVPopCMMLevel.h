#pragma once
// Closes the top colour-management level at the start of every page, so that
// the steps after it see the settings from before its push: the engine of
// the nearest remaining level that names one is selected again. With no
// level left it changes nothing.
// It carries no identity and is never stored: code builds it around the
// steps that need settings of their own.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVPopCMMLevel : public GOVisitorBase {
public:
    // The walk visits every page and opens no content.
    GOVPopCMMLevel();
    GOVPopCMMLevel(const GOVPopCMMLevel& other);
    ~GOVPopCMMLevel() override;

    GOVisitorBase* Clone() const override { return new GOVPopCMMLevel(*this); }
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
