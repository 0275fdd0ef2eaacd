/*
 * Keeps the items, enabled flags and selection of a drop-down in memory and makes the control that
 * fits a factory operation. Each change is carried out first and then noted in fCalls, so tests
 * can check both the state and the order of calls. Texts and flags grow and shrink together, so
 * one index serves both.
 */
#include "KvelUIChoicesTestSupport.h"

#include <cstring>
#include <stdexcept>

namespace kveluitest {

void MemoryChoiceList::RemoveAll() {
    fTexts.clear();
    fEnabled.clear();
    fSelected = -1;
    fCalls.push_back("removeAll");
}

void MemoryChoiceList::InsertItems(int32_t index, const std::vector<KvelSys::Core::uni16string>& texts) {
    fTexts.insert(fTexts.begin() + index, texts.begin(), texts.end());
    fEnabled.insert(fEnabled.begin() + index, texts.size(), true);
    // A selection at or behind the insertion point moves with its item: index 0 becomes 1 when one
    // item goes in at 0. The value -1 stays.
    if (fSelected >= index) fSelected += static_cast<int32_t>(texts.size());
    for (size_t k = 0; k < texts.size(); ++k)
        if (texts[k].empty()) fEnabled[static_cast<size_t>(index) + k] = false;
    fCalls.push_back("insert " + std::to_string(index) + "+" + std::to_string(texts.size()));
}

void MemoryChoiceList::SetItemEnabled(int32_t index, bool enabled) {
    if (index < 0 || static_cast<size_t>(index) >= fEnabled.size()) throw std::out_of_range("item");
    fEnabled[static_cast<size_t>(index)] = enabled;
    fCalls.push_back(std::string(enabled ? "enable " : "disable ") + std::to_string(index));
}

bool MemoryChoiceList::IsItemEnabled(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < fEnabled.size() && fEnabled[static_cast<size_t>(index)];
}

void MemoryChoiceList::SetSelectedIndex(int32_t index) {
    fSelected = index;
    fCalls.push_back("select " + std::to_string(index));
}

KvelUI::KvelUIPaneImp* MakeMemoryChoiceImp(const char* operation, KvelUI::KvelUIPane* pane) {
    if (std::strcmp(operation, "CreatePopupImp") == 0) return new MemoryPopupImp(pane);
    if (std::strcmp(operation, "CreatePopupMenuImp") == 0) return new MemoryPopupMenuImp(pane);
    if (std::strcmp(operation, "CreateComboBoxImp") == 0) return new MemoryComboBoxImp(pane);
    return nullptr;
}

}  // namespace kveluitest
