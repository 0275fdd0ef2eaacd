/*
 * Turns the report items of a run into plain records and renders those as text. CollectListedItems
 * walks the generator once and copies out what the outputs need; WriteItemListing and
 * WriteItemJson then format the same vector without going back to the store. FailedFix searches
 * that vector too, but looks each check up in the visitor registry to tell fixes from other
 * checks.
 */
#include "ItemListing.h"

#include <algorithm>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "GAutoPtr.h"
#include "GOVDeclaredVisitor.h"
#include "GOVRegistry.h"
#include "GOVisitorBase.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrReportQuery.h"
#include "GPrReportStatsGenerator.h"
#include "GPrReportV2Query.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrAnyObjectID.h"
#include "GrContentObjectID.h"
#include "GrObjectID.h"
#include "GrRecordObject.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"

namespace {

// Indexed by category number, so the words must stand in the order of GPrReportQuery's constants.
// A category added without a word would leave a null pointer here.
const char* const kIlCategoryNames[GPrReportQuery::kCategoryCount] = {
    "error", "warning", "fix", "sign-off", "failure", "anticipated failure"};

std::string IlUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The name the engine gives the check of the code; empty for none.
std::string IlCheckName(int32_t code) {
    if (code == 0) return std::string();
    const GOVisitorBase* prototype = GOVRegistry::Find(code);
    if (!prototype) return std::string();
    GString name;
    prototype->GetName(name);
    return IlUTF8(name);
}

ListedObject IlObject(const GrRecordObject& entry, int32_t page) {
    ListedObject object;
    // The store counts pages from 0 and the listings from 1: page 0 becomes 1, and a negative page
    // becomes 0, meaning none.
    object.page = page >= 0 ? page + 1 : 0;
    const GrObjectID* id = &entry.GetID();
    // A unique identifier only keeps two findings of one object apart.
    while (id && id->GetKind() == GrObjectID::kUnique) id = static_cast<const GrUniqueObjectID*>(id)->GetInner();
    // A unique identifier may wrap nothing; the object then keeps its page but has no kind or
    // index.
    if (!id) return object;
    if (const char* kind = GrObjectID::KindName(id->GetKind())) object.kind = kind;
    // The kind decides the static_cast, so each test must stay paired with its class. Other kinds
    // keep the index -1.
    if (id->GetKind() == GrObjectID::kContentObject)
        object.index = static_cast<const GrContentObjectID*>(id)->GetIndex();
    else if (id->GetKind() == GrObjectID::kAnyObject)
        object.index = static_cast<const GrAnyObjectID*>(id)->GetIndex();
    return object;
}

}  // namespace

