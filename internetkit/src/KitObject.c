/*
 * Gives every kind the same outer functions, stamped out by one macro, over a shared object with a
 * fixed table of value slots. Set looks the id up in the kind's type table, stores the value under
 * the object's lock and then lets the mail or IP info code look at it; the FTP folder goes to its
 * own code instead. Get reads a slot back and Do hands the method to the kind's part. These three
 * compare the handle's kind with the one their name stands for. Destroy releases the parts before
 * the shared slots.
 */
#include "KitObject.h"
#include "platform/PlatformSockets.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

/* The properties of each kind and what they hold; every other id is unknown. */
static unsigned char gTypes[KIT_KIND_COUNT][KIT_MAX_PROPERTY];
/* Lets the type table be filled once even when two threads ask first at the same time. Nothing
   writes to it afterwards, so it is read without a lock. */
static pthread_once_t gTypesOnce = PTHREAD_ONCE_INIT;

/* Ids in neither list keep the 0 of static storage, which is KIT_NONE. The ids index the table
   unchecked and must stay below KIT_MAX_PROPERTY. */
static void SetTypes(enum KitKind kind, const int* ints, size_t intCount, const int* texts, size_t textCount) {
    for (size_t i = 0; i < intCount; ++i) gTypes[kind][ints[i]] = KIT_INT;
    for (size_t i = 0; i < textCount; ++i) gTypes[kind][texts[i]] = KIT_TEXT;
}

/* Works on real arrays only; a pointer would give a wrong count. */
#define KIT_COUNT(a) (sizeof(a) / sizeof((a)[0]))

static void InitTypes(void) {
    /* FTP: 3 connected, 14 proxy type, 17 proxy port, 23 overwrite, 24 passive,
       29 port, 31 time-out, 32 transfer mode; 15 proxy host, 16 proxy
       password, 18 proxy user, 21 local file, 25 password, 26 remote file,
       27 server, 28 remote folder, 33 user. */
    static const int ftpInts[] = {3, 14, 17, 23, 24, 29, 31, 32};
    static const int ftpTexts[] = {15, 16, 18, 21, 25, 26, 27, 28, 33};
    /* The same id can differ between kinds: 37 is a text for a web form and an integer for a web
       upload. */
    static const int formInts[] = {2, 12, 35, 40};
    static const int formTexts[] = {25, 34, 36, 37, 44};
    static const int uploadInts[] = {2, 37, 42};
    static const int uploadTexts[] = {36, 38, 39, 46};
    static const int mailInts[] = {1, 26};
    static const int mailTexts[] = {16, 27, 29, 39, 43, 45, 47};
    static const int ipInts[] = {34};
    static const int ipTexts[] = {27, 29, 30, 32};
    static const int httpTexts[] = {27, 32, 42, 44, 46};
    static const int httpsTexts[] = {27, 32, 50, 52, 54};
    static const int codeInts[] = {7};
    static const int codeTexts[] = {1, 3};
    SetTypes(KIT_FTP, ftpInts, KIT_COUNT(ftpInts), ftpTexts, KIT_COUNT(ftpTexts));
    SetTypes(KIT_WEBFORM, formInts, KIT_COUNT(formInts), formTexts, KIT_COUNT(formTexts));
    SetTypes(KIT_WEBUPLOAD, uploadInts, KIT_COUNT(uploadInts), uploadTexts, KIT_COUNT(uploadTexts));
    SetTypes(KIT_HTMLMAILER, mailInts, KIT_COUNT(mailInts), mailTexts, KIT_COUNT(mailTexts));
    SetTypes(KIT_IPINFO, ipInts, KIT_COUNT(ipInts), ipTexts, KIT_COUNT(ipTexts));
    SetTypes(KIT_HTTP, NULL, 0, httpTexts, KIT_COUNT(httpTexts));
    SetTypes(KIT_HTTPS, NULL, 0, httpsTexts, KIT_COUNT(httpsTexts));
    SetTypes(KIT_NETCODE, codeInts, KIT_COUNT(codeInts), codeTexts, KIT_COUNT(codeTexts));
}

const unsigned char* KitPropertyTypes(enum KitKind kind) {
    pthread_once(&gTypesOnce, InitTypes);
    return gTypes[kind];
}

static KitObject* KitCreate(enum KitKind kind, INETKIT_EVENTSINK sink, void* owner) {
    /* The zeroed memory is the starting state: every integer 0, every text empty, and no FTP, web
       or mail part yet. */
    KitObject* object = (KitObject*)calloc(1, sizeof(KitObject));
    if (object == NULL) return NULL;
    object->kind = kind;
    object->sink = sink;
    object->owner = owner;
    /* Must come before the defaults below, because KitStoreInt takes this lock. */
    pthread_mutex_init(&object->lock, NULL);
    atomic_init(&object->interruptRequested, 0);
    if (kind == KIT_FTP) {
        /* FTP starts with port 21 and a time-out of 60, and the mailer below with port 25. The web
           kinds get a time-out of 60, which Perform hands to libcurl as seconds. */
        KitStoreInt(object, 29, 21);
        KitStoreInt(object, 31, 60);
    } else if (kind == KIT_WEBFORM) {
        KitStoreInt(object, 40, 60);
    } else if (kind == KIT_WEBUPLOAD) {
        KitStoreInt(object, 42, 60);
    } else if (kind == KIT_HTMLMAILER) {
        KitStoreInt(object, 26, 25);
    } else if (kind == KIT_IPINFO) {
        KitIPInfoCreated(object);
    }
    return object;
}

