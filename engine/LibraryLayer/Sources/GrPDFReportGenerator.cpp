/*
 * Stores the help link and default template once for the whole process, while the document and
 * report paths belong to a single generator.
 */
#include "GrPDFReportGenerator.h"

namespace {

// Constructed on first use, so it can be reached during static initialisation as well. Getters
// return a reference to this one string, which shows later changes too.
GString& GrHelpLink() {
    static GString link;
    return link;
}

GPathName& GrDefaultTemplate() {
    static GPathName path;
    return path;
}

}  // namespace

void GrPDFReportGenerator::SetHelpLink(const GString& link) { GrHelpLink() = link; }
const GString& GrPDFReportGenerator::GetHelpLink() { return GrHelpLink(); }
void GrPDFReportGenerator::SetDefaultTemplate(const GPathName& path) { GrDefaultTemplate() = path; }
const GPathName& GrPDFReportGenerator::GetDefaultTemplate() { return GrDefaultTemplate(); }

void SetDocumentPath(GrPDFReportGenerator& generator, const GPathName& path) { generator.fDocumentPath = path; }

void SetReportPath(GrPDFReportGenerator& generator, const GPathName& path) { generator.fReportPath = path; }
