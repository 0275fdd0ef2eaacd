#pragma once
// The English texts of the PDF and annotated reports, registered with the
// engine's string tables and looked up by id when a report is written.
#include <cstdint>

class GString;

// Registers the report texts for "enUS"; texts already registered under an
// id are kept.
void RegisterReportStrings();
// The number of texts that RegisterReportStrings registers.
int32_t ReportStringCount();
// The maker's web address that text 46030 ends with; none until one is set.
void SetMakerWebAddress(const GString& address);