/* The web and mail parts run for every kind, as they accept an object without their state. No
   other call may still be using the handle, since the lock itself goes too. */
static int KitDestroy(void* handle) {
    KitObject* object = (KitObject*)handle;
    if (object == NULL) return 0;
    if (object->kind == KIT_FTP) KitFtpDestroy(object);
    KitWebDestroy(object);
    KitMailDestroy(object);
    for (int i = 0; i < KIT_MAX_PROPERTY; ++i) free(object->values[i].bytes);
    pthread_mutex_destroy(&object->lock);
    free(object);
    return 0;
}

int KitStoreText(KitObject* object, int property, const char* bytes, int length) {
    /* Must precede the strlen, which cannot take NULL. A NULL value thus clears the property
       whatever length came with it. */
    if (bytes == NULL) length = 0;
    if (length < 0) length = (int)strlen(bytes);
    char* copy = NULL;
    if (length > 0) {
        /* The copy is made before the lock is taken and the old text freed. So a failed allocation
           leaves the old value in place, and the source may even be the property's own buffer. */
        copy = (char*)malloc((size_t)length + 1);
        if (copy == NULL) return INETKIT_ERR_NO_MEMORY;
        memcpy(copy, bytes, (size_t)length);
        copy[length] = 0;
    }
    pthread_mutex_lock(&object->lock);
    free(object->values[property].bytes);
    object->values[property].bytes = copy;
    object->values[property].length = length;
    pthread_mutex_unlock(&object->lock);
    return 0;
}

void KitStoreInt(KitObject* object, int property, long long value) {
    pthread_mutex_lock(&object->lock);
    object->values[property].number = value;
    pthread_mutex_unlock(&object->lock);
}

long long KitReadInt(KitObject* object, int property) {
    pthread_mutex_lock(&object->lock);
    long long value = object->values[property].number;
    pthread_mutex_unlock(&object->lock);
    return value;
}

char* KitCopyText(KitObject* object, int property) {
    pthread_mutex_lock(&object->lock);
    const KitValue* value = &object->values[property];
    /* The extra byte makes an empty property come back as "" and not as NULL, which is left to
       mean that memory ran out. */
    char* copy = (char*)malloc((size_t)value->length + 1);
    if (copy != NULL) {
        /* An empty text has NULL bytes, which memcpy must not be given. */
        if (value->length > 0) memcpy(copy, value->bytes, (size_t)value->length);
        copy[value->length] = 0;
    }
    pthread_mutex_unlock(&object->lock);
    return copy;
}

int KitTextLength(KitObject* object, int property) {
    pthread_mutex_lock(&object->lock);
    const int length = object->values[property].length;
    pthread_mutex_unlock(&object->lock);
    return length;
}

/* The caller must not hold the object's lock: a sink that gets or sets a property takes it again,
   and this mutex is not recursive. */
int KitFire(KitObject* object, int eventId, int count, void* params[], int lengths[]) {
    if (object->sink == NULL) return 0;
    return object->sink(object->owner, eventId, count, params, lengths);
}

static int KitSet(enum KitKind kind, void* handle, int property, const void* value, int length) {
    KitObject* object = (KitObject*)handle;
    if (object == NULL || object->kind != kind) return INETKIT_ERR_BAD_ARGUMENT;
    if (property < 0 || property >= KIT_MAX_PROPERTY) return INETKIT_ERR_UNKNOWN_PROPERTY;
    unsigned char type = KitPropertyTypes(kind)[property];
    if (type == KIT_NONE) return INETKIT_ERR_UNKNOWN_PROPERTY;
    if (type == KIT_INT) {
        /* An integer travels in the pointer argument itself and is never dereferenced: a value of
           (void*)25 is stored as 25. Going through intptr_t keeps negative numbers negative. */
        KitStoreInt(object, property, (long long)(intptr_t)value);
        return kind == KIT_HTMLMAILER ? KitMailSet(object, property) : 0;
    }
    if (length < 0) return INETKIT_ERR_BAD_ARGUMENT;
    /* Length 0 is passed on as -1, meaning NUL-terminated, so callers with plain C strings need
       not count them. The same holds for the other texts below. */
    if (kind == KIT_FTP && property == 28) return KitFtpSetFolder(object, (const char*)value, length == 0 ? -1 : length);
    int code = KitStoreText(object, property, (const char*)value, length == 0 ? -1 : length);
    /* The kind's part sees the value already stored. When it returns a code, the new value stays
       all the same. */
    if (code == 0 && kind == KIT_IPINFO) code = KitIPInfoSet(object, property);
    if (code == 0 && kind == KIT_HTMLMAILER) code = KitMailSet(object, property);
    return code;
}

