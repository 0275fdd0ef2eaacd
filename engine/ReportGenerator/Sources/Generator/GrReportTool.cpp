#include "GrReportTool.h"

GrReportTool::~GrReportTool() = default;
