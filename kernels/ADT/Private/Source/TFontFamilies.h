#pragma once
// The two built-in lists of type family names by which the font layer
// decides whether a font whose program leaves it open may be edited.
#include <cstdint>
#include <string>

namespace ADT {

// 1 when the name begins with a family of the first list (fonts for viewing
// only), 2 when it begins with one of the second (editable fonts), 0
// otherwise. The first list is searched in full first; names compare byte by
// byte, only at the start of the name.
int32_t ClassifyFamily(const std::string& name);

}  // namespace ADT
