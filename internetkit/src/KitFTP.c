/*
 * Drives an FTP client on one libcurl easy handle that stays open from logon to log-off. KitFtpDo
 * receives a method number and passes it to Logon, CloseSession, List, Transfer or RunCommands,
 * whose inputs are partly arguments and partly the object's stored properties. After logon a turn
 * builds a URL, calls PrepareTurn to reset the handle, sets its own options and calls Perform, so
 * options set before PrepareTurn would be lost. While libcurl runs, its callbacks send protocol
 * lines, progress and listing entries to the sink, keep the last reply for error codes and poll
 * the interrupt flag.
 */
#include <curl/curl.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "KitObject.h"

/* FTP over libcurl. A logon opens the control connection and keeps it in the
   session's handle; the log-off closes it, which sends QUIT. */
enum {
    /* Properties, methods and events are numbered separately, so one value can occur in more than
       one role: 5 is both the delete method and the protocol line event, and 15 is both the proxy
       host property and the rename method. */
    kConnected = 3,
    kLocalFile = 21,
    kOverwrite = 23,
    kPassive = 24,
    kPassword = 25,
    kServer = 27,
    kRemoteFolder = 28,
    kPort = 29,
    kTimeout = 31,
    kUser = 33,
    kProxyType = 14,
    kProxyHost = 15,
    kProxyPassword = 16,
    kProxyPort = 17,
    kProxyUser = 18,
    kRemoteFile = 26,
    kTransferMode = 32,
    kMethodDelete = 5,
    kMethodDownload = 7,
    kMethodNameList = 9,
    kMethodList = 10,
    kMethodMakeFolder = 13,
    kMethodRemoveFolder = 14,
    kMethodRename = 15,
    kMethodUpload = 19,
    kEventListEntry = 2,
    kEventTransfer = 7,
    kMethodConfig = 4,
    kMethodInterrupt = 8,
    kMethodLogoff = 11,
    kMethodLogon = 12,
    kEventProtocolLine = 5
};

/* Exists only while a logon stands: object->ftp is NULL before a successful logon and after
   CloseSession, and the methods that need a connection test exactly that. */
typedef struct KitFtpSession {
    /* Owned by the session. The control connection lives inside this handle, so cleaning the
       handle up also ends the connection. */
    CURL* curl;
    char base[300]; /* "ftp://server:port" */
    /* While a transfer runs: its direction (0 download, 1 upload) and the
       bytes moved so far that were reported last. */
    int transferring;
    int direction;
    long long reported;
} KitFtpSession;

/* Handles one line without its line end. A server line is first kept as the last reply, then the
   line goes to the sink as a NUL-terminated copy. Empty lines are dropped, so the gap between CR
   and LF neither raises an event nor wipes the last reply. */
static void ProtocolLine(KitObject* object, curl_infotype type, const char* data, size_t size) {
    static const char kProxyCredentials[] = "Proxy-Authorization:";
    static const char kHidden[] = "Proxy-Authorization: ********";
    if (size == 0) return;
    if (type == CURLINFO_HEADER_IN) {
        /* A longer reply is cut to fit with its NUL. The code digits stand at the front, so
           ServerReplyCode still finds them. */
        size_t n = size < sizeof object->lastReply - 1 ? size : sizeof object->lastReply - 1;
        memcpy(object->lastReply, data, n);
        object->lastReply[n] = 0;
    }
    /* The proxy's credentials never reach a log. */
    const size_t prefix = sizeof kProxyCredentials - 1;
    if (type == CURLINFO_HEADER_OUT && size >= prefix && strncasecmp(data, kProxyCredentials, prefix) == 0) {
        data = kHidden;
        size = sizeof kHidden - 1;
    }
    char* line = (char*)malloc(size + 1);
    /* Without memory the sink misses this line, but the reply was stored above and error codes
       still work. */
    if (line == NULL) return;
    memcpy(line, data, size);
    line[size] = 0;
    void* params[2] = {(void*)(intptr_t)(type == CURLINFO_HEADER_IN ? 1 : 0), line};
    int lengths[2] = {0, (int)size};
    KitFire(object, kEventProtocolLine, 2, params, lengths);
    free(line);
}

