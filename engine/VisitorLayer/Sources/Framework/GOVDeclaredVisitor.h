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
#include <vector>

#include "GOPDFXSupport.h"
#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GString.h"
#include "GTable.h"

class GOVRegistrationBlock;

// One constructor argument of a declared action: an integer, a real, a
// text, a list of integers, or none (an absent object).
class GOVDeclaredArgument {
public:
    enum Kind : int32_t { kInteger = 0, kReal = 1, kText = 2, kList = 3, kNone = 4 };

    GOVDeclaredArgument(int32_t value) : fKind(kInteger), fInteger(value) {}
    GOVDeclaredArgument(double value) : fKind(kReal), fReal(value) {}
    GOVDeclaredArgument(const GString& value) : fKind(kText), fText(value) {}
    GOVDeclaredArgument(const GTable<int32_t>& value);
    static GOVDeclaredArgument None();

    int32_t GetKind() const { return fKind; }
    int32_t GetInteger() const { return fInteger; }
    double GetReal() const { return fReal; }
    const GString& GetText() const { return fText; }
    const std::vector<int32_t>& GetList() const { return fList; }

    // 7, 0.25, "text" (UTF-8), [1, 2], none.
    std::string Describe() const;
    void Save(GOValueDict& stored, int32_t key) const;
    // An absent key, or one of another kind, leaves the value.
    void Load(const GOValueDict& stored, int32_t key);

private:
    GOVDeclaredArgument() : fKind(kNone) {}

    int32_t fKind;
    int32_t fInteger = 0;
    double fReal = 0;
    GString fText;
    std::vector<int32_t> fList;
};

class GOVDeclaredVisitor : public GOVisitorBase, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    GOVDeclaredVisitor(const char* className, int32_t family, int32_t identity,
                       std::initializer_list<GOVDeclaredArgument> arguments);
    GOVDeclaredVisitor(const GOVDeclaredVisitor& other);
    ~GOVDeclaredVisitor() override;

    int32_t GetFamily() const override { return fFamily; }
    bool ChangesDocument() const override { return fFamily == kFamilyChange || fFamily == kFamilyAdd; }
    int32_t GetCategory() const override;
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // "Unknown action" with the class name.
    void GetName(GString& out) const override;

    // The arguments under keys 0, 1, ... of the stored action; an absent
    // key leaves the constructor's value.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    // Marks the linked compliance flag failed and throws.
    void VisitDocument(GODocument* object) override;

    const char* GetClassName() const { return fClassName; }
    const std::vector<GOVDeclaredArgument>& GetArguments() const { return fArguments; }
    int32_t GetInteger(size_t index) const { return fArguments[index].GetInteger(); }
    double GetReal(size_t index) const { return fArguments[index].GetReal(); }
    const GString& GetText(size_t index) const { return fArguments[index].GetText(); }
    // The arguments as the builders passed them, "(1, 0.25, \"x\")", then
    // the names of the options switched on.
    virtual std::string DescribeArguments() const;

    // The prototypes of the declared classes, one per identity.
    static GOVRegistrationBlock* MakeRegistration();

    // The message id of the exception a declared action throws.
    static constexpr int32_t kNotAvailableMessage = 2450;

protected:
    // An on/off option a builder sets after construction (not stored).
    void SetOption(const char* name, bool on);
    bool GetOption(const char* name) const;

private:
    const char* fClassName;
    std::vector<std::string> fOptionsOn;
    int32_t fFamily;
    std::vector<GOVDeclaredArgument> fArguments;
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
};
