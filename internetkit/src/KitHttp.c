#include <curl/curl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "KitObject.h"

/* Plain and secure HTTP requests over libcurl: the request's extra header
   lines and data come from properties, the response's status line, header
   lines and body go into properties. */
enum {
    kExtraHeaders = 27,
    kPostData = 32,
    kHttpStatusLine = 42,
    kHttpBody = 44,
    kHttpHeaders = 46,
    kHttpsStatusLine = 50,
    kHttpsBody = 52,
    kHttpsHeaders = 54,
    /* Not a property: where the configured body limit is kept. */
    kMaxTransferredSlot = 63,
    kMethodConfig = 2,
    kMethodHead = 6,
    kMethodGet = 7,
    kMethodPost = 9,
    kMethodPut = 10,
    kMethodReset = 11,
    kEventEndTransfer = 4,
    kEventError = 5,
    kEventStartTransfer = 9,
    kEventCertificate = 9,
    kEventStatus = 10,
    kEventTransfer = 11,
    /* The kit's own limits for a request (seconds): no default time-out of
       the whole request, but a peer that sends nothing for a minute ends it. */
    kConnectTimeout = 30,
    kStallSeconds = 60
};

typedef struct Buffer {
    char* bytes;
    size_t length;
    size_t capacity;
} Buffer;

static int Append(Buffer* buffer, const char* bytes, size_t n) {
    if (buffer->length + n + 1 > buffer->capacity) {
        size_t capacity = buffer->capacity == 0 ? 1024 : buffer->capacity;
        while (capacity < buffer->length + n + 1) capacity *= 2;
        char* grown = (char*)realloc(buffer->bytes, capacity);
        if (grown == NULL) return 0;
        buffer->bytes = grown;
        buffer->capacity = capacity;
    }
    memcpy(buffer->bytes + buffer->length, bytes, n);
    buffer->length += n;
    buffer->bytes[buffer->length] = 0;
    return 1;
}

typedef struct Exchange {
    KitObject* object;
    Buffer status;
    Buffer headers;
    Buffer body;
    long long received;
    long long limit;
    int receiving;
    int failed;
} Exchange;

static int Secure(const KitObject* object) { return object->kind == KIT_HTTPS; }

static void FireDirection(Exchange* exchange, int eventId, int direction) {
    if (Secure(exchange->object)) return;
    void* params[1] = {(void*)(intptr_t)direction};
    int lengths[1] = {0};
    KitFire(exchange->object, eventId, 1, params, lengths);
}

static void FireText(KitObject* object, int eventId, const char* text) {
    void* params[1] = {(void*)text};
    int lengths[1] = {(int)strlen(text)};
    KitFire(object, eventId, 1, params, lengths);
}

static size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    Exchange* exchange = (Exchange*)context;
    size_t n = size * count;
    size_t end = n;
    while (end > 0 && (data[end - 1] == '\n' || data[end - 1] == '\r')) --end;
    if (!exchange->receiving) {
        exchange->receiving = 1;
        FireDirection(exchange, kEventEndTransfer, 0);
        FireDirection(exchange, kEventStartTransfer, 1);
    }
    if (end >= 5 && strncmp(data, "HTTP/", 5) == 0) {
        /* A new response (after an interim one): its own status and lines. */
        exchange->status.length = 0;
        exchange->headers.length = 0;
        if (!Append(&exchange->status, data, end)) exchange->failed = 1;
        return n;
    }
    if (end == 0) return n;
    if (!Append(&exchange->headers, data, end) || !Append(&exchange->headers, "\r\n", 2)) exchange->failed = 1;
    return exchange->failed ? 0 : n;
}

