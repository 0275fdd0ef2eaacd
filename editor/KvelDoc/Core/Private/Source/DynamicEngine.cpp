/*
 * Keeps parameter dictionaries as a map from name to typed entry plus the order of first use, and
 * supplies the bridge's answers where no host overrides them. The setters go through Slot, which
 * enforces the capacity, and then stamp the entry's kind; numbers and flags are also stored as
 * text for GetText.
 */
#include "DynamicEngine.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace DynamicEngine {

// Only a new name counts against the capacity: with capacity 1 and "position" present, setting
// "position" again works and a second name throws. The returned reference stays valid while other
// names are added, because a map does not move its nodes.
CUniParamsData::Entry& CUniParamsData::Slot(const std::string& name) {
    auto it = fEntries.find(name);
    if (it != fEntries.end()) return it->second;
    if (fEntries.size() >= fCapacity) throw std::length_error("parameter dictionary is full");
    fOrder.push_back(name);
    return fEntries[name];
}

// Replaces an earlier child of the same name, so a reference to that one must not be relied on
// afterwards. A copy of the parent shares the child, since the entry holds it by shared pointer.
CUniParamsData& CUniParamsData::SetChild(const std::string& name, size_t capacity) {
    Entry& e = Slot(name);
    e.kind = 'd';
    e.child = std::make_shared<CUniParamsData>(capacity);
    return *e.child;
}

CUniParamsData* CUniParamsData::GetChild(const std::string& name) const {
    auto it = fEntries.find(name);
    return it == fEntries.end() ? nullptr : it->second.child.get();
}

void CUniParamsData::SetInt(const std::string& name, int32_t value) {
    Entry& e = Slot(name);
    e.kind = 'i';
    e.number = value;
    e.text = std::to_string(value);
}

void CUniParamsData::SetDouble(const std::string& name, double value) {
    Entry& e = Slot(name);
    e.kind = 'r';
    e.number = value;
    char buffer[64];
    // The text keeps six significant digits: 1234567 becomes 1.23457e+06, while number holds the
    // full value.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    e.text = buffer;
}

void CUniParamsData::SetBool(const std::string& name, bool value) {
    Entry& e = Slot(name);
    e.kind = 'b';
    e.number = value ? 1 : 0;
    e.text = value ? "true" : "false";
}

void CUniParamsData::SetString(const std::string& name, const std::string& value) {
    Entry& e = Slot(name);
    e.kind = 's';
    e.text = value;
}

void CUniParamsData::SetUniqueID(const std::string& name, const CMarkUniqueID& value) {
    Entry& e = Slot(name);
    e.kind = 'u';
    e.text = value.GetText();
}

double CUniParamsData::GetDouble(const std::string& name, double fallback) const {
    auto it = fEntries.find(name);
    // Integers are accepted as well; a flag or string gives the fallback even where number holds
    // something.
    if (it == fEntries.end() || (it->second.kind != 'r' && it->second.kind != 'i')) return fallback;
    return it->second.number;
}

std::string CUniParamsData::GetText(const std::string& name) const {
    auto it = fEntries.find(name);
    return it == fEntries.end() ? std::string() : it->second.text;
}

NameList CDynamicEngineBridge::getVariables(const CMarkUniqueID& mark, const std::string& expression) {
    std::printf("getVariables %s %s\n", mark.GetText().c_str(), expression.c_str());
    return NameList{expression};
}

std::string CDynamicEngineBridge::getFormulaValue(const CMarkUniqueID& mark, const std::string& formula) {
    std::printf("getFormulaValue %s %s\n", mark.GetText().c_str(), formula.c_str());
    return formula;
}

double CDynamicEngineBridge::getFormulaDoubleValue(const CMarkUniqueID& mark, const std::string& formula, bool* ok) {
    // The text comes from the virtual getFormulaValue, so overriding that alone changes this
    // result too.
    const double value = std::atof(getFormulaValue(mark, formula).c_str());
    if (ok != nullptr) *ok = true;
    return value;
}

bool CDynamicEngineBridge::getBoundingBox(const CMarkUniqueID& mark, double& left, double& top, double& right,
                                          double& bottom) {
    std::printf("getBoundingBox %s\n", mark.GetText().c_str());
    left = top = right = bottom = 0;
    return true;
}

void CDynamicEngineBridge::moveMark(const CMarkUniqueID& mark, double left, double top) {
    std::printf("moveMark %s  left=%.1f  top=%.1f\n", mark.GetText().c_str(), left, top);
}

void CDynamicEngineBridge::regenerateMark(const CMarkUniqueID& mark, const NameList&) {
    std::printf("regenerateMark %s\n", mark.GetText().c_str());
}

}  // namespace DynamicEngine
