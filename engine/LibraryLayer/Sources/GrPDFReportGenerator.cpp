#include "GrPDFReportGenerator.h"

#include <string>

#include "GUTF8Encoding.h"
#include "GflFlavorData.h"

namespace {

const char kGrLiveHelpPath[] = "/livehelp/livehelp.php?param=%1&language=%2";

GString& GrLiveHelpHost() {
    static GString host;
    return host;
}

GString& GrHelpLink() {
    static GString link;
    return link;
}

GPathName& GrDefaultTemplate() {
    static GPathName path;
    return path;
}

}  // namespace

void GrPDFReportGenerator::SetLiveHelpHost(const GString& host) { GrLiveHelpHost() = host; }
const GString& GrPDFReportGenerator::GetLiveHelpHost() { return GrLiveHelpHost(); }
void GrPDFReportGenerator::SetHelpLink(const GString& link) { GrHelpLink() = link; }
const GString& GrPDFReportGenerator::GetHelpLink() { return GrHelpLink(); }
void GrPDFReportGenerator::SetDefaultTemplate(const GPathName& path) { GrDefaultTemplate() = path; }
const GPathName& GrPDFReportGenerator::GetDefaultTemplate() { return GrDefaultTemplate(); }

GString GrPDFReportGenerator::BuildLiveHelpAddress(const GString& product) {
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    const int32_t major = flavor ? flavor->GetMajorVersion() : 0;
    const int32_t minor = flavor ? flavor->GetUpdateValue() : 0;
    const int32_t build = flavor ? flavor->GetBuildNumber() : 0;
    GString address(GrLiveHelpHost());
    address.Append(GString(kGrLiveHelpPath));
    address.Append(GString("&product="));
    address.Append(product);
    const std::string numbers = "&majornr=" + std::to_string(major) + "&minornr=" + std::to_string(minor) +
                                "&buildnr=" + std::to_string(build);
    address.Append(GString(numbers, GUTF8Encoding::Instance()));
    return address;
}

void SetDocumentPath(GrPDFReportGenerator& generator, const GPathName& path) { generator.fDocumentPath = path; }

void SetReportPath(GrPDFReportGenerator& generator, const GPathName& path) { generator.fReportPath = path; }
