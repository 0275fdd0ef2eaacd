#include "GNErrorTranslation.h"

#include <cstring>

#include "GNNetworkMessages.h"
#include "GStringTable.h"
#include "InternetKit.h"

namespace {

struct Row {
    int32_t first;
    int32_t last;
    int32_t message;  // the message of `first`; a range counts up from it
};

int32_t Lookup(const Row* rows, size_t count, int32_t code) {
    for (size_t i = 0; i < count; ++i)
        if (code >= rows[i].first && code <= rows[i].last) return rows[i].message + (code - rows[i].first);
    return 0;
}

template <size_t N>
int32_t Lookup(const Row (&rows)[N], int32_t code) {
    return Lookup(rows, N, code);
}

// The rows every service shares.
const Row kShared[] = {
    {100, 100, 10111118},     {101, 101, 10111109},     {102, 102, 10111003},     {104, 104, 10111120},
    {106, 106, 10111121},     {107, 107, 10111122},     {1119, 1119, 10111122},   {109, 109, 10111123},
    {112, 112, 10111124},     {116, 116, 10111125},     {117, 117, 10111126},     {118, 118, 10111105},
    {135, 135, 10111062},     {10035, 10035, 10111062}, {211, 213, 10111127},     {1105, 1105, 10111130},
    {1117, 1117, 10111131},   {1120, 1120, 10111132},   {10004, 10004, 10111116}, {10009, 10009, 10111133},
    {10013, 10013, 10111052}, {10014, 10014, 10111005}, {10022, 10022, 10111030}, {10024, 10024, 10111061},
    {10036, 10071, 10111063}, {10092, 10093, 10111099}, {11001, 11004, 10111101},
};

const Row kFtpOnly[] = {
    {105, 105, 10111001}, {10091, 10091, 10111001}, {142, 142, 10111111}, {143, 143, 10111106},
    {144, 144, 10111134}, {145, 145, 10111142},     {146, 146, 10111112}, {147, 147, 10111113},
    {301, 301, 10111135}, {302, 302, 10111023},     {311, 311, 10111114}, {312, 312, 10111115},
};

// 301 is missing: its message depends on who ended the request.
const Row kHttpOnly[] = {
    {143, 143, 10111106}, {151, 151, 10111145}, {152, 152, 10111021}, {153, 153, 10111107},
    {155, 155, 10111117}, {156, 156, 10111143}, {302, 302, 10111119}, {10091, 10091, 10111144},
};

const Row kMailOnly[] = {
    {3, 6, 10111150},     {161, 166, 10111136}, {169, 169, 10111148}, {170, 170, 10111149},
    {280, 289, 10111154}, {301, 301, 10111135}, {302, 302, 10111119},
};

bool ReplyStartsWith(const char* reply, const char* code) {
    return reply != nullptr && std::strncmp(reply, code, 3) == 0;
}

}  // namespace

int32_t GNTranslateFtpError(int32_t kitCode, int32_t operationKind, bool aborted, const char* lastReply,
                            bool passive) {
    if (aborted) return kGNAbortedByUser;
    if (kitCode == INETKIT_ERR_SERVER_REPLY) {
        if (ReplyStartsWith(lastReply, "550") || ReplyStartsWith(lastReply, "450")) return kGNRemoteFileUnavailable;
        if (ReplyStartsWith(lastReply, "530")) return kGNLoginFailed;
        if (ReplyStartsWith(lastReply, "425")) return passive ? kGNNoPassiveFtp : kGNFtpProtocolError;
        return kGNFtpProtocolError;
    }
    if (int32_t message = Lookup(kFtpOnly, kitCode)) return message;
    if (int32_t message = Lookup(kShared, kitCode)) return message;
    switch (operationKind) {
    case kGNFtpSetServer: return kGNNoConnection;
    case kGNFtpLogon: return kGNLoginFailed;
    case kGNFtpBinaryMode: return kGNBinaryModeFailed;
    case kGNFtpUpload: return kGNUploadFailed;
    case kGNFtpDownload: return kGNReadFailed;
    default: return kGNInternalError;
    }
}

int32_t GNTranslateFtpError(void* ftpHandle, int32_t kitCode, int32_t operationKind, bool aborted) {
    const char* reply = FTP_GetLastError(ftpHandle);
    const bool passive = reinterpret_cast<intptr_t>(FTP_Get(ftpHandle, 24, 0, nullptr)) != 0;
    return GNTranslateFtpError(kitCode, operationKind, aborted, reply, passive);
}

int32_t GNTranslateHttpError(int32_t kitCode, bool abortedByCaller) {
    if (kitCode == INETKIT_ERR_TIMEOUT) return abortedByCaller ? kGNCanceledByClient : kGNTimedOut;
    if (int32_t message = Lookup(kHttpOnly, kitCode)) return message;
    if (int32_t message = Lookup(kShared, kitCode)) return message;
    return kGNInternalError;
}

int32_t GNTranslateMailError(int32_t kitCode) {
    if (int32_t message = Lookup(kMailOnly, kitCode)) return message;
    if (int32_t message = Lookup(kShared, kitCode)) return message;
    return kGNInternalError;
}

GString GNMailFailureText(int32_t contextCode, int32_t kitCode) {
    GString text;
    if (contextCode != 0) text.Append(GStringTable::GetString(contextCode));
    text.Append(GStringTable::GetString(GNTranslateMailError(kitCode)));
    return text;
}
