/*
 * Collects name and value pairs on an object and posts them, url-encoded for a web form and as
 * multipart for a web upload. Submit and Upload build the body and hand it to Perform, whose
 * Request links libcurl's header, data and progress callbacks to the object's events and its local
 * file. An interrupt only sets an atomic flag that OnProgress reads, so it can come from another
 * thread or from the sink. Submit and send clear that flag before they start, and the pairs stay
 * for another send until a reset or the destroy.
 */
#include <curl/curl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "KitObject.h"

/* Web forms (posts of url-encoded variables) and web uploads (multipart
   posts of variables and files) over libcurl, to http and https URLs only,
   through the HTTP proxy the object names, if any. */
enum {
    /* The meaning of a number depends on the kind: 36 is the proxy server of a form but the proxy
       password of an upload, and method 3 adds a variable to one and a file to the other. */
    kFormLocalFile = 25,
    kFormProxyPassword = 34,
    kFormProxyPort = 35,
    kFormProxyServer = 36,
    kFormProxyUser = 37,
    kUploadProxyPassword = 36,
    kUploadProxyPort = 37,
    kUploadProxyServer = 38,
    kUploadProxyUser = 39,
    kFormTimeout = 40,
    kFormUrl = 44,
    kFormAddVariable = 3,
    kFormInterrupt = 6,
    kFormReset = 7,
    kFormSubmit = 8,
    kUploadTimeout = 42,
    kUploadUrl = 46,
    kUploadAddFile = 3,
    kUploadAddVariable = 4,
    kUploadInterrupt = 7,
    kUploadReset = 8,
    kUploadSend = 9,
    kEventHeader = 6,
    kEventData = 11,
    kEventPercentSent = 12,
    /* The web's own codes. */
    kErrHttpStatus = 151,
    kErrBadScheme = 153
};

/* Both strings belong to the pair. With isFile set, the value is the path of the file to send. */
typedef struct KitPair {
    char* name;
    char* value;
    int isFile;
} KitPair;

typedef struct KitWebState {
    KitPair* pairs;
    int count;
} KitWebState;

/* Keeps the state for later pairs and just empties it, so calling it twice does no harm. */
static void ClearPairs(KitObject* object) {
    KitWebState* web = object->web;
    if (web == NULL) return;
    for (int i = 0; i < web->count; ++i) {
        free(web->pairs[i].name);
        free(web->pairs[i].value);
    }
    free(web->pairs);
    web->pairs = NULL;
    web->count = 0;
}

void KitWebDestroy(KitObject* object) {
    ClearPairs(object);
    free(object->web);
    object->web = NULL;
}

static int AddPair(KitObject* object, int count, void* params[], int lengths[], int isFile) {
    if (count < 2 || params[0] == NULL || params[1] == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    if (object->web == NULL && (object->web = (KitWebState*)calloc(1, sizeof(KitWebState))) == NULL)
        return INETKIT_ERR_NO_MEMORY;
    KitWebState* web = object->web;
    /* Growing comes first and is kept even if a copy fails below; the spare entry lies beyond
       count and is filled by the next call. */
    KitPair* grown = (KitPair*)realloc(web->pairs, sizeof(KitPair) * (size_t)(web->count + 1));
    if (grown == NULL) return INETKIT_ERR_NO_MEMORY;
    web->pairs = grown;
    KitPair* pair = &web->pairs[web->count];
    /* A length above 0 wins, otherwise strlen is used: 3 with "abcdef" gives "abc". strndup stops
       at a zero byte in either case, so a pair holds plain text only. */
    size_t n = lengths != NULL && lengths[0] > 0 ? (size_t)lengths[0] : strlen((const char*)params[0]);
    size_t m = lengths != NULL && lengths[1] > 0 ? (size_t)lengths[1] : strlen((const char*)params[1]);
    pair->name = strndup((const char*)params[0], n);
    pair->value = strndup((const char*)params[1], m);
    pair->isFile = isFile;
    /* One copy may have succeeded, so both are freed. The count has not risen, and ClearPairs will
       not see this entry. */
    if (pair->name == NULL || pair->value == NULL) {
        free(pair->name);
        free(pair->value);
        return INETKIT_ERR_NO_MEMORY;
    }
    ++web->count;
    return 0;
}

/* What a request sees while it runs. */
typedef struct Request {
    /* Lives on Perform's stack for the length of one transfer. The file is borrowed from Submit,
       which opens and closes it, and is NULL when nothing is saved. */
    KitObject* object;
    FILE* file;
    long long received;
    int percent;
    int failed;
} Request;

static size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    Request* request = (Request*)context;
    size_t n = size * count;
    /* libcurl's header bytes carry no NUL, and the line is cut in place below, so a copy is
       needed. Returning anything but n ends the transfer. */
    char* line = strndup(data, n);
    if (line == NULL) return 0;
    size_t end = strlen(line);
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) line[--end] = 0;
    /* The status line of a plain response and the blank line after the headers have no colon and
       cause no event. Cutting at the first one keeps later colons, as in a URL, within the value. */
    char* colon = strchr(line, ':');
    if (colon != NULL) {
        *colon = 0;
        char* value = colon + 1;
        while (*value == ' ' || *value == '\t') ++value;
        /* Both point into the copy, so the sink must not keep them after it returns. */
        void* params[2] = {line, value};
        int lengths[2] = {(int)strlen(line), (int)strlen(value)};
        KitFire(request->object, kEventHeader, 2, params, lengths);
    }
    free(line);
    return n;
}

