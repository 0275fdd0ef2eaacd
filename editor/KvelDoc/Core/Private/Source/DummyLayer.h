#pragma once
// The layer that holds the objects of a content that belong to no real
// layer: the reader wraps such top-level objects in one, and the writer and
// the page insertion treat its children as unlayered. It is known by a
// property of its own, whatever its name becomes.
#include "Uni16String.h"

namespace KvelDoc {

class Document;
class Group;
class Layer;

// Whether the document is the current one of the change notification (the
// document of the front content).
bool IsCurrentDocument(const Document* document);

// "DummyLayer".
const KvelSys::Core::uni16string& GetDummyLayerPropertyName();
// Whether the group carries the property, whatever its value.
bool IsDummyLayer(const Group& group);
// A new layer owned by the caller, named by the localised "UNLAYERED ART",
// with the property set to true.
Layer* CreateDummyLayer();

}  // namespace KvelDoc