static void* KitGet(enum KitKind kind, void* handle, int property, int* length) {
    KitObject* object = (KitObject*)handle;
    /* Set first, so that each way out with NULL also leaves a length of 0. */
    if (length != NULL) *length = 0;
    if (object == NULL || object->kind != kind || property < 0 || property >= KIT_MAX_PROPERTY) return NULL;
    unsigned char type = KitPropertyTypes(kind)[property];
    /* The number comes back in the pointer itself, so an integer 0 looks the same as NULL. */
    if (type == KIT_INT) return (void*)(intptr_t)KitReadInt(object, property);
    if (type != KIT_TEXT) return NULL;
    pthread_mutex_lock(&object->lock);
    const KitValue* value = &object->values[property];
    /* This is the object's own buffer, not a copy. The caller must not free it, and it ends when
       the property is set again or the object destroyed. */
    void* bytes = value->bytes;
    if (length != NULL) *length = value->length;
    pthread_mutex_unlock(&object->lock);
    return bytes;
}

static int KitDo(enum KitKind kind, void* handle, int method, int count, void* params[], int lengths[]) {
    KitObject* object = (KitObject*)handle;
    /* NULL params are let through when count is 0, so a method must check count before it reads
       params[0]. The lengths are not checked at all. */
    if (object == NULL || object->kind != kind || count < 0 || (count > 0 && params == NULL))
        return INETKIT_ERR_BAD_ARGUMENT;
    switch (kind) {
    case KIT_FTP: return KitFtpDo(object, method, count, params, lengths);
    case KIT_WEBFORM:
    case KIT_WEBUPLOAD: return KitWebDo(object, method, count, params, lengths);
    case KIT_HTMLMAILER: return KitMailDo(object, method, count, params, lengths);
    case KIT_IPINFO: return KitIPInfoDo(object, method, count, params, lengths);
    case KIT_NETCODE: return KitNetCodeDo(object, method, count, params, lengths);
    case KIT_HTTP:
    case KIT_HTTPS: return KitHttpDo(object, method, count, params, lengths);
    default: return INETKIT_ERR_NOT_BUILT;
    }
}

/* X becomes the name prefix and KIND the fixed kind: FTP gives FTP_Create, FTP_Destroy, FTP_Set,
   FTP_Get and FTP_Do. The index argument is accepted and not used. */
#define INETKIT_DEFINE_KIND(X, KIND)                                                        \
    void* X##_Create(INETKIT_EVENTSINK sink, void* owner) { return KitCreate(KIND, sink, owner); } \
    int X##_Destroy(void* handle) { return KitDestroy(handle); }                           \
    int X##_Set(void* handle, int property, int index, const void* value, int length) {    \
        return KitSet(KIND, handle, property, value, length);                              \
    }                                                                                      \
    void* X##_Get(void* handle, int property, int index, int* length) {                    \
        return KitGet(KIND, handle, property, length);                                     \
    }                                                                                      \
    int X##_Do(void* handle, int method, int cparam, void* param[], int cbparam[]) {       \
        return KitDo(KIND, handle, method, cparam, param, cbparam);                        \
    }

INETKIT_DEFINE_KIND(FTP, KIT_FTP)
INETKIT_DEFINE_KIND(WebForm, KIT_WEBFORM)
INETKIT_DEFINE_KIND(WebUpload, KIT_WEBUPLOAD)
INETKIT_DEFINE_KIND(HTMLMailer, KIT_HTMLMAILER)
INETKIT_DEFINE_KIND(IPInfo, KIT_IPINFO)
INETKIT_DEFINE_KIND(HTTP, KIT_HTTP)
INETKIT_DEFINE_KIND(NetCode, KIT_NETCODE)
INETKIT_DEFINE_KIND(HTTPS, KIT_HTTPS)

const char* FTP_GetLastError(void* handle) {
    /* The text lives inside the object and ends with it. Other handles get "" so that the result
       can be printed without a test. */
    KitObject* object = (KitObject*)handle;
    if (object == NULL || object->kind != KIT_FTP) return "";
    return object->lastReply;
}

int KitSocketErrorCode(int err) { return ovplatform_SocketErrorCode(err); }

int KitHostNameIsValid(const char* host) {
    if (host == NULL || host[0] == 0) return 0;
    size_t n = strlen(host);
    if (host[0] == '[') {
        /* "[]" is refused by n < 3. In "[::1]" the loop looks at positions 1 to 3 only; it checks
           the characters, not whether they form an address. */
        if (n < 3 || host[n - 1] != ']') return 0;
        for (size_t i = 1; i + 1 < n; ++i) {
            char c = host[i];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
                return 0;
        }
        return 1;
    }
    /* 253 characters is the longest a DNS name can be in text form. */
    if (n > 253) return 0;
    /* ':', '/' and '@' are not in the set, so a name that passes cannot add a port, path or user
       when it is put into a URL. */
    for (size_t i = 0; i < n; ++i) {
        char c = host[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_' ||
              c == '.'))
            return 0;
    }
    return 1;
}

int KitHostNameIsReserved(const char* host) { return ovplatform_HostNameIsReserved(host); }