/* Protocol lines go to the sink one by one (event 5: direction, 0 from the
   client and 1 from the server, then the line); the server's last line is
   kept. A proxy's request comes as one block of lines. */
static int OnDebug(CURL* curl, curl_infotype type, char* data, size_t size, void* context) {
    KitObject* object = (KitObject*)context;
    (void)curl;
    /* Only protocol text is of interest here. libcurl also passes its own remarks and the
       transferred data to this callback. */
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    size_t start = 0;
    /* Runs one step past the end so that a last piece without a line end is reported too. "226
       Done" with CR LF is 10 bytes: the cut at index 8 gives the line, and those at 9 and 10 give
       empty pieces that ProtocolLine ignores. */
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n' && data[i] != '\r') continue;
        ProtocolLine(object, type, data + start, i - start);
        start = i + 1;
    }
    return 0;
}

/* libcurl calls this repeatedly during a turn, also when nothing has moved. An event goes out only
   when the count differs from the last one reported. During logon object->ftp is still NULL, so
   then only the interrupt flag is looked at. */
static int OnProgress(void* context, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    KitObject* object = (KitObject*)context;
    KitFtpSession* session = object->ftp;
    if (session != NULL && session->transferring) {
        long long moved = session->direction == 1 ? (long long)ulnow : (long long)dlnow;
        if (moved != session->reported) {
            session->reported = moved;
            /* The direction travels in the pointer itself, the count as the address of a local
               64-bit value that is gone once the event returns. */
            void* params[2] = {(void*)(intptr_t)session->direction, &moved};
            int lengths[2] = {0, (int)sizeof moved};
            KitFire(object, kEventTransfer, 2, params, lengths);
        }
    }
    /* A non-zero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which becomes the
       time-out code. The flag may be set from another thread, hence the atomic read. */
    return atomic_load(&object->interruptRequested) ? 1 : 0;
}

/* The three digits at the front of the last reply, or 0 if there are none: "550 No such file"
   gives 550. On an empty or short text the tests stop at the NUL and read no further. */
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
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY: return INETKIT_ERR_PROXY;
    case CURLE_ABORTED_BY_CALLBACK: return INETKIT_ERR_TIMEOUT;
    case CURLE_OUT_OF_MEMORY: return INETKIT_ERR_NO_MEMORY;
    case CURLE_OPERATION_TIMEDOUT: {
        /* A time-out before the connection stood is the connect time-out. */
        double connectTime = 0;
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connectTime);
        return connectTime > 0 ? INETKIT_ERR_TIMEOUT : INETKIT_ERR_CONNECT_TIMEOUT;
    }
    case CURLE_COULDNT_CONNECT: {
        /* The socket error tells more than libcurl's general result. Refused is the answer when
           the system gave no error that maps to a kit code. */
        int code = KitSocketErrorCode((int)osErrno);
        return code != 0 ? code : INETKIT_ERR_REFUSED;
    }
    case CURLE_READ_ERROR:
    case CURLE_WRITE_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE: return INETKIT_ERR_LOCAL_FILE;
    default: break;
    }
    /* Reached for results without a case of their own, such as a failed command or a denied file.
       A reply of 400 or more means the server said no; otherwise a socket error is tried, and last
       the protocol error. This relies on lastReply having been emptied before the turn. */
    if (ServerReplyCode(object) >= 400) return INETKIT_ERR_SERVER_REPLY;
    int code = KitSocketErrorCode((int)osErrno);
    return code != 0 ? code : INETKIT_ERR_PROTOCOL;
}

static void PrepareTurn(KitObject* object, const char* url);

/* Ends the logon, if there is one, and frees the session. Log-off, destruction and a new logon all
   come here, and without a session it does nothing. */
