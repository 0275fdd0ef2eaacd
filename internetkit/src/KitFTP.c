#include <curl/curl.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "KitObject.h"

/* FTP over libcurl. A logon opens the control connection and keeps it in the
   session's handle; the log-off closes it, which sends QUIT. */
enum {
    kConnected = 3,
    kPassive = 24,
    kPassword = 25,
    kServer = 27,
    kRemoteFolder = 28,
    kPort = 29,
    kTimeout = 31,
    kUser = 33,
    kMethodConfig = 4,
    kMethodInterrupt = 8,
    kMethodLogoff = 11,
    kMethodLogon = 12,
    kEventProtocolLine = 5
};

typedef struct KitFtpSession {
    CURL* curl;
} KitFtpSession;

static pthread_once_t gCurlOnce = PTHREAD_ONCE_INIT;
static int gCurlReady = 0;

static void StartCurl(void) { gCurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

/* Protocol lines go to the sink (event 5: direction, 0 from the client and
   1 from the server, then the line); the server's last line is kept. */
static int OnDebug(CURL* curl, curl_infotype type, char* data, size_t size, void* context) {
    KitObject* object = (KitObject*)context;
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    while (size > 0 && (data[size - 1] == '\n' || data[size - 1] == '\r')) --size;
    if (type == CURLINFO_HEADER_IN) {
        size_t n = size < sizeof object->lastReply - 1 ? size : sizeof object->lastReply - 1;
        memcpy(object->lastReply, data, n);
        object->lastReply[n] = 0;
    }
    char* line = (char*)malloc(size + 1);
    if (line == NULL) return 0;
    memcpy(line, data, size);
    line[size] = 0;
    void* params[2] = {(void*)(intptr_t)(type == CURLINFO_HEADER_IN ? 1 : 0), line};
    int lengths[2] = {0, (int)size};
    KitFire(object, kEventProtocolLine, 2, params, lengths);
    free(line);
    return 0;
}

static int OnProgress(void* context, curl_off_t a, curl_off_t b, curl_off_t c, curl_off_t d) {
    KitObject* object = (KitObject*)context;
    return atomic_load(&object->interruptRequested) ? 1 : 0;
}

static int ServerReplyCode(const KitObject* object) {
    const char* r = object->lastReply;
    if (r[0] < '0' || r[0] > '9' || r[1] < '0' || r[1] > '9' || r[2] < '0' || r[2] > '9') return 0;
    return (r[0] - '0') * 100 + (r[1] - '0') * 10 + (r[2] - '0');
}

/* The kit code of a failed transfer. */
static int CodeOfCurlResult(KitObject* object, CURL* curl, CURLcode result) {
    long osErrno = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
    switch (result) {
    case CURLE_OK: return 0;
    case CURLE_URL_MALFORMAT: return INETKIT_ERR_INVALID_HOST;
    case CURLE_COULDNT_RESOLVE_HOST: return INETKIT_ERR_HOST_NOT_FOUND;
    case CURLE_ABORTED_BY_CALLBACK: return INETKIT_ERR_TIMEOUT;
    case CURLE_OUT_OF_MEMORY: return INETKIT_ERR_NO_MEMORY;
    case CURLE_OPERATION_TIMEDOUT: {
        /* A time-out before the connection stood is the connect time-out. */
        double connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connectTime);
        return connectTime > 0 ? INETKIT_ERR_TIMEOUT : INETKIT_ERR_CONNECT_TIMEOUT;
    }
    case CURLE_COULDNT_CONNECT: {
        int code = KitSocketErrorCode((int)osErrno);
        return code != 0 ? code : INETKIT_ERR_REFUSED;
    }
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE: return INETKIT_ERR_LOCAL_FILE;
    default: break;
    }
    if (ServerReplyCode(object) >= 400) return INETKIT_ERR_SERVER_REPLY;
    int code = KitSocketErrorCode((int)osErrno);
    return code != 0 ? code : INETKIT_ERR_PROTOCOL;
}

