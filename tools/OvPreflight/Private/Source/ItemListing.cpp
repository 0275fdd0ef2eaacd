#include "ItemListing.h"

#include <cstdint>
#include <ostream>

#include "GDCException.h"
#include "GPrErrorWarningFixInfo.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrReportQuery.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"

namespace {

const char* const kIlCategoryNames[GPrReportQuery::kCategoryCount] = {
    "error", "warning", "fix", "sign-off", "failure", "anticipated failure"};

// Makes the item of the category at `index` the query's current one; false
// past the category's last item.
bool IlGetItem(GPrReportQuery& query, int32_t category, int32_t index, GPrErrorWarningFixInfoSummary& out) {
    try {
        switch (category) {
            case GPrReportQuery::kError: query.GetError(index, out); break;
            case GPrReportQuery::kWarning: query.GetWarning(index, out); break;
            case GPrReportQuery::kFix: query.GetFix(index, out); break;
            case GPrReportQuery::kSignOff: query.GetSignOff(index, out); break;
            case GPrReportQuery::kFailure: query.GetFailure(index, out); break;
            default: query.GetAnticipatedFailure(index, out); break;
        }
    } catch (const GDCException& e) {
        if (e.GetCode() == GPrReportQuery::MissingItemCode(category)) return false;
        throw;
    }
    return true;
}

// The page (from 1) of the current item's first object on a page, or 0.
int32_t IlFirstPage(GPrReportQuery& query, const GPrErrorWarningFixInfoSummary& item) {
    if (item.GetObjectCount() <= 0) return 0;
    GTable<GPrErrorWarningFixInfo> objects;
    try {
        query.GetAllObjectInfos(objects);
    } catch (const GDCException& e) {
        if (e.GetCode() == GPrReportQuery::kNoObjectInformation) return 0;
        throw;
    }
    if (objects.Count() == 0 || objects[0].GetPage() < 0) return 0;
    return objects[0].GetPage() + 1;
}

}  // namespace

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

const char* ListingCategoryName(int32_t category) {
    if (category < 0 || category >= GPrReportQuery::kCategoryCount) return "";
    return kIlCategoryNames[category];
}

void WriteItemListing(GPrReportQuery& query, const std::string& profile, std::ostream& out) {
    out << "profile\t" << EscapeListingField(profile) << "\n";
    out << "category\tpage\tmessage\tcount\n";
    for (int32_t category = 0; category < GPrReportQuery::kCategoryCount; ++category) {
        for (int32_t index = 0;; ++index) {
            GPrErrorWarningFixInfoSummary item;
            if (!IlGetItem(query, category, index, item)) break;
            const int32_t page = IlFirstPage(query, item);
            const int32_t count = item.GetInstanceCount() == -1 ? 1 : item.GetInstanceCount();
            out << ListingCategoryName(category) << '\t' << (page > 0 ? std::to_string(page) : std::string())
                << '\t' << EscapeListingField(item.GetMessage().ToStdString(GUTF8Encoding::Instance())) << '\t'
                << count << '\n';
        }
    }
}