static void CloseSession(KitObject* object) {
    if (object->ftp == NULL) return;
    /* One more turn on the open connection, which may not be kept: its
       closing sends QUIT while the lines still reach the sink. */
    CURL* curl = object->ftp->curl;
    curl_socket_t active = CURL_SOCKET_BAD;
    /* A connection the server has closed is not opened again for this. */
    if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &active) == CURLE_OK && active != CURL_SOCKET_BAD) {
        char url[sizeof object->ftp->base + 4];
        snprintf(url, sizeof url, "%s/", object->ftp->base);
        /* Has to come before the options below, since it sets NOBODY back to 0 and the response
           time-out back to the property's value. */
        PrepareTurn(object, url);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        /* A server that no longer answers may hold up the log-off only briefly. These options need
           no resetting, because the handle is destroyed right after this turn, whose result is
           ignored. */
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 1L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 1L);
        curl_easy_perform(curl);
    }
    curl_easy_cleanup(curl);
    free(object->ftp);
    object->ftp = NULL;
    KitStoreInt(object, kConnected, 0);
}

/* Opens a new connection in a session of its own and hands it to the object only when everything
   has worked. Each step runs only while code is still 0, and all failures meet in the common
   clean-up at the end. An earlier session is closed first, even if the new logon then fails. */
static int Logon(KitObject* object) {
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
        /* Only the logon may change the session's server. */
    }
    KitFtpSession* session = NULL;
    if (code == 0) {
        session = (KitFtpSession*)calloc(1, sizeof(KitFtpSession));
        if (session == NULL || (session->curl = KitNewCurl(object, "ftp")) == NULL) code = INETKIT_ERR_NO_MEMORY;
    }
    if (code == 0) {
        /* Names the properties that hold this kind's proxy settings. A failure to apply them stops
           the logon before anything is sent. */
        static const KitProxyProperties proxy = {kProxyHost, kProxyPort, kProxyUser, kProxyPassword, kProxyType};
        code = KitUseProxy(object, session->curl, &proxy);
    }
    if (code == 0) {
        CURL* curl = session->curl;
        curl_easy_setopt(curl, CURLOPT_URL, url);
        /* Enters a folder with a single CWD for its whole path rather than one for each level. */
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, (long)CURLFTPMETHOD_SINGLECWD);
        /* No listing or file is wanted here: the turn connects, logs in and leaves the connection
           open in the handle. */
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user[0] != 0 ? user : "anonymous");
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password);
        /* Passive connections are asked for with PASV instead of EPSV. */
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
        /* A time-out of zero or less leaves libcurl's own defaults in force. */
        if (timeout > 0) {
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, (long)timeout);
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, (long)timeout);
        }
        /* libcurl calls the debug function only in verbose mode. Without it the sink would get no
           protocol lines and lastReply would stay empty, so refusals could no longer be told from
           other errors. */
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnDebug);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, object);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, object);
        CURLcode result = curl_easy_perform(curl);
        /* An interrupt that arrives after the last progress call would otherwise pass unnoticed
           and the logon would count as successful. */
        if (result == CURLE_OK && atomic_load(&object->interruptRequested)) result = CURLE_ABORTED_BY_CALLBACK;
        code = CodeOfCurlResult(object, curl, result);
        if (code == 0) {
            const char* entry = NULL;
            /* The folder the server reported after login becomes the remote folder, or "/" if it
               reported none. The text belongs to the handle, so it is stored before the handle can
               be cleaned up. */
            curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry);
            code = KitStoreText(object, kRemoteFolder, entry != NULL && entry[0] != 0 ? entry : "/", -1);
        }
        if (code == 0) {
            /* Later turns build their URLs from this copy, so changing the server property does
               not redirect a connection that already stands. */
            snprintf(session->base, sizeof session->base, "ftp://%s:%lld", server, port);
            object->ftp = session;
            /* The object owns the session from here on; clearing the local pointer keeps the
               clean-up below from freeing it. */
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
    /* A plain memset just before free could be optimised away; explicit_bzero is not. */
    if (password != NULL) explicit_bzero(password, strlen(password));
    free(password);
    return code;
}

/* Accepts the known settings by their prefix, "InBufferSize=4096" for one, but stores nothing and
   leaves the transfer unchanged. Case and the "=" must match. */
