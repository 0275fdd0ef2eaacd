#include "GcpVariableSubstitutionImp.h"

#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GString.h"

namespace {

// The folder's text without a trailing "/"; empty for a folder that could
// not be found and for the root, which would swallow every path.
GString VsFolderText(GSpecialFolder id) {
    const GPathName folder(id);
    if (folder.GetString().IsEmpty()) return GString();
    GString text = folder.GetPlatformString();
    text.ConvertToUnicode();
    while (text.UnitLength() > 0 && text.UnitAt(text.UnitLength() - 1) == u'/') text.Remove(text.UnitLength() - 1, 1);
    return text;
}

// Replaces the folder at the start of the path by the variable.
bool VsCollapseStart(GString& text, const GString& folder, const GString& variable) {
    const int32_t n = folder.UnitLength();
    if (n == 0 || text.UnitLength() < n) return false;
    for (int32_t i = 0; i < n; ++i)
        if (text.UnitAt(i) != folder.UnitAt(i)) return false;
    if (text.UnitLength() > n && text.UnitAt(n) != u'/') return false;
    text.Remove(0, n);
    text.Insert(0, variable);
    return true;
}

}  // namespace

const char GcpVariableSubstitutionImp::kCollectionVariable[] = "%PalvenneDefaultPDFProfileCollection%";

GcpVariableSubstitutionImp::~GcpVariableSubstitutionImp() {}

void GcpVariableSubstitutionImp::ToVariables(GString& text) const {
    // Worked on a copy, so that a folder that raises an error half-way
    // leaves the text as it was.
    GString work(text);
    work.ConvertToUnicode();
    bool changed = false;
    for (int32_t k = 0; k < kPathVariableCount; ++k)
        if (VsCollapseStart(work, VsFolderText(kPathVariables[k].folder), GString(kPathVariables[k].name)))
            changed = true;
    if (VsCollapseStart(work, VsFolderText(static_cast<GSpecialFolder>(kCollectionFolder)),
                        GString(kCollectionVariable)))
        changed = true;
    if (changed) text = work;
}

void GcpVariableSubstitutionImp::FromVariables(GString& text) const {
    GVariableSubstitutionImp::FromVariables(text);
    const GString variable(kCollectionVariable);
    if (text.Find(variable) < 0) return;
    GString work(text);
    work.ReplaceAll(0, variable, VsFolderText(static_cast<GSpecialFolder>(kCollectionFolder)));
    text = work;
}
