#pragma once
// Filter lists of stream dictionaries: the filter object one name makes,
// and the byte streams that stack a list's filters over a source.
#include <cstdint>

#include "GTable.h"

class GADict;
class GAFilter;
class GAObject;
class GBuffer;
class GInStream;

// Appends the filter object of one filter name (full or abbreviated) with
// its DecodeParms dictionary `parms` (an empty handle for none). The image
// codecs take the image's size and colours from the stream dictionary. A
// name that stands for no filter appends nothing, and so does "Crypt"
// without parameters (the identity); "Crypt" with parameters throws
// GAExLowLevel 1000119, as no crypt filter but the document's own is known.
// A DCT or JPX image without a numeric size throws GAExWrongObjectType.
void MakeFilter(GTable<GAFilter>& list, const GBuffer& name, const GADict& parms, const GADict& streamDict);

// The number of colour components of a colour space value, or -1 when it
// cannot be told.
int32_t ColorComponentCount(const GAObject& colorSpace);

// The decoded bytes of the source, the list in the order of decoding. The
// result owns the source (an empty list returns the source itself). A
// filter whose parameters make no decoder ends the chain in
// GSimpleException 2452, the source deleted.
GInStream* DecodeChain(GInStream* source, const GTable<GAFilter>& filters);
// The encoded bytes of the source, the list in the order of encoding; the
// source stays the caller's and must outlive the result. An empty list
// gives a clone of the source (null when the source cannot be cloned). A
// filter whose parameters make no encoder ends the chain in
// GSimpleException 2462.
GInStream* EncodeChain(GInStream& source, const GTable<GAFilter>& filters);
