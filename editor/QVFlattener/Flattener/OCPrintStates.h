#pragma once
// Whether optional content prints: a table of the document's
// optional-content groups and their print visibility, and the answers for
// groups and membership dictionaries. A dictionary not in the table counts
// as visible. Malformed structures never raise: loading stops where reading
// fails, and what cannot be read counts as visible.
#include <map>

#include "GAObject.h"

class GADict;
class GADoc;

class OCPrintStates {
public:
    // Fills the table from the default configuration of the catalog's
    // "OCProperties": the states its "BaseState", "ON" and "OFF" give each
    // group of "OCGs", unless the group's own "Usage" says how it prints.
    void Load(const GADoc& document);
    // Enters a group once; a group already in the table keeps its state.
    void SetState(const GADict& group, bool defaultVisible);
    // For a group ("Type" "OCG") or a membership dictionary ("OCMD"); any
    // other dictionary is visible.
    bool IsVisible(const GADict& dictionary) const;
    bool IsMembershipVisible(const GADict& membership) const;
    void Clear() { fStates.clear(); }
    bool IsEmpty() const { return fStates.empty(); }

private:
    // Keyed by the identity of the PDF object.
    std::map<const GAObjectImp*, bool> fStates;
};
