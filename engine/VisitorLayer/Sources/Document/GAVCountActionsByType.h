#pragma once
// Walked over an object graph, it counts the action dictionaries by the
// code of their type (Named actions under the code of their "N" name when
// it has one); a dictionary whose "Type" is a name other than "Action" is
// not an action. An "S" outside the table counts as code 0 only when
// "Type" is "Action".
#include <cstdint>

#include "GAVisitor.h"
#include "GOVActionTypes.h"

class GAVCountActionsByType : public GAVisitor {
public:
    void BeginDict(const GADict& dict) override;

    int32_t GetCount(int32_t code) const { return code >= 0 && code < kActionTypeCount ? fCounts[code] : 0; }
    int32_t GetTotal() const { return fTotal; }

private:
    int32_t fCounts[kActionTypeCount] = {};
    int32_t fTotal = 0;
};