static int Configure(KitObject* object, int count, void* params[]) {
    if (count < 1 || params[0] == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    const char* setting = (const char*)params[0];
    static const char* const kKnown[] = {"CalculatePercentDone=", "InBufferSize=", "OutBufferSize="};
    for (size_t i = 0; i < sizeof kKnown / sizeof kKnown[0]; ++i)
        if (strncmp(setting, kKnown[i], strlen(kKnown[i])) == 0) return 0;
    return INETKIT_ERR_NOT_BUILT;
}

/* A path of the server: absolute as it is, else inside the remote folder. */
static char* ServerPath(KitObject* object, const char* path) {
    /* NULL and "" both stand for the remote folder itself. */
    if (path == NULL) path = "";
    if (path[0] == '/') return strdup(path);
    char* folder = KitCopyText(object, kRemoteFolder);
    if (folder == NULL) return NULL;
    size_t n = strlen(folder), m = strlen(path);
    /* The three extra bytes are a leading "/", a separating "/" and the final NUL. */
    char* joined = (char*)malloc(n + m + 3);
    if (joined != NULL) {
        memcpy(joined, folder[0] == '/' ? "" : "/", folder[0] == '/' ? 0 : 1);
        size_t at = folder[0] == '/' ? 0 : 1;
        memcpy(joined + at, folder, n);
        at += n;
        /* Adds a separator only where one is missing: "/pub" and "a.txt" give "/pub/a.txt", while
           "/" and "a.txt" give "/a.txt". An empty path adds nothing, so "/pub" stays "/pub". */
        if (m > 0 && (at == 0 || joined[at - 1] != '/')) joined[at++] = '/';
        memcpy(joined + at, path, m);
        joined[at + m] = 0;
    }
    free(folder);
    return joined;
}

/* Control characters would end a command early and start another. */
static int HasControlCharacters(const char* text) { return KitHasControlCharacters(text); }

/* The URL of an absolute server path (folder: with a final "/"). Each byte
   other than unreserved ones and "/" is percent-encoded; "%2F" keeps the
   path absolute rather than inside the logon folder. */
static char* UrlOf(KitFtpSession* session, const char* path, int folder) {
    /* NULL is returned for a missing path, for control characters and when memory runs out;
       callers report all of these as a bad argument. */
    if (path == NULL || HasControlCharacters(path)) return NULL;
    while (path[0] == '/') ++path;
    size_t n = strlen(path);
    /* Room for the worst case: three bytes for each byte of the path, four for "/%2F", a final "/"
       and the NUL. */
    char* url = (char*)malloc(strlen(session->base) + 3 * n + 8);
    if (url == NULL) return NULL;
    char* out = url + sprintf(url, "%s/%%2F", session->base);
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)path[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            *out++ = (char)c;
        } else {
            *out++ = '%';
            *out++ = hex[c >> 4];
            *out++ = hex[c & 15];
        }
    }
    /* libcurl takes an FTP URL that ends in "/" as a folder and any other as a file. */
    if (folder && (n == 0 || path[n - 1] != '/')) *out++ = '/';
    *out = 0;
    return url;
}

/* Claims to have taken all the data. Without a write function of its own libcurl would print the
   data to standard output. */
static size_t Discard(char* data, size_t size, size_t count, void* context) { return size * count; }

/* One turn on the logged-on connection: every option a method may have
   changed goes back to its default. */
static void PrepareTurn(KitObject* object, const char* url) {
    CURL* curl = object->ftp->curl;
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, NULL);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, NULL);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, NULL);
    curl_easy_setopt(curl, CURLOPT_READDATA, NULL);
    /* -1 means that the size is unknown; an upload sets the real one. */
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, (curl_off_t)-1);
    /* NULL selects passive mode. "-" selects active mode with the machine's default address. */
    curl_easy_setopt(curl, CURLOPT_FTPPORT, KitReadInt(object, kPassive) != 0 ? NULL : "-");
    long long timeout = KitReadInt(object, kTimeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout > 0 ? (long)timeout : 0L);
    object->ftp->transferring = 0;
    /* No real count is -1, so the first progress call of a transfer raises an event even at 0
       bytes. */
    object->ftp->reported = -1;
}

