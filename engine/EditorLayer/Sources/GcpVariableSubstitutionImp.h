#pragma once
// The substitution of the paths of reference profiles in profile-compare
// configurations: the engine's folder variables (all of them) and one more,
// "%PalvenneDefaultPDFProfileCollection%", the default profile collection
// (special folder 17). Collapse tries the folders in this order: the shared
// settings folder, the user's settings folder, the temporary folder, the
// "Resources" folder and last the profile collection; since the collection
// lies inside the shared settings folder, its paths are written with
// "%PalvenneGlobalPreferences%".
//
// Collapse takes the text as one path: a folder is replaced only when the
// path begins with it and goes on with "/" right after it (or ends there),
// so "/srv/a" never turns "/srv/ab/x" into a variable. Case counts. Expand
// replaces every occurrence of each variable, as the engine's substitution
// does, and then of the collection's variable.
#include "GVariableSubstitutionImp.h"

class GcpVariableSubstitutionImp : public GVariableSubstitutionImp {
public:
    static const char kCollectionVariable[];  // "%PalvenneDefaultPDFProfileCollection%"
    // The special folder of the default profile collection.
    static constexpr int32_t kCollectionFolder = 17;

    GcpVariableSubstitutionImp() : GVariableSubstitutionImp(0xFFFFFFFFu) {}
    ~GcpVariableSubstitutionImp() override;

    // Collapse.
    void ToVariables(GString& text) const override;
    // Expand.
    void FromVariables(GString& text) const override;

    void Collapse(GString& text) const { ToVariables(text); }
    void Expand(GString& text) const { FromVariables(text); }
};
