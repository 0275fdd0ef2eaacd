#pragma once
// Turns the internet kit's error codes into the network services' message
// codes. Three translations, for the FTP, HTTP and mail services; they share
// the rows of the socket and state errors and never fail.
#include <cstdint>

#include "GString.h"

// What an FTP operation was doing when the kit failed; decides the message
// of a code without a row of its own.
enum GNFtpOperationKind : int32_t {
    kGNFtpOther = 0,
    kGNFtpSetServer = 1,
    kGNFtpLogon = 2,
    kGNFtpBinaryMode = 3,
    kGNFtpUpload = 4,
    kGNFtpDownload = 5,
};

// The FTP translation. `lastReply` is the server's last reply line (only its
// first three characters count, for code 141), `passive` whether passive
// transfers are on; with `aborted` set the result is "aborted by user"
// whatever the code.
int32_t GNTranslateFtpError(int32_t kitCode, int32_t operationKind, bool aborted, const char* lastReply,
                            bool passive);
// The same, reading the last reply and the passive setting from the kit's
// FTP object.
int32_t GNTranslateFtpError(void* ftpHandle, int32_t kitCode, int32_t operationKind, bool aborted);

// The HTTP translation; `abortedByCaller` tells an interrupted request from
// one that timed out.
int32_t GNTranslateHttpError(int32_t kitCode, bool abortedByCaller);

// The mail translation.
int32_t GNTranslateMailError(int32_t kitCode);

// The text of a mail failure: the text of `contextCode` (0 for none, else
// 99600 or 99601) followed by the text of the translated kit code.
GString GNMailFailureText(int32_t contextCode, int32_t kitCode);
