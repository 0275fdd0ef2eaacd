#pragma once
// "Substitute font": replaces fonts by name with the substitute the table
// gives; names and substitutes are in the platform encoding (Windows-1252
// bytes). The table is copied; an empty substitute is kept as it is.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <map>
#include <string>

#include "GOVDeclaredVisitor.h"

class GOVChangeSubstituteFont : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1040;
    using RemapTable = std::map<std::string, std::string>;

    explicit GOVChangeSubstituteFont(const RemapTable& remapTable)
        : GOVDeclaredVisitor("GOVChangeSubstituteFont", kFamilyChange, kIdentity, {}), fRemapTable(remapTable) {}
    GOVisitorBase* Clone() const override { return new GOVChangeSubstituteFont(*this); }

    const RemapTable& GetRemapTable() const { return fRemapTable; }

    // The pair count under key 0, then each name and substitute as texts.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    // ("name" -> "substitute", ...), the texts shown in UTF-8.
    std::string DescribeArguments() const override;

private:
    RemapTable fRemapTable;
};
