/*
 * Collects named destinations as dictionaries open and sorts them by object type. The sets stay
 * apart because PDF looks names up in the catalog's "Dests" dictionary and strings in a name tree;
 * each destination is kept once.
 */
#include "GAVGetUsedDests.h"

#include "GADict.h"
#include "GAName.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GString.h"

// A missing entry or an explicit destination array matches neither case and adds nothing.
void GAVGetUsedDests::Add(const GAObject& value) {
    GBuffer bytes;
    if (value.GetType() == kGAName) {
        GAName(value).GetString(bytes);
        fNames.insert(GBufferToStdString(bytes));
    } else if (value.GetType() == kGAString) {
        GAString(value).GetBytes(bytes);
        fStrings.insert(GBufferToStdString(bytes));
    }
}

void GAVGetUsedDests::BeginDict(const GADict& dict) {
    GAObject dest;
    dict.Get(dest, GName("Dest"));
    Add(dest);
    GAObject subtype;
    dict.Get(subtype, GName("S"));
    if (subtype.GetType() != kGAName) return;
    GBuffer name;
    GAName(subtype).GetString(name);
    if (!(name == GBuffer("GoTo")) && !(name == GBuffer("GoToR"))) return;
    GAObject target;
    dict.Get(target, GName("D"));
    Add(target);
}