static size_t OnBody(char* data, size_t size, size_t count, void* context) {
    Exchange* exchange = (Exchange*)context;
    size_t n = size * count;
    size_t keep = n;
    if (exchange->limit > 0 && exchange->received + (long long)keep > exchange->limit)
        keep = (size_t)(exchange->limit - exchange->received);
    if (!Append(&exchange->body, data, keep)) {
        exchange->failed = 1;
        return 0;
    }
    exchange->received += (long long)keep;
    if (!Secure(exchange->object)) {
        void* params[2] = {(void*)(intptr_t)1, &exchange->received};
        int lengths[2] = {0, (int)sizeof exchange->received};
        KitFire(exchange->object, kEventTransfer, 2, params, lengths);
    }
    /* Past the limit the transfer ends: what was kept is the body. */
    return keep == n ? n : 0;
}

/* The extra header lines as libcurl's list; NULL with *bad set for a line
   that holds a line end of its own. Curl writes the body's true length, so
   a Content-Length line is left to it; "Expect:" turns off the interim
   continue response. */
static struct curl_slist* HeaderList(KitObject* object, int* bad) {
    *bad = 0;
    char* text = KitCopyText(object, kExtraHeaders);
    if (text == NULL) {
        *bad = INETKIT_ERR_NO_MEMORY;
        return NULL;
    }
    if ((int)strlen(text) != KitTextLength(object, kExtraHeaders)) {
        free(text);
        *bad = INETKIT_ERR_BAD_ARGUMENT;
        return NULL;
    }
    struct curl_slist* list = curl_slist_append(NULL, "Expect:");
    char* line = text;
    while (list != NULL && *line != 0) {
        char* end = strstr(line, "\r\n");
        if (end != NULL) *end = 0;
        if (strchr(line, '\r') != NULL || strchr(line, '\n') != NULL) {
            *bad = INETKIT_ERR_BAD_ARGUMENT;
            break;
        }
        if (line[0] != 0 && strncasecmp(line, "Content-Length:", 15) != 0) {
            struct curl_slist* grown = curl_slist_append(list, line);
            if (grown == NULL) {
                *bad = INETKIT_ERR_NO_MEMORY;
                break;
            }
            list = grown;
        }
        if (end == NULL) break;
        line = end + 2;
    }
    free(text);
    if (list == NULL && *bad == 0) *bad = INETKIT_ERR_NO_MEMORY;
    if (*bad != 0) {
        curl_slist_free_all(list);
        return NULL;
    }
    return list;
}

static void StoreResponse(KitObject* object, Exchange* exchange) {
    const int secure = Secure(object);
    KitStoreText(object, secure ? kHttpsStatusLine : kHttpStatusLine, exchange->status.bytes, (int)exchange->status.length);
    KitStoreText(object, secure ? kHttpsHeaders : kHttpHeaders, exchange->headers.bytes, (int)exchange->headers.length);
    KitStoreText(object, secure ? kHttpsBody : kHttpBody, exchange->body.bytes, (int)exchange->body.length);
}

static int Fail(KitObject* object, int code, const char* text) {
    void* params[2] = {(void*)(intptr_t)code, (void*)text};
    int lengths[2] = {0, (int)strlen(text)};
    KitFire(object, kEventError, 2, params, lengths);
    return code;
}

/* Asks the sink whether a certificate the kit refused may be taken. */
static int AcceptCertificate(KitObject* object, const char* status) {
    void* params[5] = {(void*)"", (void*)"", (void*)"", (void*)status, (void*)(intptr_t)0};
    int lengths[5] = {0, 0, 0, (int)strlen(status), 0};
    KitFire(object, kEventCertificate, 5, params, lengths);
    return params[4] != NULL;
}

