/*
 * Gives every callback an empty body, so that a derived visitor overrides just the kinds it
 * handles and lets the others pass without effect.
 */
#include "GrValueVisitor.h"

GrValueVisitor::~GrValueVisitor() = default;
void GrValueVisitor::VisitViewingMode(const GrValueViewingMode&) {}
void GrValueVisitor::VisitReportItemString(const GrValueReportItemString&) {}
// Returns nothing, so an override cannot keep GrValueWithUnit::Accept from going on to the inner
// value.
void GrValueVisitor::BeginWithUnit(const GrValueWithUnit&) {}
void GrValueVisitor::VisitObjectInfo(const GrValueObjectInfo&) {}
void GrValueVisitor::VisitFileInfo(const GrValueFileInfo&) {}
void GrValueVisitor::VisitColorSpace(const GrValueColorSpace&) {}
void GrValueVisitor::VisitSize(const GrValueSize&) {}
void GrValueVisitor::BeginTable(const GrValueTable&) {}
void GrValueVisitor::VisitComparator(const GrValueComparator&) {}
void GrValueVisitor::VisitRect(const GrValueRect&) {}
void GrValueVisitor::VisitBuffer(const GrValueBuffer&) {}
void GrValueVisitor::VisitBool(const GrValueBool&) {}
void GrValueVisitor::VisitStringID(const GrValueStringID&) {}
void GrValueVisitor::VisitString(const GrValueString&) {}
void GrValueVisitor::VisitNumber(const GrValueNumber&) {}
void GrValueVisitor::VisitEmpty(const GrValueEmpty&) {}
// An override that undoes what BeginWithUnit set up should not assume that an inner value was
// visited in between.
void GrValueVisitor::EndWithUnit(const GrValueWithUnit&) {}
void GrValueVisitor::EndTable(const GrValueTable&) {}
