#pragma once
// A selection operator: combines the entries that select steps left on each
// object's selection stack. Every object is combined once per operator (the
// document twice, at VisitDocument and EndDocument), matching the entries a
// select step leaves.
//
//   code  stack operation       identity  name (text id)
//   1     push selected         1215      "Select all" (400035)
//   2     push unselected       4198      "CLEAR" (400051)
//   3     OR of the top two     1216      "OR" (400040)
//   4     AND of the top two    1217      "AND" (400045)
//   5     invert the top        1218      "NOT" (400050)
//   6     XOR of the top two    4200      "XOR" (400052)
//   7     remove the top        1219      "Remove top of selection stack" (400058)
//   8     duplicate the top     4199      "Duplicate top of selection stack" (400057)
//   9     clear the stack       4198      "Unknown action" (410330)
//
// Codes 2 and 9 share their identity, so a stored code-9 operator loads back
// as code 2. Other codes change nothing and are unknown actions.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVRegistrationBlock;

class GOVSelectOperator : public GOVDefaultSelect {
public:
    enum : int32_t {
        kSelectAll = 1,
        kClear = 2,
        kOr = 3,
        kAnd = 4,
        kNot = 5,
        kXor = 6,
        kPop = 7,
        kDuplicate = 8,
        kClearStack = 9,
    };

    explicit GOVSelectOperator(int32_t code);
    // A new operator of the same code (the logging settings are not carried over).
    GOVisitorBase* Clone() const override;

    int32_t GetCode() const { return fCode; }

    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    int32_t GetSelectionInputCount() const override;
    int32_t GetSelectionPopCount() const override;
    // The identity is the whole stored form.
    void SaveParameters(GOValueDict& stored) override;
    // Takes the code back from the identity read from the stored action.
    void LoadParameters(const GOValueDict& stored) override;

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    // The registration of the operators of codes 1, 2, 5, 3, 4, 6, 8 and 7,
    // in this order (code 9 has no prototype).
    static GOVRegistrationBlock* MakeRegistration();

    // Applies the operator to one object's stack.
    void Apply(GOObject* object) const;

private:
    void SetUpFromCode();

    int32_t fCode;
};
