#pragma once
// Opens a report context: while a run passes it, every record configuration
// the current report database makes takes the context message, so that the
// hits of the actions that follow are shown inside it ("PDF/X-4 :
// %Context%"). GOVResetReportContext ends it. Neither walks any content.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"

class GOVRegistrationBlock;

// What both context actions are: control steps that want no object kinds.
class GOVReportContextStep : public GOVisitorBase {
public:
    GOVReportContextStep();
    GOVReportContextStep(const GOVReportContextStep& other);
    ~GOVReportContextStep() override;

    int32_t GetFamily() const override { return kFamilyControl; }
    bool ChangesDocument() const override { return false; }
    int32_t GetCategory() const override { return 0; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};

class GOVSetReportContext : public GOVReportContextStep {
public:
    static constexpr int32_t kIdentity = 4326;
    // "%Context%": the message of the registered prototype.
    static constexpr int32_t kPlainContext = 4309880;

    explicit GOVSetReportContext(int32_t contextMessage);

    GOVisitorBase* Clone() const override { return new GOVSetReportContext(*this); }
    void GetName(GString& out) const override;
    // The message under key 0.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    // Makes the message the current context of the current report
    // database, when there is one; nothing is logged.
    void PrepareConfiguration() override;

    int32_t GetContextMessage() const { return fContextMessage; }

    // The prototypes of both context actions.
    static GOVRegistrationBlock* MakeRegistration();

private:
    int32_t fContextMessage;
};

class GOVResetReportContext : public GOVReportContextStep {
public:
    static constexpr int32_t kIdentity = 4327;

    GOVResetReportContext();

    GOVisitorBase* Clone() const override { return new GOVResetReportContext(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // Ends the current context of the current report database, when there
    // is one.
    void PrepareConfiguration() override;
};
