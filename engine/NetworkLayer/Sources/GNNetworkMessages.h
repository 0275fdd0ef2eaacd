#pragma once
// The English texts of the network services: the network table (10111000 to
// 10111174, without 10111164) and the mail table (99500 to 99601).
#include <cstdint>

#include "GStringTable.h"

constexpr int32_t kGNGeneralError = 10111000;
constexpr int32_t kGNInternalError = 10111001;
constexpr int32_t kGNNoConnection = 10111004;
constexpr int32_t kGNReadFailed = 10111006;
constexpr int32_t kGNTimedOut = 10111010;
constexpr int32_t kGNCanceledByClient = 10111016;
constexpr int32_t kGNLoginFailed = 10111026;
constexpr int32_t kGNRemoteFileUnavailable = 10111027;
constexpr int32_t kGNUploadFailed = 10111035;
constexpr int32_t kGNBinaryModeFailed = 10111057;
constexpr int32_t kGNFtpProtocolError = 10111110;
constexpr int32_t kGNKitNotLoaded = 10111147;  // "Failed to load IPWorks.dll"
constexpr int32_t kGNAbortedByUser = 10111172;
constexpr int32_t kGNNoPassiveFtp = 10111174;

constexpr int32_t kGNMailSending = 99502;
constexpr int32_t kGNMailServerContext = 99600;  // "Error while setting the SMTP server: "
constexpr int32_t kGNMailPortContext = 99601;    // "Error while setting the SMTP port: "

extern const GStringTableItem kGNNetworkMessages[];
extern const int32_t kGNNetworkMessageCount;
extern const GStringTableItem kGNMailMessages[];
extern const int32_t kGNMailMessageCount;

// Registers the tables for "enUS" in WinAnsiEncoding. An id that has a text
// already keeps it, so a second call changes nothing.
void GNRegisterNetworkMessages();
