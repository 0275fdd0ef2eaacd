#pragma once
// The base of the actions that profiles and action lists can already name
// but whose work is not written yet: each keeps its class name, family,
// identity and constructor arguments, clones and stores them, and has a
// registered prototype. Such an action must never let a run look clean:
// when it meets the document it marks the compliance flag it is linked to
// as failed and throws an engine exception, which the run's exception
// handling records as a failure.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GTable.h"

class GOVRegistrationBlock;

class GOVDeclaredVisitor : public GOVisitorBase {
public:
    GOVDeclaredVisitor(const char* className, int32_t family, int32_t identity,
                       std::initializer_list<int32_t> arguments);
    GOVDeclaredVisitor(const GOVDeclaredVisitor& other);
    ~GOVDeclaredVisitor() override;

    int32_t GetFamily() const override { return fFamily; }
    bool ChangesDocument() const override { return fFamily == kFamilyChange || fFamily == kFamilyAdd; }
    int32_t GetCategory() const override;
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // "Unknown action" with the class name.
    void GetName(GString& out) const override;

    // The integer arguments under keys 0, 1, ... of the stored action; an
    // absent key leaves the constructor's value.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    // Marks the linked compliance flag failed and throws.
    void VisitDocument(GODocument* object) override;

    const char* GetClassName() const { return fClassName; }
    const GTable<int32_t>& GetArguments() const { return fArguments; }
    // The arguments as the builders passed them, "(1, 2)"; a class with
    // arguments of other kinds adds them.
    virtual std::string DescribeArguments() const;

    // The prototypes of the declared classes, one per identity.
    static GOVRegistrationBlock* MakeRegistration();

    // The message id of the exception a declared action throws.
    static constexpr int32_t kNotAvailableMessage = 2450;

protected:
    GTable<int32_t>& Arguments() { return fArguments; }

private:
    const char* fClassName;
    int32_t fFamily;
    GTable<int32_t> fArguments;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
