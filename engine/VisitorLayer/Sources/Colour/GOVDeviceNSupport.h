#pragma once
// What the DeviceN checks and selections share: the DeviceN space behind
// the colour space of a painted object, the attributes dictionary of that
// space, the spaces a path, text, image or shading paints with, and their
// registration.
#include <cstdint>

#include "GADict.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GTable.h"

class GOColorSpaceResource;
class GODeviceNSpace;
class GOImageInterface;
class GOPath;
class GOShading;
class GOText;

namespace GOVDeviceNSupport {

// Output-intent kinds as the document gives them.
enum OutputIntentKind : int32_t { kKindOther = 1, kKindNone = 2, kKindGray = 3, kKindCMYK = 4, kKindRGB = 5 };

// The DeviceN space a colour is painted in: Indexed spaces stand for their
// base, uncoloured tiling patterns for the space their colour is given in
// and, when asked, shading patterns for the shading's space. Null for any
// other space, and for a chain of bases that comes back on itself.
GODeviceNSpace* DeviceNBehind(GOColorSpaceResource* space, bool throughShading);

// Element 4 of the DeviceN array when it is a dictionary, else an empty
// handle.
GADict Attributes(GODeviceNSpace* space);
// The entry of a dictionary when it is a dictionary, else an empty handle;
// an empty handle gives an empty handle.
GADict DictEntry(const GADict& dict, const char* key);
// Whether the dictionary has the entry with the given type (false for an
// empty handle).
bool HasEntry(const GADict& dict, const char* key, int32_t type);
// The entry, the null object for an empty handle.
GAObject Entry(const GADict& dict, const char* key);
// The keys of the space's "Colorants" dictionary (appended).
void DefinedColorants(GODeviceNSpace* space, GTable<GBuffer>& out);
// The names of a PDF array, in order, leaving out what is not a name.
void NamesOf(const GAObject& array, GTable<GBuffer>& out);

// The spaces painted with, fill before stroke.
GTable<GOColorSpaceResource*> SpacesOf(GOPath* object);
GTable<GOColorSpaceResource*> SpacesOf(GOText* object);
GOColorSpaceResource* SpaceOf(GOImageInterface* object);
GOColorSpaceResource* SpaceOf(GOShading* object);

// The process colorant names of an output-intent kind (none for kinds
// without a colour model), and the process colour-space family it expects
// (empty for those kinds).
void ProcessColorants(int32_t kind, GTable<GBuffer>& out);
GBuffer ExpectedProcessSpace(int32_t kind);

// Files the prototypes of the DeviceN, ICC version and printing-order
// visitors.
void RegisterVisitors();

}  // namespace GOVDeviceNSupport