// The backslash is escaped as well, so the result can be reversed: a line end becomes one
// backslash and n, while a backslash followed by n in the text becomes two backslashes and n.
// Bytes of multi-byte UTF-8 characters match no case and pass through.
std::string EscapeListingField(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string FailedFix(const std::vector<ListedItem>& items) {
    for (const ListedItem& item : items) {
        if (item.category != GPrReportQuery::kFailure || item.checkId == 0) continue;
        const GOVisitorBase* prototype = GOVRegistry::Find(item.checkId);
        // Codes without a registered visitor are passed over, as are visitors that are only
        // declared: their failure does not mean that a fix went wrong.
        if (!prototype || dynamic_cast<const GOVDeclaredVisitor*>(prototype)) continue;
        const int32_t family = prototype->GetFamily();
        if (family != GOVisitorBase::kFamilyChange && family != GOVisitorBase::kFamilyRemove &&
            family != GOVisitorBase::kFamilyAdd)
            continue;
        // The first match in list order ends the search. Without a name the code stands in its
        // place, unquoted.
        return (item.checkName.empty() ? std::to_string(item.checkId) : "\"" + item.checkName + "\"") + ": " +
               item.message;
    }
    return std::string();
}

const char* ListingCategoryName(int32_t category) {
    // The check keeps the table lookup in range; an unknown category gives an empty word, not
    // null.
    if (category < 0 || category >= GPrReportQuery::kCategoryCount) return "";
    return kIlCategoryNames[category];
}

std::string TrimTrailingBlanks(const std::string& text) {
    size_t end = text.size();
    // Testing end first keeps the index valid for text that is empty or all blanks. "ab \n" goes
    // from 4 characters to 2.
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' || text[end - 1] == '\r'))
        --end;
    return text.substr(0, end);
}

std::string ListingPages(const std::vector<int32_t>& pages) {
    std::string out;
    for (int32_t page : pages) {
        if (!out.empty()) out += ',';
        out += std::to_string(page);
    }
    return out;
}

std::vector<ListedItem> CollectListedItems(GPrReportStatsGenerator& generator) {
    std::vector<ListedItem> items;
    for (int32_t category = 0; category < GPrReportQuery::kCategoryCount; ++category) {
        // The number of items is not asked for: n rises until GetItem returns null, which ends the
        // category.
        for (int32_t n = 0;; ++n) {
            GrReportItem* item = generator.GetItem(category, n);
            if (!item) break;
            GPrErrorWarningFixInfoSummary summary;
            GPrReportV2Query::FillSummary(*item, category, summary);
            ListedItem listed;
            listed.category = category;
            listed.checkId = item->GetActionID();
            listed.checkName = IlCheckName(listed.checkId);
            listed.message = TrimTrailingBlanks(IlUTF8(summary.GetMessage()));
            // An instance count of -1 stands for an item that counts none and is listed as 1; a
            // count of 0 stays 0.
            listed.count = summary.GetInstanceCount() == -1 ? 1 : summary.GetInstanceCount();
            // The set sorts the pages and drops repeats: entries on store pages 4, 0 and 4 give 1
            // and 5. Each entry still adds its own object, including those on no page.
            std::set<int32_t> pages;
            for (int32_t i = 0; i < item->GetEntryCount(); ++i) {
                const int32_t page = item->GetEntryPage(i);
                if (page >= 0) pages.insert(page + 1);
                listed.objects.push_back(IlObject(item->GetEntry(i), page));
            }
            listed.pages.assign(pages.begin(), pages.end());
            items.push_back(std::move(listed));
        }
    }
    return items;
}

void WriteItemListing(const std::vector<ListedItem>& items, const std::string& profile, std::ostream& out,
                      const char* kind) {
    out << kind << "\t" << EscapeListingField(profile) << "\n";
    // The column names must keep the order in which the loop below writes the fields.
    out << "category\tpages\tcheck\tmessage\tcount\n";
    for (const ListedItem& item : items)
        out << ListingCategoryName(item.category) << '\t' << ListingPages(item.pages) << '\t'
            << EscapeListingField(item.checkName) << '\t' << EscapeListingField(item.message) << '\t' << item.count
            << '\n';
}

void WriteItemJson(const std::vector<ListedItem>& items, const std::string& file, const std::string& profile,
                   bool passed, std::ostream& out, const char* kind) {
    // Made as an array explicitly, so a run without items writes [] and not null. The ordered type
    // keeps the keys in the order they are set.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ListedItem& item : items) {
        nlohmann::ordered_json objects = nlohmann::ordered_json::array();
        for (const ListedObject& object : item.objects) {
            nlohmann::ordered_json entry;
            entry["kind"] = object.kind;
            // An object on no page gets null here, whereas a missing index leaves its key out
            // altogether.
            entry["page"] = object.page > 0 ? nlohmann::ordered_json(object.page) : nlohmann::ordered_json();
            if (object.index >= 0) entry["index"] = object.index;
            objects.push_back(std::move(entry));
        }
        nlohmann::ordered_json check;
        check["id"] = item.checkId;
        check["name"] = item.checkName;
        nlohmann::ordered_json entry;
        entry["category"] = ListingCategoryName(item.category);
        entry["check"] = std::move(check);
        entry["message"] = item.message;
        entry["pages"] = item.pages;
        entry["count"] = item.count;
        entry["objects"] = std::move(objects);
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json json;
    json["file"] = file;
    // The text is compared, not the pointer; every kind other than "profile" goes under
    // "actionList".
    json[std::string(kind) == "profile" ? "profile" : "actionList"] = profile;
    json["verdict"] = passed ? "passed" : "failed";
    json["items"] = std::move(list);
    // Invalid UTF-8 in a message or a path is replaced, not thrown on.
    out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}