static void CloseSession(KitObject* object) {
    if (object->ftp == NULL) return;
    /* One more turn on the open connection, which may not be kept: its
       closing sends QUIT while the lines still reach the sink. */
    CURL* curl = object->ftp->curl;
    curl_socket_t active = CURL_SOCKET_BAD;
    /* A connection the server has closed is not opened again for this. */
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &active) == CURLE_OK && active != CURL_SOCKET_BAD) {
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 1L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
        curl_easy_perform(curl);
    }
    curl_easy_cleanup(curl);
    free(object->ftp);
    object->ftp = NULL;
    KitStoreInt(object, kConnected, 0);
}

static int Logon(KitObject* object) {
    pthread_once(&gCurlOnce, StartCurl);
    if (!gCurlReady) return INETKIT_ERR_NO_MEMORY;
    CloseSession(object);
    object->lastReply[0] = 0;

    char* server = KitCopyText(object, kServer);
    char* user = KitCopyText(object, kUser);
    char* password = KitCopyText(object, kPassword);
    long long port = KitReadInt(object, kPort);
    long long timeout = KitReadInt(object, kTimeout);
    int code = 0;
    char url[300];
    if (server == NULL || user == NULL || password == NULL) {
        code = INETKIT_ERR_NO_MEMORY;
    } else if (!KitHostNameIsValid(server) || port <= 0 || port > 65535) {
        code = INETKIT_ERR_INVALID_HOST;
    } else if (KitHostNameIsReserved(server)) {
        code = INETKIT_ERR_HOST_NOT_FOUND;
    } else {
        /* The server name was checked above; user and password never go
           into the URL. */
        snprintf(url, sizeof url, "ftp://%s:%lld/", server, port);
    }
    KitFtpSession* session = NULL;
    if (code == 0) {
        session = (KitFtpSession*)calloc(1, sizeof(KitFtpSession));
        if (session == NULL || (session->curl = curl_easy_init()) == NULL) code = INETKIT_ERR_NO_MEMORY;
    }
    if (code == 0) {
        CURL* curl = session->curl;
        curl_easy_setopt(curl, CURLOPT_URL, url);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user[0] != 0 ? user : "anonymous");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password);
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        if (timeout > 0) {
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, (long)timeout);
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, (long)timeout);
        }
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, object);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, object);
        CURLcode result = curl_easy_perform(curl);
        if (result == CURLE_OK && atomic_load(&object->interruptRequested)) result = CURLE_ABORTED_BY_CALLBACK;
        code = CodeOfCurlResult(object, curl, result);
        if (code == 0) {
            const char* entry = NULL;
            curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry);
            code = KitStoreText(object, kRemoteFolder, entry != NULL && entry[0] != 0 ? entry : "/", -1);
        }
        if (code == 0) {
            object->ftp = session;
            session = NULL;
            KitStoreInt(object, kConnected, 1);
        }
    }
    if (session != NULL) {
        if (session->curl != NULL) curl_easy_cleanup(session->curl);
        free(session);
    }
    free(server);
    free(user);
    if (password != NULL) explicit_bzero(password, strlen(password));
    free(password);
    return code;
}

static int Configure(KitObject* object, int count, void* params[]) {
    if (count < 1 || params[0] == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    const char* setting = (const char*)params[0];
    static const char* const kKnown[] = {"CalculatePercentDone=", "InBufferSize=", "OutBufferSize="};
    for (size_t i = 0; i < sizeof kKnown / sizeof kKnown[0]; ++i)
        if (strncmp(setting, kKnown[i], strlen(kKnown[i])) == 0) return 0;
    return INETKIT_ERR_NOT_BUILT;
}

int KitFtpDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    switch (method) {
    case kMethodConfig: return Configure(object, count, params);
    case kMethodInterrupt: atomic_store(&object->interruptRequested, 1); return 0;
    case kMethodLogoff: CloseSession(object); return 0;
    case kMethodLogon: atomic_store(&object->interruptRequested, 0); return Logon(object);
    default: return INETKIT_ERR_NOT_BUILT;
    }
}

void KitFtpDestroy(KitObject* object) { CloseSession(object); }