static size_t OnData(char* data, size_t size, size_t count, void* context) {
    Request* request = (Request*)context;
    size_t n = size * count;
    /* A short write sets the flag and returns 0, which makes libcurl stop. The flag lets CodeOf
       report the file and not a failed transfer. */
    if (request->file != NULL && fwrite(data, 1, n, request->file) != n) {
        request->failed = 1;
        return 0;
    }
    request->received += (long long)n;
    /* The sink gets libcurl's own buffer, without a NUL and only for this call, and the address of
       the running total with this block included. */
    void* params[2] = {data, &request->received};
    int lengths[2] = {(int)n, (int)sizeof request->received};
    KitFire(request->object, kEventData, 2, params, lengths);
    return n;
}

static int OnProgress(void* context, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    Request* request = (Request*)context;
    /* The total is 0 while libcurl does not know it, and dividing by it must be avoided. */
    if (request->object->kind == KIT_WEBUPLOAD && ultotal > 0) {
        int percent = (int)(ulnow * 100 / ultotal);
        /* libcurl calls far more often than the percentage moves, so only changes are reported.
           512 of 2048 bytes give 25. */
        if (percent != request->percent) {
            request->percent = percent;
            /* The percentage travels in the pointer itself, with length 0, unlike the counts that
               are passed by address. */
            void* params[1] = {(void*)(intptr_t)percent};
            int lengths[1] = {0};
            KitFire(request->object, kEventPercentSent, 1, params, lengths);
        }
    }
    /* A nonzero result makes libcurl give up the transfer, which is how an interrupt takes effect. */
    return atomic_load(&request->object->interruptRequested) ? 1 : 0;
}

static int CodeOf(CURL* curl, CURLcode result, Request* request) {
    /* Asked first, since libcurl reports the same event as a write error of its own. The HTTP
       status counts only for a finished transfer: 404 becomes kErrHttpStatus, 302 gives 0. */
    if (request->failed) return INETKIT_ERR_LOCAL_FILE;
    if (result != CURLE_OK) return KitCurlErrorCode(curl, (int)result);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status >= 400 ? kErrHttpStatus : 0;
}

static int Perform(KitObject* object, int timeoutProperty, int urlProperty, curl_mime* mime, const char* fields,
                   FILE* file) {
    /* The -1 stands for KIT_PROXY_HTTP, as neither kind has a proxy type property. */
    static const KitProxyProperties kFormProxy = {kFormProxyServer, kFormProxyPort, kFormProxyUser, kFormProxyPassword,
                                                  -1};
    static const KitProxyProperties kUploadProxy = {kUploadProxyServer, kUploadProxyPort, kUploadProxyUser,
                                                    kUploadProxyPassword, -1};
    CURL* curl = KitNewCurl(object, "http,https");
    if (curl == NULL) return INETKIT_ERR_NO_MEMORY;
    const int proxied = KitUseProxy(object, curl, object->kind == KIT_WEBFORM ? &kFormProxy : &kUploadProxy);
    if (proxied != 0) {
        curl_easy_cleanup(curl);
        return proxied;
    }
    char* url = KitCopyText(object, urlProperty);
    if (url == NULL) {
        curl_easy_cleanup(curl);
        return INETKIT_ERR_NO_MEMORY;
    }
    /* The percentage starts at -1, so that a first value of 0 is reported too. */
    Request request = {object, file, 0, -1, 0};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    long long timeout = KitReadInt(object, timeoutProperty);
    /* Limits the whole transfer in seconds; with 0 or less no limit is set here. */
    if (timeout > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, (long)timeout);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &request);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    if (mime != NULL) {
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    } else {
        /* libcurl does not copy these bytes, so the caller must keep them until Perform returns. */
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, fields);
    }
    CURLcode result = curl_easy_perform(curl);
    /* An interrupt that came after the last progress call would otherwise pass for a success. */
    if (result == CURLE_OK && atomic_load(&object->interruptRequested)) result = CURLE_ABORTED_BY_CALLBACK;
    int code = CodeOf(curl, result, &request);
    curl_easy_cleanup(curl);
    free(url);
    return code;
}

