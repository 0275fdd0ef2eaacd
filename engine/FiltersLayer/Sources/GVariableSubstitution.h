#pragma once
// Rewrites texts that hold paths (settings, profiles, action lists) so that
// they survive a move to another machine or user account: ToVariables puts
// variable names such as "%SystemGlobalTemp%" in place of the paths of
// well-known folders, FromVariables puts the folders of this machine back.
// The texts are only rewritten; nothing is opened or checked on disk.
#include <cstdint>

class GString;

class GVariableSubstitution {
public:
    // Replaces, in place, the paths of the folders by their variable names.
    virtual void ToVariables(GString& text) const = 0;
    // Replaces, in place, the variable names by the paths of the folders.
    virtual void FromVariables(GString& text) const = 0;
    // A yes-or-no question about a flag word; see the implementation.
    virtual bool TestFlag(int32_t value) const = 0;
    virtual ~GVariableSubstitution();

protected:
    GVariableSubstitution() {}
    GVariableSubstitution(const GVariableSubstitution&) = default;
    GVariableSubstitution& operator=(const GVariableSubstitution&) = default;
};
