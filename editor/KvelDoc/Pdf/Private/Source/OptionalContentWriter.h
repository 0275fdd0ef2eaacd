#pragma once
// The writing side of layers: the optional-content group of a layer (a
// dictionary of type /OCG that a marked container tagged "OC" refers to)
// and its entries in the catalog's "OCProperties", kept in step with the
// layer's name, hidden, locked and printable flags. The reader of layers
// maps the same entries back into the same flags.
#include "GAArray.h"
#include "GADict.h"
#include "Uni16String.h"

class GODocument;
class GOMarkedContainer;

namespace KvelDoc {

class Group;
class Layer;

// A new indirect /OCG dictionary named after the layer, and a new container
// tagged "OC" whose properties resource stands for it; the caller owns the
// container.
GOMarkedContainer* CreateOptionalContentContainer(const KvelSys::Core::uni16string& name, GODocument& document);

// Writes the state of a layer into its group and the catalog. Nothing when
// the layer's engine object is no container tagged "OC", or when the
// container's properties are no /OCG dictionary: a membership dictionary (/OCMD) read as a layer is never
// renamed or listed as a group. Values of the wrong type under the catalog's
// entries raise the object layer's wrong-type error.
void WriteOptionalContent(const GADict& catalog, Layer& layer);

// The array under the key, a new empty direct one stored there when the key
// is missing; another type raises the wrong-type error.
GAArray GetOrCreateArray(const GADict& dictionary, const char* key, const GADoc& document);
// The dictionary under the key; a new direct one replaces a missing value or
// a value of another type.
GADict GetOrCreateSubDictionary(const GADict& dictionary, const char* key);
// Searches from the last element; appends only when the object is not there.
void AppendIfAbsent(const GAArray& array, const GAObject& object);
// Takes out the first element that is the same object; nothing when none.
void RemoveFirst(const GAArray& array, const GAObject& object);

// Callbacks of the walk that hands a hidden or locked state down a tree:
// they set the flag and let the walk go on.
bool SetHiddenCallback(Group& group);
bool SetLockedCallback(Group& group);

}  // namespace KvelDoc
