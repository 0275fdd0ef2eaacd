#include "GNFtpItem.h"

#include "GString.h"
#include "GUTF8Encoding.h"

void GNFtpItem::Clear() {
    folder = false;
    name.Clear();
    parentPath.Clear();
    size = 0;
}

GBuffer GNFtpItem::GetFullPath() const {
    std::string parent = GNToStd(parentPath);
    if (parent.empty()) return name;
    if (parent.back() != '/') parent += '/';
    return GNToBuffer(parent + GNToStd(name));
}

GNFtpItemCallback::~GNFtpItemCallback() = default;

void GNFtpItemCallback::AddItem(const GNFtpItem&) {}

void GNFtpItemTable::AddItem(const GNFtpItem& item) { Append(item); }

GNFtpConnectionLog::~GNFtpConnectionLog() = default;

void ServerIDTracker::LogLine(const GBuffer& line) {
    const std::string text = GNToStd(line);
    if (fKind != kGNFtpServerNoGreeting || text.compare(0, 3, "220") != 0) return;
    GString rest(text.substr(3), GUTF8Encoding::Instance());
    rest.ConvertToUnicode();
    rest.ToLower();
    const std::string lower = rest.ToStdString(GUTF8Encoding::Instance());
    if (lower.find("pure-ftpd") != std::string::npos) fKind = kGNFtpServerPureFtpd;
    else if (lower.find("cerberus") != std::string::npos) fKind = kGNFtpServerCerberus;
    else if (lower.find("rumpus") != std::string::npos) fKind = kGNFtpServerRumpus;
    else if (lower.find("microsoft ftp service") != std::string::npos) fKind = kGNFtpServerMicrosoft;
    else fKind = kGNFtpServerUnknown;
}
