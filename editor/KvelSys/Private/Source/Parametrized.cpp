/*
 * Builds, searches and frees the linked list of typed parameters, and hands a borrowed list from
 * one worker to another. Lookup goes from the first node, so the earliest node of a key decides.
 */
#include "Parametrized.h"

#include "ApplicationFolders.h"

namespace KvelSys {

ParameterList::ParameterList() {
    fFirst = fLast = new GenParam<bool>(Core::FourCharCode("****"), true);
}

void ParameterList::DeleteAll() {
    while (fFirst != nullptr) {
        // The successor is read before the node that holds it is deleted.
        BGenParam* next = fFirst->GetNext();
        delete fFirst;
        fFirst = next;
    }
    fLast = nullptr;
}

BGenParam* ParameterList::Find(uint32_t key) const {
    for (BGenParam* node = fFirst; node != nullptr; node = node->GetNext())
        if (node->HasKey(key)) return node;
    return nullptr;
}

std::string ParameterList::KeyText(uint32_t key) {
    std::string text = "'";
    // Goes from the highest byte down, so 0x61620063 reads 'ab?c' in an error message.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((key >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text + "'";
}

void Parametrized::SetParameters(ParameterList* list) {
    // Stored before the hook runs, so an override can already use HasParameter.
    fParameters = list;
    ParametersChanged(list);
}

void Parametrized::PassParametersTo(Parametrized& other) const {
    // A worker without a list leaves the other's list in place instead of clearing it.
    if (fParameters != nullptr) other.SetParameters(fParameters);
}

}  // namespace KvelSys
