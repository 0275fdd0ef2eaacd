#pragma once
// Visitors that confine colour-management settings to the steps between
// them: at the start of every page the push opens a fresh level on both
// stacks of the colour-management context, and the pop closes it again, so
// that the steps after the pop see the settings from before the push. They
// carry no identity and are never stored; code builds them around the steps
// that need settings of their own.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVCMMLevelVisitor : public GOVisitorBase {
public:
    GOVCMMLevelVisitor(const GOVCMMLevelVisitor& other);
    ~GOVCMMLevelVisitor() override;

    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return false; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

protected:
    // The walk visits every page and opens no content.
    GOVCMMLevelVisitor();

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};

class GOVPushCMMLevel : public GOVCMMLevelVisitor {
public:
    GOVPushCMMLevel() = default;
    GOVisitorBase* Clone() const override { return new GOVPushCMMLevel(*this); }
    void BeginPage(GOPage* page) override;
};

class GOVPopCMMLevel : public GOVCMMLevelVisitor {
public:
    GOVPopCMMLevel() = default;
    GOVisitorBase* Clone() const override { return new GOVPopCMMLevel(*this); }
    // With no level left it changes nothing.
    void BeginPage(GOPage* page) override;
};
