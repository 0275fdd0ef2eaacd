/*
 * Looks the default template up on each call and stores nothing, so a later default still takes
 * effect.
 */
#include "GPrCreateReportDocumentV2.h"

#include "GrPDFReportGenerator.h"

GPrCreateReportDocumentV2::~GPrCreateReportDocumentV2() = default;

GPathName GPrCreateReportDocumentV2::GetEffectiveTemplatePath() const {
    if (!fTemplatePath.GetString().IsEmpty()) return fTemplatePath;
    return GrPDFReportGenerator::GetDefaultTemplate();
}
