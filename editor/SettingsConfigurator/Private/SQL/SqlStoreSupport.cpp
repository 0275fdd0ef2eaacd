#include "SqlStoreSupport.h"

#include <cstdlib>

#include "Uni16Conversions.h"

namespace SettingsConfigurator {

using namespace KvelDbaseLayer;

std::vector<CGenericRecord> SelectRows(CDbaseAccess* access, const std::string& table,
                                       const std::vector<std::string>& fields,
                                       const std::vector<SqlCondition>& conditions) {
    CSelectQuery<CGenericRecord> query(access);
    query.SetTable(table);
    for (const auto& field : fields) query.AddField(field, kDbaseStringID, "");
    for (size_t i = 0; i < conditions.size(); ++i) {
        const CDbaseString value(conditions[i].value);
        if (i == 0) {
            query.AddWhereClause(conditions[i].field, value, conditions[i].condition, 0);
        } else {
            query.AddAndWhereClause(conditions[i].field, value, conditions[i].condition, 0);
        }
    }
    query.Execute();
    std::vector<CGenericRecord> rows;
    for (uint32_t i = 0; i < query.GetRecordCount(); ++i) rows.push_back(query.GetRecord(i));
    return rows;
}

int32_t NumberOf(const std::string& text) { return static_cast<int32_t>(std::atoi(text.c_str())); }

std::string NameToUtf8(const uni16string& name, int32_t size) {
    std::vector<char> buffer(static_cast<size_t>(size));
    Uni16ToUtf8(name.c_str(), buffer.data(), size);
    return buffer.data();
}

uni16string NameFromUtf8(const std::string& text) {
    uni16string name;
    if (!KvelSys::Core::Utf8ToUni16String(text, name) || name.size() >= 1024) name.clear();
    return name;
}

}  // namespace SettingsConfigurator
