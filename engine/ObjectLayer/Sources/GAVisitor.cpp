/*
 * Default behaviour for a walk's callbacks. Each typed visit, including the Begin calls, wraps its
 * argument in a plain GAObject handle and passes it to VisitObject, which does nothing here.
 * Index, key and End calls are empty and never reach VisitObject, so containers are not reported
 * again at their end. An override of a typed visit that skips the base call withholds those
 * objects from VisitObject.
 */
#include "GAVisitor.h"

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GAName.h"
#include "GANull.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"

GAVisitor::~GAVisitor() {}

void GAVisitor::VisitIndex(int32_t) {}

void GAVisitor::VisitKey(const GName&) {}

void GAVisitor::VisitOther(const GAObject& object) { VisitObject(GAObject(object)); }

void GAVisitor::VisitStream(const GAStream& stream) { VisitObject(GAObject(stream)); }

void GAVisitor::BeginDict(const GADict& dict) { VisitObject(GAObject(dict)); }

void GAVisitor::BeginArray(const GAArray& array) { VisitObject(GAObject(array)); }

void GAVisitor::VisitString(const GAString& string) { VisitObject(GAObject(string)); }

void GAVisitor::VisitName(const GAName& name) { VisitObject(GAObject(name)); }

void GAVisitor::VisitNumber(const GANumber& number) { VisitObject(GAObject(number)); }

void GAVisitor::VisitBool(const GABool& value) { VisitObject(GAObject(value)); }

void GAVisitor::VisitNull(const GANull& null) { VisitObject(GAObject(null)); }

void GAVisitor::VisitObject(const GAObject&) {}

void GAVisitor::EndStream(const GAStream&) {}

void GAVisitor::EndDict(const GADict&) {}

void GAVisitor::EndArray(const GAArray&) {}
