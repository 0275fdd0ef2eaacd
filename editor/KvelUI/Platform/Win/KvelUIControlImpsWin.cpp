/*
 * Creates the Win32 part of a dialog control by looking up the operation's name in a table of
 * makers. The search compares whole names, case included, and stops at the first match; a name
 * without a row yields null.
 */
#include "KvelUIControlImpsWin.h"

#include <cstring>

#include "KvelUIPaneButtonImpWin.h"
#include "KvelUIPaneDataEntryImpWin.h"
#include "KvelUIPaneEditTextImpWin.h"
#include "KvelUIPaneStaticTextImpWin.h"

namespace KvelUI {

KvelUIPaneImp* MakeWin32ControlImp(const char* operation, KvelUIPane* pane) {
    struct Entry {
        const char* operation;
        KvelUIPaneImp* (*make)(KvelUIPane*);
    };
    // The lambdas capture nothing, so they convert to plain function pointers. Supporting another
    // control takes one more row, whose string must equal the operation name exactly.
    static const Entry entries[] = {
        {"CreateButtonImp", [](KvelUIPane* p) -> KvelUIPaneImp* { return new KvelUIPaneButtonImpWin(p); }},
        {"CreateCheckBoxImp", [](KvelUIPane* p) -> KvelUIPaneImp* { return new KvelUIPaneCheckBoxImpWin(p); }},
        {"CreateRadioButtonImp", [](KvelUIPane* p) -> KvelUIPaneImp* { return new KvelUIPaneRadioButtonImpWin(p); }},
        {"CreateDataEntryImp", [](KvelUIPane* p) -> KvelUIPaneImp* { return new KvelUIPaneDataEntryImpWin(p); }},
        {"CreateEditTextImp", [](KvelUIPane* p) -> KvelUIPaneImp* { return new KvelUIPaneEditTextImpWin(p); }},
        {"CreateStaticTextImp", [](KvelUIPane* p) -> KvelUIPaneImp* { return new KvelUIPaneStaticTextImpWin(p); }},
    };
    for (const Entry& entry : entries)
        if (std::strcmp(operation, entry.operation) == 0) return entry.make(pane);
    return nullptr;
}

}  // namespace KvelUI
