#pragma once
// Where the dictionary form of the certified history hangs: the catalog's
// private dictionary holds the history dictionary, whose "Sessions" lists
// the session streams; each stream's data is a session document whose
// catalog holds that session's record. A document carries this history only
// when both the private dictionary and the history dictionary are
// dictionaries. Values are read through GcwHistoryValues.
#include "GADict.h"

class GADoc;

namespace GcwHistoryFormat1 {

// The history dictionary; false (and an empty handle) without one.
bool FindHistory(const GADoc& doc, GADict& out);
bool HasHistory(const GADoc& doc);
// The catalog's private dictionary, made indirect when it is missing or is
// no dictionary.
GADict GetOrCreatePrivateDict(const GADoc& doc);
// The history dictionary, made indirect (with its private dictionary) when
// missing or no dictionary.
GADict GetOrCreateHistory(const GADoc& doc);
// The session record in a session document's catalog; false without one.
bool FindSessionRecord(const GADoc& sessionDoc, GADict& out);

}  // namespace GcwHistoryFormat1
