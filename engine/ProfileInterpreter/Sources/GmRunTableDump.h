#pragma once
// A readable form of a run table: one line per visitor, in run order,
//
//   <line> <class> <identity> (<arguments>) level=<logging level> signoff=<0|1>
//
// for reviews of what a profile builds and for the interpreter's tests.
#include <string>

class GOVTable;
class GOVisitorBase;

std::string GmDumpRunTable(const GOVTable& table);
// One line without its number and newline.
std::string GmDumpVisitor(const GOVisitorBase& visitor);
