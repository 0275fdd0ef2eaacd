#include "GVariableSubstitutionImp.h"

#include <string>
#include <utility>

#include "GSpecialFolder.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformColor.h"
#include "platform/PlatformSync.h"

namespace {

// The flag of each path variable, in the order of kPathVariables.
constexpr uint32_t kVariableFlags[kPathVariableCount] = {0x1, 0x2, 0x4, 0x1000};

// The text the folder takes in stored paths. An empty path stays empty: its
// platform form would be the current folder ".", and searching for or
// inserting that would corrupt every text.
GString FolderText(GSpecialFolder id) {
    const GPathName folder(id);
    if (folder.GetString().IsEmpty()) return GString();
    return folder.GetPlatformString();
}

// Rewrites a copy, so that a folder raising an error half-way leaves the
// text as it was, and an unchanged text keeps its bytes and encoding.
template <class Replace>
void Rewrite(GString& text, uint32_t flags, Replace replace) {
    GString work(text);
    bool changed = false;
    for (int32_t k = 0; k < kPathVariableCount; ++k) {
        if ((flags & kVariableFlags[k]) == 0) continue;
        const GString name(kPathVariables[k].name);
        const GString folder = FolderText(kPathVariables[k].folder);
        if (replace(work, name, folder)) changed = true;
    }
    if (changed) text = std::move(work);
}

ovplatform::CriticalSection& ColorFolderLock() {
    static ovplatform::CriticalSection* lock = new ovplatform::CriticalSection;
    return *lock;
}

// Lives until the process ends, so that late callers still find it.
GPathName& ColorFolder() {
    static GPathName* folder = new GPathName;
    return *folder;
}

}  // namespace

GVariableSubstitutionImp::~GVariableSubstitutionImp() {}

void GVariableSubstitutionImp::ToVariables(GString& text) const {
    Rewrite(text, fFlags, [](GString& work, const GString& name, const GString& folder) {
        return work.ReplaceAll(0, folder, name);
    });
}

void GVariableSubstitutionImp::FromVariables(GString& text) const {
    Rewrite(text, fFlags, [](GString& work, const GString& name, const GString& folder) {
        return work.ReplaceAll(0, name, folder);
    });
}

bool GVariableSubstitutionImp::TestFlag(int32_t value) const { return (value & 1) != 0; }

GPathName GVariableSubstitutionImp::GetColorProfileFolder() {
    ovplatform::CriticalSectionGuard guard(ColorFolderLock());
    GPathName& folder = ColorFolder();
    if (folder.GetString().IsEmpty()) {
        std::string text;
        if (ovplatform::ColorProfileFolder(text) == 0 && !text.empty()) {
            folder.SetFromPlatform(GString(text, GUTF8Encoding::Instance()));
        }
    }
    return folder;
}
