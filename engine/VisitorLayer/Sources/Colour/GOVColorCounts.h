#pragma once
// What the colour type, plate-counting and spot-colour checks share:
// recording a hit with a list of names, the text of a colorant name, and
// their registration.
#include <cstdint>

#include "GBuffer.h"
#include "GString.h"
#include "GTable.h"

class GOColorSpaceResource;
class GOPath;
class GOText;
class GOVRegistrationBlock;
class GOVisitorBase;

namespace GOVColorCounts {

// A hit of the visitor's current configuration with the names as a list
// value under `name` (attached when the message uses it); false when
// nothing was recorded.
bool LogHitWithNames(GOVisitorBase& visitor, const char* name, const GTable<GString>& names);
// The colorant name as PDF text.
GString NameText(const GBuffer& name);
// Equal bytes, or equal text.
bool SameSpotName(const GBuffer& a, const GBuffer& b);
// A new number for a report object of its own.
int32_t NextSerialNumber();

// The colour spaces a path or text paints with: the fill space when it is
// filled and the stroke space when it is stroked, the stroke first when
// asked; none for null.
GTable<GOColorSpaceResource*> PaintSpaces(GOPath* object, bool strokeFirst);
GTable<GOColorSpaceResource*> PaintSpaces(GOText* object, bool strokeFirst);

GOVRegistrationBlock* MakeRegistration();

}  // namespace GOVColorCounts
