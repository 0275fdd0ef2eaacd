#pragma once
// The listing of a run's items: UTF-8, tab-separated, a line "profile" and
// the name of the profile that ran, a header line, then one line per item, category by category in the query's order: the
// category, the page of the item's first object (from 1; empty when it has
// none on a page), the message and the count of instances (1 for an item
// that counts none).
#include <iosfwd>
#include <string>

class GPrReportQuery;

// Backslashes, tabs and line ends of a field as "\\", "\t", "\n" and "\r".
std::string EscapeListingField(const std::string& text);
// The category's word in the listing; empty for no category.
const char* ListingCategoryName(int32_t category);
// Writes the whole listing; the query's engine exceptions other than the
// end of a category pass on.
void WriteItemListing(GPrReportQuery& query, const std::string& profile, std::ostream& out);