static int Request(KitObject* object, int method, const char* url) {
    CURL* curl = KitNewCurl(object, Secure(object) ? "https" : "http");
    if (curl == NULL) return Fail(object, INETKIT_ERR_NO_MEMORY, "The request could not be started.");
    int bad = 0;
    struct curl_slist* headers = HeaderList(object, &bad);
    if (headers == NULL) {
        curl_easy_cleanup(curl);
        return Fail(object, bad, "A header line holds a line end.");
    }
    pthread_mutex_lock(&object->lock);
    const KitValue data = object->values[kPostData];
    char* body = NULL;
    if (data.length > 0 && (body = (char*)malloc((size_t)data.length)) != NULL) memcpy(body, data.bytes, (size_t)data.length);
    pthread_mutex_unlock(&object->lock);
    if (data.length > 0 && body == NULL) {
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return Fail(object, INETKIT_ERR_NO_MEMORY, "Out of memory.");
    }
    Exchange exchange;
    memset(&exchange, 0, sizeof exchange);
    exchange.object = object;
    exchange.limit = KitReadInt(object, kMaxTransferredSlot);
    char error[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, (long)kConnectTimeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, (long)kStallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    if (method == kMethodGet) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == kMethodHead) {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)(body != NULL ? data.length : 0));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body != NULL ? body : "");
        if (method == kMethodPut) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
    }
    FireDirection(&exchange, kEventStartTransfer, 0);
    CURLcode result = curl_easy_perform(curl);
    if (Secure(object) && result == CURLE_PEER_FAILED_VERIFICATION) {
        /* The request never left: the handshake ended before it. */
        FireText(object, kEventStatus, error[0] != 0 ? error : "The server's certificate was refused.");
        if (AcceptCertificate(object, error)) {
            FireText(object, kEventStatus, "The server's certificate was accepted by the caller.");
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
            curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
            memset(&exchange.status, 0, sizeof exchange.status);
            error[0] = 0;
            result = curl_easy_perform(curl);
        }
    }
    /* A body cut at the configured limit is a complete answer. */
    if (result == CURLE_WRITE_ERROR && !exchange.failed && exchange.limit > 0 && exchange.received >= exchange.limit)
        result = CURLE_OK;
    int code = 0;
    if (exchange.failed) {
        code = Fail(object, INETKIT_ERR_NO_MEMORY, "Out of memory.");
    } else if (result != CURLE_OK) {
        code = Fail(object, KitCurlErrorCode(curl, (int)result), error[0] != 0 ? error : curl_easy_strerror(result));
    } else {
        StoreResponse(object, &exchange);
        FireDirection(&exchange, kEventEndTransfer, 1);
    }
    free(exchange.status.bytes);
    free(exchange.headers.bytes);
    free(exchange.body.bytes);
    free(body);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return code;
}

static int Configure(KitObject* object, int count, void* params[]) {
    if (count < 1 || params[0] == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    const char* setting = (const char*)params[0];
    if (strncmp(setting, "OutBufferSize=", 14) == 0) return 0;
    if (strncmp(setting, "MaxTransferredData=", 19) == 0) {
        char* end = NULL;
        long long limit = strtoll(setting + 19, &end, 10);
        if (end == setting + 19 || *end != 0 || limit < 0) return INETKIT_ERR_BAD_ARGUMENT;
        KitStoreInt(object, kMaxTransferredSlot, limit);
        return 0;
    }
    return INETKIT_ERR_NOT_BUILT;
}

int KitHttpDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    switch (method) {
    case kMethodConfig: return Configure(object, count, params);
    case kMethodReset: {
        static const int kCleared[] = {kExtraHeaders, kPostData, kHttpStatusLine, kHttpBody, kHttpHeaders,
                                       kHttpsStatusLine, kHttpsBody, kHttpsHeaders};
        for (size_t i = 0; i < sizeof kCleared / sizeof kCleared[0]; ++i) KitStoreText(object, kCleared[i], NULL, 0);
        return 0;
    }
    case kMethodHead:
    case kMethodGet:
    case kMethodPost:
    case kMethodPut: {
        if (count < 1 || params[0] == NULL) return INETKIT_ERR_BAD_ARGUMENT;
        StoreResponse(object, &(Exchange){.object = object});
        return Request(object, method, (const char*)params[0]);
    }
    default: return INETKIT_ERR_NOT_BUILT;
    }
}
