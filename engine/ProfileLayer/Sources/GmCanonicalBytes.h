#pragma once
// One byte string that depends only on the values of PDF objects: not on
// the order of dictionary keys, not on whether objects are direct or
// indirect, and not on how streams are compressed. Fingerprints of stored
// profiles are digests of it; they are recorded in certified documents and
// compared later, so the form stays exactly as it is.
//
// The form has no separators: the array [1 23] gives the bytes of [12 3],
// and a real number counts by its integer part only. Fingerprints therefore
// tell changed profiles apart only as far as that form does.
//
// The walk follows the file's references; a reference cycle or nesting
// deeper than kMaxDepth, or more than kMaxBytes in all, ends in an engine
// exception rather than an endless walk or unbounded memory.
#include <cstdint>

class GADict;
class GAObject;
class GBuffer;

// Appends the canonical bytes of the object.
void AppendCanonicalBytes(const GAObject& object, GBuffer& out);
// Appends the canonical bytes of a dictionary: its entries sorted by key
// text (unsigned bytes), each key's text followed by its value's bytes.
void AppendDictBytes(const GADict& dict, GBuffer& out);

namespace gmcanonical {
constexpr int32_t kMaxDepth = 256;
// The most bytes one call appends (decoded stream data included).
constexpr int64_t kMaxBytes = int64_t(16) << 20;
}  // namespace gmcanonical
