#pragma once
// Reports a document whose number of separations does not satisfy the
// relation of the code with the count (0 less than, 1 less than or equal, 2
// equal, 3 not equal, 4 greater than, 5 greater than or equal). The flags
// leave out of the count the process colours, separations at 0% tint, the
// separation All and the separations of the name list, which it copies.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>
#include <vector>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckNumSeparations : public GOVDeclaredVisitor {
public:
    GOVCheckNumSeparations(int32_t comparison, int32_t count, int32_t ignoreProcess, int32_t ignoreZeroTint,
                           int32_t ignoreAll, int32_t ignoreNamed, const std::vector<GString>& names)
        : GOVDeclaredVisitor("GOVCheckNumSeparations", kFamilyCheck, 3159,
                             {comparison, count, ignoreProcess, ignoreZeroTint, ignoreAll, ignoreNamed}),
          fNames(names) {}
    GOVisitorBase* Clone() const override { return new GOVCheckNumSeparations(*this); }
    int32_t GetComparison() const { return GetInteger(0); }
    int32_t GetCount() const { return GetInteger(1); }
    int32_t GetIgnoreProcess() const { return GetInteger(2); }
    int32_t GetIgnoreZeroTint() const { return GetInteger(3); }
    int32_t GetIgnoreAll() const { return GetInteger(4); }
    int32_t GetIgnoreNamed() const { return GetInteger(5); }
    const std::vector<GString>& GetNames() const { return fNames; }

    // The flags under keys 0 to 5, the number of names under 6 and the
    // names from 7 on.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    std::string DescribeArguments() const override;

private:
    std::vector<GString> fNames;
};
