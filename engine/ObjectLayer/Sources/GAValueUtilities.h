#pragma once
// Small operations over the object handles with which the engine keeps its
// own values in PDF objects and reads them back. Every object they make is
// made by the document of the container it goes into, as a direct object.
//
// The escaping of name text is in GAEscapeName.h (EscapeName, UnescapeName);
// the colour components of a colour space (ColorComponentCount) are in
// GAFilterChain.h, next to their user.
#include <cstdint>
#include <memory>

#include "GACloneUtilities.h"
#include "GAEscapeName.h"
#include "GSizeBase.h"

class GAArray;
class GACloneStrategy;
class GADict;
class GADoc;
class GAObject;
class GAStream;
class GBuffer;
class GInStream;
class GName;
class GString;

// PDF numbers hold no infinity: these two integers stand for the two
// infinities wherever the engine stores a number that may be unbounded.
constexpr int32_t kGANegativeInfinityNumber = -1000000000;
constexpr int32_t kGAPositiveInfinityNumber = 1000000000;

// Numbers, rectangles and matrices in arrays. Put pads the array with null
// objects up to the index. The readers throw GAExWrongObjectType for an
// element that is not a number (also for a missing one).
void PutArrayNumber(double value, int32_t index, const GAArray& array);
double GetArrayNumber(const GAArray& array, int32_t index);
// Elements past the fourth are removed first.
void PutRect(double x1, double y1, double x2, double y2, const GAArray& array);
void GetRect(const GAArray& array, double& x1, double& y1, double& x2, double& y2);
// Empties the array, then appends the six numbers (infinities not mapped).
void PutMatrix(double a, double b, double c, double d, double e, double f, const GAArray& array);
void GetMatrix(const GAArray& array, double& a, double& b, double& c, double& d, double& e, double& f);

// Typed dictionary entries. A reader first clears its output and answers
// whether a value of its type was there; a value of another type answers
// false, never throws. A writer answers whether it changed the dictionary:
// an equal value already there is left alone.
bool GetBoolEntry(const GADict& dict, const GName& key, bool& out);
bool PutBoolEntry(const GADict& dict, const GName& key, bool value);
// A string decoded as text.
bool GetTextEntry(const GADict& dict, const GName& key, GString& out);
bool PutTextEntry(const GADict& dict, const GName& key, const GString& text);
// A string's raw bytes.
bool GetBytesEntry(const GADict& dict, const GName& key, GBuffer& out);
bool PutBytesEntry(const GADict& dict, const GName& key, const GBuffer& bytes);
// A stream's decoded data.
bool GetStreamBytesEntry(const GADict& dict, const GName& key, GBuffer& out);
// A new reader of a stream's decoded data; `out` drops what it held first.
bool GetStreamReaderEntry(const GADict& dict, const GName& key, std::unique_ptr<GInStream>& out);

// Text of a PDF string for display: UTF-16 behind a byte-order mark, else
// UTF-8 when the bytes are exactly that, else the platform's ANSI code page.
void DecodePDFTextString(const GBuffer& bytes, GString& out);

// Whether the two objects are equal in every entry and element.
bool IsDeepEqual(const GAObject& object, const GAObject& other);

// Bytes of image data: whole bytes per row times rows; 1 when that is not
// positive. Values beyond 64 bits give the largest 64-bit number.
int64_t ImageDataSize(const GSizeBase<int32_t>& size, int32_t components, int32_t bitsPerComponent);

// Replaces the entries of `target` by clones (made for the target's
// document under `strategy`) of the entries of `source`; nothing when both
// are the same dictionary.
void CopyDictContents(const GADict& source, const GADict& target, GACloneStrategy& strategy);

// A handle to `object`, or, when `map` holds entries, to the object with the
// map applied throughout its tree (GAReplaceObjects).
GAObject MapObject(const GAObject& object, GAObjectMap& map);

// A direct stream of `doc` with a new empty dictionary and no filters, over
// the given bytes or the rest of the input.
GAStream MakeStreamFromBytes(const GBuffer& bytes, const GADoc& doc);
GAStream MakeStreamFromInput(GInStream& input, const GADoc& doc);
