#pragma once
// PDF dictionaries and arrays as the document model's neutral values.
//
// Integers, reals, booleans, strings (their bytes), names (their bytes, as
// strings), arrays and dictionaries are converted; references are followed.
// Nulls and streams are left out: neither is a value here. An integer
// outside 32 bits becomes a real rather than wrapping. A dictionary reached
// through "Parent" comes without its "Kids": a page (a field, any tree node)
// carries the nodes above it and what they pass down, not its siblings.
//
// Outside input: a reference back to a container being converted (a
// dictionary holding itself) leaves that entry out; nesting deeper than
// kMaxNesting levels or more than kMaxValues values in all throw
// std::length_error, so hostile files end in bounded time and memory.
#include <cstddef>

#include "Dictionary.h"

class GADict;
class GAArray;

namespace KvelDoc {

constexpr int kMaxPdfValueNesting = 1024;
constexpr size_t kMaxPdfValues = 1000000;

Dictionary ConvertPdfDictionary(const GADict& dictionary);
List ConvertPdfArray(const GAArray& array);

}  // namespace KvelDoc