static int Perform(KitObject* object) {
    CURL* curl = object->ftp->curl;
    /* A reply left from an earlier turn, say 550, would otherwise be taken as the cause of this
       turn's failure. */
    object->lastReply[0] = 0;
    CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK && atomic_load(&object->interruptRequested)) result = CURLE_ABORTED_BY_CALLBACK;
    object->ftp->transferring = 0;
    return CodeOfCurlResult(object, curl, result);
}

/* Runs commands in a folder of the server (NULL: the remote folder). */
static int RunCommands(KitObject* object, const char* folder, const char* first, const char* firstArg,
                       const char* second, const char* secondArg) {
    if (object->ftp == NULL) return INETKIT_ERR_PROTOCOL;
    /* Checked here because the arguments go into raw command lines, not through UrlOf, which would
       refuse them itself. */
    if ((firstArg != NULL && HasControlCharacters(firstArg)) || (secondArg != NULL && HasControlCharacters(secondArg)))
        return INETKIT_ERR_BAD_ARGUMENT;
    char* path = ServerPath(object, folder);
    char* url = path != NULL ? UrlOf(object->ftp, path, 1) : NULL;
    free(path);
    if (url == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    struct curl_slist* commands = NULL;
    int code = 0;
    char* line = NULL;
    for (int i = 0; i < 2 && code == 0; ++i) {
        const char* verb = i == 0 ? first : second;
        const char* arg = i == 0 ? firstArg : secondArg;
        if (verb == NULL) continue;
        line = (char*)malloc(strlen(verb) + strlen(arg) + 2);
        if (line == NULL) {
            code = INETKIT_ERR_NO_MEMORY;
            break;
        }
        sprintf(line, "%s %s", verb, arg);
        /* curl_slist_append copies the text, so the line can be freed at once. On failure it
           returns NULL and leaves the old list intact, which is why commands is replaced only on
           success. */
        struct curl_slist* grown = curl_slist_append(commands, line);
        free(line);
        if (grown == NULL) code = INETKIT_ERR_NO_MEMORY;
        else commands = grown;
    }
    if (code == 0) {
        PrepareTurn(object, url);
        curl_easy_setopt(object->ftp->curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(object->ftp->curl, CURLOPT_QUOTE, commands);
        code = Perform(object);
        /* The handle keeps just the pointer to the list, which is freed below. */
        curl_easy_setopt(object->ftp->curl, CURLOPT_QUOTE, NULL);
    }
    curl_slist_free_all(commands);
    free(url);
    return code;
}

/* Setting the remote folder on a logged-on connection enters it: a folder
   the server does not enter is refused and the setting stays as it was. */
int KitFtpSetFolder(KitObject* object, const char* value, int length) {
    if (value == NULL) value = "";
    /* Without a connection the value cannot be tried, so it is stored as given, relative or not. */
    if (object->ftp == NULL) return KitStoreText(object, kRemoteFolder, value, length);
    char* given = (char*)malloc((size_t)(length < 0 ? strlen(value) : (size_t)length) + 1);
    if (given == NULL) return INETKIT_ERR_NO_MEMORY;
    size_t n = length < 0 ? strlen(value) : (size_t)length;
    memcpy(given, value, n);
    given[n] = 0;
    /* A zero byte inside the value would cut the path short, so such a value leaves path NULL and
       ends as a bad argument. */
    char* path = memchr(given, 0, n) == NULL ? ServerPath(object, given) : NULL;
    free(given);
    char* url = path != NULL ? UrlOf(object->ftp, path, 1) : NULL;
    int code = 0;
    if (url == NULL) {
        code = INETKIT_ERR_BAD_ARGUMENT;
    } else {
        PrepareTurn(object, url);
        curl_easy_setopt(object->ftp->curl, CURLOPT_NOBODY, 1L);
        code = Perform(object);
    }
    /* What is stored is the joined absolute path, so "sub" set while in "/pub" leaves "/pub/sub",
       and later relative paths start from there. */
    if (code == 0) code = KitStoreText(object, kRemoteFolder, path, -1);
    free(url);
    free(path);
    return code;
}

/* The listing's lines, cut at line ends, each to the sink as a listing
   entry: (line, name, folder flag, size or NULL, time text). */
typedef struct Listing {
    KitObject* object;
    int namesOnly;
    /* Received bytes whose line is not complete yet; length counts them without a final NUL. List
       frees the buffer. */
    char* pending;
    size_t length;
    int failed;
} Listing;

static const char* SkipBlanks(const char* c) {
    while (*c == ' ' || *c == '\t') ++c;
    return c;
}
static const char* SkipToken(const char* c) {
    while (*c != 0 && *c != ' ' && *c != '\t') ++c;
    return c;
}

/* The "total <blocks>" line that some servers put before their entries. */
static int IsTotalLine(const char* line) {
    if (strncmp(line, "total ", 6) != 0 || line[6] == 0) return 0;
    for (const char* c = line + 6; *c != 0; ++c)
        if (*c < '0' || *c > '9') return 0;
    return 1;
}

/* Splits one line into its fields and fires one event. With names only, or when neither known
   layout fits, the whole line serves as the name, with no size and an empty time text. */
static void ReportEntry(Listing* listing, char* line) {
    if (line[0] == 0 || (!listing->namesOnly && IsTotalLine(line))) return;
    const char* name = line;
    size_t nameLength = strlen(line);
    int folder = 0;
    long long size = 0;
    int haveSize = 0;
    char timeText[64] = "";
    if (!listing->namesOnly) {
        const char* tokens[9];
        const char* c = SkipBlanks(line);
        int count = 0;
        /* Stores where each field starts without cutting the line. As the last field is not ended,
           a name taken from it keeps its blanks, as in "my file.txt". */
        while (*c != 0 && count < 9) {
            tokens[count++] = c;
            c = SkipBlanks(SkipToken(c));
        }
        int dos = count >= 4 && strlen(line) > 8 && line[2] == '-' && line[5] == '-';
        if (dos) {
            /* "MM-DD-YY  HH:MMxM  <DIR>|size  name" */
            folder = strncmp(tokens[2], "<DIR>", 5) == 0;
            if (!folder) {
                size = strtoll(tokens[2], NULL, 10);
                haveSize = 1;
            }
            /* The date and time fields joined by one blank, such as "01-31-24 10:15AM". */
            snprintf(timeText, sizeof timeText, "%.*s %.*s", (int)(SkipToken(tokens[0]) - tokens[0]), tokens[0],
                     (int)(SkipToken(tokens[1]) - tokens[1]), tokens[1]);
            name = tokens[3];
            nameLength = strlen(name);
        } else if (count == 9 && strchr("-dlcbps", tokens[0][0]) != NULL) {
            /* "perms links owner group size month day time|year name" */
            folder = tokens[0][0] == 'd';
            size = strtoll(tokens[4], NULL, 10);
            haveSize = 1;
            /* Copies from the month to the end of the time or year in one piece, so blanks between
               them stay as the server sent them: "Jan  5 10:00". */
            snprintf(timeText, sizeof timeText, "%.*s", (int)(SkipToken(tokens[7]) - tokens[5]), tokens[5]);
            name = tokens[8];
            nameLength = strlen(name);
            if (tokens[0][0] == 'l') {
                /* A link's name ends before its target: "a -> b" is reported as "a". The first
                   parameter of the event still has the full line. */
                const char* arrow = strstr(name, " -> ");
                if (arrow != NULL) nameLength = (size_t)(arrow - name);
            }
        }
    }
    char* nameCopy = (char*)malloc(nameLength + 1);
    if (nameCopy == NULL) {
        listing->failed = 1;
        return;
    }
    memcpy(nameCopy, name, nameLength);
    nameCopy[nameLength] = 0;
    /* A NULL size tells an entry without a size from an empty file. All pointers are valid only
       while the event runs. */
    void* params[5] = {line, nameCopy, (void*)(intptr_t)folder, haveSize ? &size : NULL, timeText};
    int lengths[5] = {(int)strlen(line), (int)nameLength, 0, haveSize ? (int)sizeof size : 0, (int)strlen(timeText)};
    KitFire(listing->object, kEventListEntry, 5, params, lengths);
    free(nameCopy);
}

/* Reports the complete lines in pending and moves the rest to the front. After "a", CR LF, "b" it
   reports "a" and keeps "b" until more data comes; with final set, "b" is reported as well, for
   servers that do not end their last line. */
static void ReportLines(Listing* listing, int final) {
    size_t start = 0;
    for (size_t i = 0; i < listing->length; ++i) {
        if (listing->pending[i] != '\n') continue;
        size_t end = i;
        if (end > start && listing->pending[end - 1] == '\r') --end;
        listing->pending[end] = 0;
        ReportEntry(listing, listing->pending + start);
        start = i + 1;
    }
    if (final && start < listing->length) {
        listing->pending[listing->length] = 0;
        ReportEntry(listing, listing->pending + start);
        start = listing->length;
    }
    memmove(listing->pending, listing->pending + start, listing->length - start);
    listing->length -= start;
}

static size_t CollectListing(char* data, size_t size, size_t count, void* context) {
    Listing* listing = (Listing*)context;
    size_t n = size * count;
    /* libcurl delivers pieces that can break anywhere, even inside a name, so each is appended to
       what is left. The extra byte is for the NUL that ReportLines writes behind an unfinished
       last line. */
    char* grown = (char*)realloc(listing->pending, listing->length + n + 1);
    if (grown == NULL) {
        listing->failed = 1;
        return 0;
    }
    listing->pending = grown;
    memcpy(listing->pending + listing->length, data, n);
    listing->length += n;
    ReportLines(listing, 0);
    /* Returning fewer bytes than were given makes libcurl end the transfer with a write error. */
    return listing->failed ? 0 : n;
}

static int List(KitObject* object, int namesOnly) {
    if (object->ftp == NULL) return INETKIT_ERR_PROTOCOL;
    char* path = ServerPath(object, "");
    char* url = path != NULL ? UrlOf(object->ftp, path, 1) : NULL;
    free(path);
    if (url == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    Listing listing = {object, namesOnly, NULL, 0, 0};
    PrepareTurn(object, url);
    curl_easy_setopt(object->ftp->curl, CURLOPT_DIRLISTONLY, namesOnly ? 1L : 0L);
    curl_easy_setopt(object->ftp->curl, CURLOPT_WRITEFUNCTION, CollectListing);
    curl_easy_setopt(object->ftp->curl, CURLOPT_WRITEDATA, &listing);
    int code = Perform(object);
    /* Only a listing that arrived whole has its last, unended line reported; after a failure that
       line may be cut. Lines already sent to the sink are not taken back. */
    if (code == 0 && !listing.failed && listing.pending != NULL) ReportLines(&listing, 1);
    if (code == 0 && listing.failed) code = INETKIT_ERR_NO_MEMORY;
    free(listing.pending);
    free(url);
    return code;
}

static size_t WriteToFile(char* data, size_t size, size_t count, void* context) {
    /* fwrite counts items but libcurl expects bytes. A short count, as on a full disk, ends the
       transfer with a write error. */
    return fwrite(data, size, count, (FILE*)context) * size;
}

static size_t ReadFromFile(char* data, size_t size, size_t count, void* context) {
    size_t n = fread(data, size, count, (FILE*)context);
    /* fread returns a short count at the end of the file and on an error alike. Passing an error
       on as a count could make a truncated upload look complete. */
    return ferror((FILE*)context) ? CURL_READFUNC_ABORT : n * size;
}

/* Moves the remote file (26) to or from the local file (21). A download
   that fails leaves no local file of its own making behind. */
static int Transfer(KitObject* object, int upload) {
    if (object->ftp == NULL) return INETKIT_ERR_PROTOCOL;
    char* local = KitCopyText(object, kLocalFile);
    char* remote = KitCopyText(object, kRemoteFile);
    /* An empty remote name must not reach ServerPath, which would turn it into the remote folder
       itself. */
    char* path = remote != NULL && remote[0] != 0 ? ServerPath(object, remote) : NULL;
    char* url = path != NULL ? UrlOf(object->ftp, path, 0) : NULL;
    int code = 0;
    FILE* file = NULL;
    if (local == NULL || remote == NULL) code = INETKIT_ERR_NO_MEMORY;
    else if (url == NULL || local[0] == 0) code = INETKIT_ERR_BAD_ARGUMENT;
    if (code == 0) {
        if (upload) {
            file = fopen(local, "rb");
        } else {
            /* Without overwrite, O_EXCL makes the open fail if the file exists, with no gap
               between test and creation. The code is then set before the transfer begins, so the
               existing file is neither written nor removed. */
            int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (KitReadInt(object, kOverwrite) != 0 ? O_TRUNC : O_EXCL);
            int fd = open(local, flags, 0644);
            if (fd >= 0 && (file = fdopen(fd, "wb")) == NULL) close(fd);
        }
        if (file == NULL) code = INETKIT_ERR_LOCAL_FILE;
    }
    if (code == 0) {
        CURL* curl = object->ftp->curl;
        PrepareTurn(object, url);
        /* Mode 1 transfers as text; all other values transfer the bytes unchanged. */
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, KitReadInt(object, kTransferMode) == 1 ? 1L : 0L);
        if (upload) {
            struct stat info;
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFile);
            curl_easy_setopt(curl, CURLOPT_READDATA, file);
            if (fstat(fileno(file), &info) == 0)
                curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, (curl_off_t)info.st_size);
        } else {
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        }
        /* Set after PrepareTurn, which clears it. Perform clears it again, so folder changes,
           commands and listings raise no transfer events. */
        object->ftp->transferring = 1;
        object->ftp->direction = upload ? 1 : 0;
        code = Perform(object);
        /* Buffered bytes may reach the disk only now, so a failed close counts as a failed
           transfer even if libcurl was content. */
        if (fclose(file) != 0 && code == 0) code = INETKIT_ERR_LOCAL_FILE;
        if (code != 0 && !upload) unlink(local);
    }
    free(url);
    free(path);
    free(remote);
    free(local);
    return code;
}

