#include "Scriptable.h"

#include "ChangeReports.h"
#include "ContentClasses.h"

namespace KvelDoc {

Scriptable::Scriptable(const Scriptable& source)
    : KvelProp::BasicProperties<KvelSys::Core::uni16string>(source), fName(source.fName) {
    RunCopyHooks(source, *this);
}

Scriptable::~Scriptable() = default;

void Scriptable::SetName(const KvelSys::Core::uni16string& name) {
    if (name == fName) return;
    fName = name;
    ReportObjectStateChanged(dynamic_cast<ContentObject*>(this));
}

std::vector<Scriptable::CopyHook>& Scriptable::CopyHooks() {
    static std::vector<CopyHook> hooks;
    return hooks;
}

void Scriptable::RegisterCopyHook(const CopyHook& hook) { CopyHooks().push_back(hook); }

void Scriptable::RunCopyHooks(const Scriptable& source, Scriptable& target) {
    // A hook may register another: the list may grow (and move) while its
    // hooks run, so they run from a copy of it as it was.
    const std::vector<CopyHook> hooks = CopyHooks();
    for (const CopyHook& hook : hooks) hook(source, target);
}

}  // namespace KvelDoc
