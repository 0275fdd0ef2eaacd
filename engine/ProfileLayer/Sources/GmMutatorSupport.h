#pragma once
// What stored action lists and profiles share besides the lock: their
// loading tests, dates compared as the texts they are stored as, and the
// deep copy of a root dictionary.
class GADict;
class GDate;
class GString;

// Whether `dict` holds the name `value` under `key`.
bool GmIsName(const GADict& dict, const char* key, const char* value);
// The same PDF date text, zone included.
bool GmSameDateText(const GDate& a, const GDate& b);
// Every key of `from` into `to`, each value deeply copied into the
// document of `to`.
void GmCopyKeys(const GADict& from, const GADict& to);