static const char* TextArgument(int count, void* params[]) {
    return count >= 1 && params[0] != NULL ? (const char*)params[0] : NULL;
}

/* Arguments are read as NUL-terminated texts. Most methods take their input from properties, so
   rename has its old name in the remote file property and only the new one as an argument. */
int KitFtpDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    const char* arg = TextArgument(count, params);
    switch (method) {
    case kMethodConfig: return Configure(object, count, params);
    /* Just sets the flag and returns, since another thread may call it while a method runs. The
       running method sees it at its next progress call or right after its turn. */
    case kMethodInterrupt: atomic_store(&object->interruptRequested, 1); return 0;
    case kMethodLogoff: CloseSession(object); return 0;
    case kMethodLogon: atomic_store(&object->interruptRequested, 0); return Logon(object);
    default: break;
    }
    /* A request to interrupt ends the method it was meant for and no other. */
    atomic_store(&object->interruptRequested, 0);
    switch (method) {
    case kMethodDelete: return arg == NULL ? INETKIT_ERR_BAD_ARGUMENT : RunCommands(object, NULL, "DELE", arg, NULL, NULL);
    case kMethodMakeFolder:
        return arg == NULL ? INETKIT_ERR_BAD_ARGUMENT : RunCommands(object, NULL, "MKD", arg, NULL, NULL);
    case kMethodRemoveFolder:
        return arg == NULL ? INETKIT_ERR_BAD_ARGUMENT : RunCommands(object, NULL, "RMD", arg, NULL, NULL);
    case kMethodRename: {
        if (arg == NULL) return INETKIT_ERR_BAD_ARGUMENT;
        char* from = KitCopyText(object, kRemoteFile);
        if (from == NULL) return INETKIT_ERR_NO_MEMORY;
        /* Both commands go out in one turn. If the server refuses RNFR, libcurl stops there, RNTO
           is not sent and the refusal becomes the result. */
        int code = RunCommands(object, NULL, "RNFR", from, "RNTO", arg);
        free(from);
        return code;
    }
    case kMethodNameList: return List(object, 1);
    case kMethodList: return List(object, 0);
    case kMethodDownload: return Transfer(object, 0);
    case kMethodUpload: return Transfer(object, 1);
    default: return INETKIT_ERR_NOT_BUILT;
    }
}

/* Releases only the session; the object itself is still needed while the closing lines reach the
   sink. */
void KitFtpDestroy(KitObject* object) { CloseSession(object); }