/* "name=value&..." with both sides url-encoded. */
static char* FormFields(KitObject* object) {
    size_t size = 1;
    /* Starts as "", so a form without variables posts an empty body. */
    char* fields = (char*)calloc(1, 1);
    KitWebState* web = object->web;
    for (int i = 0; web != NULL && i < web->count && fields != NULL; ++i) {
        /* Length 0 lets libcurl measure the text. An '&' or '=' inside becomes %26 or %3D and
           cannot be taken for a separator. */
        char* name = curl_easy_escape(NULL, web->pairs[i].name, 0);
        char* value = curl_easy_escape(NULL, web->pairs[i].value, 0);
        /* size already counts the NUL, and 2 more bytes hold '&' and '='. After "a=1", size is 4,
           and adding b and 2 takes 4 + 1 + 1 + 2 = 8 for "a=1&b=2" and its NUL. */
        char* grown = name != NULL && value != NULL ? (char*)realloc(fields, size + strlen(name) + strlen(value) + 2) : NULL;
        /* A failed realloc leaves the old block, which is freed here. The NULL ends the loop and
           tells Submit that memory ran out. */
        if (grown == NULL) {
            free(fields);
            fields = NULL;
        } else {
            fields = grown;
            if (i > 0) strcat(fields, "&");
            strcat(fields, name);
            strcat(fields, "=");
            strcat(fields, value);
            size = strlen(fields) + 1;
        }
        curl_free(name);
        curl_free(value);
    }
    return fields;
}

static int Submit(KitObject* object) {
    char* local = KitCopyText(object, kFormLocalFile);
    char* fields = FormFields(object);
    int code = 0;
    FILE* file = NULL;
    /* An empty local file name means that the response goes to the events only. */
    if (local == NULL || fields == NULL) code = INETKIT_ERR_NO_MEMORY;
    else if (local[0] != 0 && (file = fopen(local, "wb")) == NULL) code = INETKIT_ERR_LOCAL_FILE;
    if (code == 0) code = Perform(object, kFormTimeout, kFormUrl, NULL, fields, file);
    /* Closing writes out buffered data and can fail on a full disk. It runs whatever the code is,
       but never replaces an earlier error. */
    if (file != NULL && fclose(file) != 0 && code == 0) code = INETKIT_ERR_LOCAL_FILE;
    free(fields);
    free(local);
    return code;
}

static int Upload(KitObject* object) {
    /* A mime must be created on an easy handle, while Perform makes its own for the transfer. This
       one serves just that purpose and never transfers. */
    CURL* owner = curl_easy_init();
    if (owner == NULL) return INETKIT_ERR_NO_MEMORY;
    curl_mime* mime = curl_mime_init(owner);
    int code = mime != NULL ? 0 : INETKIT_ERR_NO_MEMORY;
    KitWebState* web = object->web;
    for (int i = 0; web != NULL && i < web->count && code == 0; ++i) {
        const KitPair* pair = &web->pairs[i];
        /* Checked first so that an unreadable file gets its own code and not the one for memory
           below. */
        if (pair->isFile && access(pair->value, R_OK) != 0) {
            code = INETKIT_ERR_LOCAL_FILE;
            break;
        }
        curl_mimepart* part = curl_mime_addpart(mime);
        /* libcurl copies names and plain values here, but reads a file's content during the
           transfer. */
        if (part == NULL || curl_mime_name(part, pair->name) != CURLE_OK ||
            (pair->isFile ? curl_mime_filedata(part, pair->value) : curl_mime_data(part, pair->value, CURL_ZERO_TERMINATED)) !=
                CURLE_OK)
            code = INETKIT_ERR_NO_MEMORY;
    }
    if (code == 0) code = Perform(object, kUploadTimeout, kUploadUrl, mime, NULL, NULL);
    /* Perform has returned by now, so nothing reads the mime any more. */
    curl_mime_free(mime);
    curl_easy_cleanup(owner);
    return code;
}

int KitWebDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    if (object->kind == KIT_WEBFORM) {
        switch (method) {
        case kFormAddVariable: return AddPair(object, count, params, lengths, 0);
        case kFormInterrupt: atomic_store(&object->interruptRequested, 1); return 0;
        case kFormReset:
            ClearPairs(object);
            /* The form's reset also forgets the local file; the URL, proxy and time-out stay as
               they are. */
            KitStoreText(object, kFormLocalFile, NULL, 0);
            return 0;
        /* Clearing the flag first keeps an earlier interrupt from stopping this request. */
        case kFormSubmit: atomic_store(&object->interruptRequested, 0); return Submit(object);
        default: return INETKIT_ERR_NOT_BUILT;
        }
    }
    /* KitDo sends only the two web kinds here, so whatever is not a form is an upload. */
    switch (method) {
    case kUploadAddFile: return AddPair(object, count, params, lengths, 1);
    case kUploadAddVariable: return AddPair(object, count, params, lengths, 0);
    case kUploadInterrupt: atomic_store(&object->interruptRequested, 1); return 0;
    case kUploadReset: ClearPairs(object); return 0;
    case kUploadSend: atomic_store(&object->interruptRequested, 0); return Upload(object);
    default: return INETKIT_ERR_NOT_BUILT;
    }
}
