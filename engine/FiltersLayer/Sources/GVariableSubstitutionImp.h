#pragma once
// The engine's folder-variable substitution. Each variable is switched on by
// one bit of the flag word and stands for one special folder:
//   0x1     "%PalvenneGlobalPreferences%"  the settings folder shared by all users (-3)
//   0x2     "%PalvenneUserPreferences%"    the user's settings folder (-4)
//   0x4     "%SystemGlobalTemp%"           the temporary folder (-2)
//   0x1000  "%PalvenneResourceFolder%"     the program's "Resources" folder (11)
// Both directions treat the enabled variables in this order, each with one
// pass over the text that replaces every occurrence left to right, with the
// same case only, without searching the inserted text again (a later
// variable's pass does see it). A folder is looked up at every call, so a
// changed folder is seen at once. A folder whose path is empty (one that
// could not be found) is never searched for, and its variable name is
// removed by FromVariables.
//
// Tools derive their own substitution from this class to handle more
// folders after the engine's.
#include <cstdint>

#include "GPathName.h"
#include "GVariableSubstitution.h"

class GString;

class GVariableSubstitutionImp : public GVariableSubstitution {
public:
    explicit GVariableSubstitutionImp(uint32_t flags) : fFlags(flags) {}
    ~GVariableSubstitutionImp() override;

    // A folder that cannot be looked up raises its error; the text is then
    // left as it was.
    void ToVariables(GString& text) const override;
    void FromVariables(GString& text) const override;
    // True exactly when the lowest bit of `value` is set (whatever the flags).
    bool TestFlag(int32_t value) const override;

    // The folder of the system's installed colour profiles, asked of the
    // system on the first call and kept for the process; an answer that
    // could not be had is asked for again at the next call.
    static GPathName GetColorProfileFolder();

protected:
    uint32_t fFlags;
};
