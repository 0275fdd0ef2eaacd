#pragma once
// The engine's built-in message tables: the names, descriptions and editor
// texts of the actions, the texts of the profile and action-list panels, the
// labels of the information reports and the messages that checks and fixes
// record. Nine tables, registered in a fixed order in WinAnsiEncoding when
// the visitor layer first starts: eight English ("enUS") and one neutral,
// whose texts every language shows alike. An id belongs to one table only;
// each table holds the ids of its roles:
//
//   1  messages and report labels with "%1".."%9" (300001..309320), 1200010
//   2  names of interactive edits (311000..311052) and action names
//      (400000..410722, except the ranges of table 4)
//   3  value words of the action editors (440000..441525)
//   4  action names, descriptions and editor texts (405000..405439,
//      433040..433430, 450000..451317, 470000..473850, 492150..493055,
//      494010..494580, 5203114)
//   5  the preflight-profile panel (4000..4150)
//   6  the action-list panel and editor (14000..14859)
//   7  messages with named variables (4300501..4310972): the successor of a
//      six-digit message has its id plus 4000000
//   8  messages of flattening, trapping and file handling (311700..312003)
//   9  neutral: the words of the report documents' information (10080..10104)
//
// The texts of an action, panel or editor come with it: each adds its rows
// to the table of their role.
#include <cstdint>

#include "GStringTable.h"

struct GOVMessageTable {
    const GStringTableItem* items;
    int32_t count;
    const char* language;
    const char* encoding;
};

namespace GOVMessageTables {

// The nine tables in the order of registration.
const GOVMessageTable* GetTables();
constexpr int32_t kTableCount = 9;

// Enters every table into the string tables, in order, without unescaping.
// Registering again stores the same texts under the same ids.
void Register();

}  // namespace GOVMessageTables
