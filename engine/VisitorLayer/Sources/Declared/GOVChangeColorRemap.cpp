/*
 * Keeps separate copies of the rules in table order, for cloning and description.
 */
#include "GOVChangeColorRemap.h"

GOVChangeColorRemap::GOVChangeColorRemap(const GTable<GOVColorRemapData*>& rules, int32_t mode)
    : GOVDeclaredVisitor("GOVChangeColorRemap", kFamilyChange, 2069, {mode}) {
    // Null entries are dropped and later rules move up: {A, null, B} stores B at index 1,
    // described as 2.
    for (int32_t i = 0; i < rules.Count(); ++i)
        if (rules[i]) fRules.push_back(std::make_unique<GOVColorRemapData>(*rules[i]));
}

// Clone needs this, because a vector of unique_ptr cannot be copied by default.
GOVChangeColorRemap::GOVChangeColorRemap(const GOVChangeColorRemap& other) : GOVDeclaredVisitor(other) {
    for (const auto& rule : other.fRules) fRules.push_back(std::make_unique<GOVColorRemapData>(*rule));
}

std::string GOVChangeColorRemap::DescribeArguments() const {
    std::string out = GOVDeclaredVisitor::DescribeArguments() + " rules:";
    for (size_t i = 0; i < fRules.size(); ++i) out += " [" + std::to_string(i + 1) + " " + fRules[i]->Describe() + "]";
    return out;
}
