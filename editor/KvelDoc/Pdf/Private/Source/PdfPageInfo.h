#pragma once
// The maker's private page dictionary "ZRNInfo": its "Separations" array
// fixes the order of the page's separations.
#include "ColorList.h"
#include "Dictionary.h"

namespace KvelDoc {

class Content;

// Separations named in the array come first, in its order; the others
// follow in the order they had. Nothing changes without "Separations".
// std::logic_error for a list whose "All" flag is set.
void ApplySeparationOrder(const Dictionary& info, KvelColor::SeparationSet& separations);
// The order of a page content's "ZRNInfo" applied to its separations;
// nothing for other contents.
void ApplyPageSeparationOrder(Content& content);

}  // namespace KvelDoc
