#pragma once
// The items of an FTP folder listing as callers get them, the receivers of
// items and of protocol lines, and the log that tells the server's kind from
// its greeting.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GNTexts.h"
#include "GTable.h"

struct GNFtpItem {
    bool folder = false;
    GBuffer name;
    GBuffer parentPath;  // the folder that was listed
    uint64_t size = 0;   // as the listing gave it

    void Clear();
    // The parent path, a "/" unless it is empty or ends with one, and the name.
    GBuffer GetFullPath() const;
};

class GNFtpItemCallback {
public:
    virtual ~GNFtpItemCallback();
    virtual void AddItem(const GNFtpItem& item);
};

// Keeps the items in listing order.
class GNFtpItemTable : public GNFtpItemCallback, public GTable<GNFtpItem> {
public:
    void AddItem(const GNFtpItem& item) override;
};

class GNFtpConnectionLog : public GNonCopyable {
public:
    virtual ~GNFtpConnectionLog();
    virtual void LogLine(const GBuffer& line) = 0;
};

// The server kinds a greeting names.
enum GNFtpServerKind : int32_t {
    kGNFtpServerNoGreeting = -2,
    kGNFtpServerUnknown = -1,
    kGNFtpServerCerberus = 0,
    kGNFtpServerPureFtpd = 1,
    kGNFtpServerRumpus = 2,
    kGNFtpServerMicrosoft = 3,
};

// Reads the first greeting ("220 ...") only; later lines change nothing.
class ServerIDTracker : public GNFtpConnectionLog {
public:
    void LogLine(const GBuffer& line) override;
    int32_t GetServerKind() const { return fKind; }

private:
    int32_t fKind = kGNFtpServerNoGreeting;
};
