#pragma once
// The items of a run as the tool lists them, category by category in the
// report's order, and their two listings.
//
// "<name> items.tsv": UTF-8, tab-separated, a line "profile" and the name of
// the profile that ran (for an action list run alone "action list" and its
// name), a header line, then one line per item: the
// category, every page (from 1) the item's objects are on, ascending and
// comma-separated (empty when none is on a page), the name of the check that
// found it, the message and the count of instances (1 for an item that
// counts none).
//
// "<name> items.json": an object with the checked file, the profile, the
// verdict ("passed" or "failed", as exit 0 and 1) and the items, each with
// its category, its check (identity code and name), message, pages, count
// and the identifiers of its objects where the report store has them.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class GPrReportStatsGenerator;

struct ListedObject {
    // The identifier's kind as the store names it ("ContentObject", "Page", ...).
    std::string kind;
    // From 1; 0 when the object is on no page.
    int32_t page = 0;
    // The position in the page's content (content objects) or the plain
    // index (indexed objects); -1 for the kinds that have none.
    int32_t index = -1;
};

struct ListedItem {
    int32_t category = 0;
    // The identity code of the check's action; 0 when the store has none.
    int32_t checkId = 0;
    // Empty when the engine has no name for the code.
    std::string checkName;
    // Without trailing blanks.
    std::string message;
    std::vector<int32_t> pages;
    int32_t count = 1;
    std::vector<ListedObject> objects;
};

// Backslashes, tabs and line ends of a field as "\\", "\t", "\n" and "\r".
std::string EscapeListingField(const std::string& text);
// The category's word in the listings; empty for no category.
const char* ListingCategoryName(int32_t category);
// The text without the blanks (and line ends) at its end.
std::string TrimTrailingBlanks(const std::string& text);
// "1,3,7"; empty for none.
std::string ListingPages(const std::vector<int32_t>& pages);

// The failure recorded for a fix that ran (a change, removal or addition;
// a fix this build only declares does not run, and its failure says so),
// as "\"NAME\": MESSAGE"; empty when there is none. The visitor layer must
// be started.
std::string FailedFix(const std::vector<ListedItem>& items);

// Every item of a generator that has run over the store's current database;
// its engine exceptions pass. The run's summary comes from the same
// generator: one walk of the store serves both.
std::vector<ListedItem> CollectListedItems(GPrReportStatsGenerator& generator);

// `kind`: what `profile` names, the first line's word ("profile"; "action
// list" for a run of an action list alone).
void WriteItemListing(const std::vector<ListedItem>& items, const std::string& profile, std::ostream& out,
                      const char* kind = "profile");
// `passed`: the run ended with exit 0. The name is under `kind`'s key
// ("profile", "action list" as "actionList").
void WriteItemJson(const std::vector<ListedItem>& items, const std::string& file, const std::string& profile,
                   bool passed, std::ostream& out, const char* kind = "profile");
