#ifndef OV_INTERNETKIT_OBJECT_H
#define OV_INTERNETKIT_OBJECT_H
/* The state every kit object shares: its kind, its event sink, a store of
   property values and the interrupt request. */
#include <pthread.h>
#include <stdatomic.h>
#include <stddef.h>

#include "InternetKit.h"

enum KitKind { KIT_FTP, KIT_WEBFORM, KIT_WEBUPLOAD, KIT_HTMLMAILER, KIT_IPINFO, KIT_HTTP, KIT_NETCODE, KIT_HTTPS, KIT_KIND_COUNT };

/* What a property holds. */
enum KitType { KIT_NONE = 0, KIT_INT = 1, KIT_TEXT = 2 };

#define KIT_MAX_PROPERTY 64

typedef struct KitValue {
    long long number;
    char* bytes; /* NUL-terminated copy; NULL for the empty text */
    int length;
} KitValue;

struct KitFtpSession;
struct KitWebState;
struct KitMailState;

typedef struct KitObject {
    enum KitKind kind;
    INETKIT_EVENTSINK sink;
    void* owner;
    /* Guards the values: integer properties may be set from another thread
       while a method runs. */
    pthread_mutex_t lock;
    KitValue values[KIT_MAX_PROPERTY];
    atomic_int interruptRequested;
    char lastReply[512];
    struct KitFtpSession* ftp;
    struct KitWebState* web;
    struct KitMailState* mail;
} KitObject;

/* The property types of a kind, indexed by property id. */
const unsigned char* KitPropertyTypes(enum KitKind kind);

/* Stores a text (length < 0: NUL-terminated). 0 or INETKIT_ERR_NO_MEMORY. */
int KitStoreText(KitObject* object, int property, const char* bytes, int length);
void KitStoreInt(KitObject* object, int property, long long value);
long long KitReadInt(KitObject* object, int property);
/* A new NUL-terminated copy of a text property (never NULL unless memory
   ran out); the caller frees it. */
char* KitCopyText(KitObject* object, int property);

/* The length of a text property, zero bytes inside it counted. */
int KitTextLength(KitObject* object, int property);

/* Calls the sink, when there is one; its result. */
int KitFire(KitObject* object, int eventId, int count, void* params[], int lengths[]);

/* A new libcurl handle for the protocols given ("ftp", "http,https",
   "smtp"): not through a proxy (not even one the environment names) until
   KitUseProxy gives it one, peers verified; NULL when libcurl cannot start. */
void* KitNewCurl(KitObject* object, const char* protocols);

/* Where an object keeps its proxy: the property ids of the host (text), the
   port (integer), the user and the password (texts), and of the type
   (integer; -1 for kinds that always use an HTTP proxy). */
typedef struct KitProxyProperties {
    int host;
    int port;
    int user;
    int password;
    int type;
} KitProxyProperties;

/* Proxy types of the type property, and the plain HTTP proxy of the kinds
   that have none. */
enum { KIT_PROXY_HTTP = -1, KIT_PROXY_NONE = 0, KIT_PROXY_TUNNEL = 1, KIT_PROXY_SOCKS4 = 2, KIT_PROXY_SOCKS5 = 3 };

/* Sends the transfers of `curl` through the proxy the object's properties
   name, unless the host is empty (or the type is KIT_PROXY_NONE); hosts
   that the environment's no_proxy (or NO_PROXY) lists are reached
   directly. The host must be a plain host name or bracketed address (no
   scheme, port, credentials or blanks); user and password may hold no
   control characters. 0, INETKIT_ERR_PROXY for settings that break these
   rules or an unknown type, or INETKIT_ERR_NO_MEMORY. */
int KitUseProxy(KitObject* object, void* curl, const KitProxyProperties* properties);

/* Whether a text holds a byte below 0x20 or 0x7F. */
int KitHasControlCharacters(const char* text);

/* Per-kind parts. */
int KitFtpDo(KitObject* object, int method, int count, void* params[], int lengths[]);
void KitFtpDestroy(KitObject* object);
/* The remote folder (28): entered on the server while logged on. */
int KitFtpSetFolder(KitObject* object, const char* value, int length);
void KitIPInfoCreated(KitObject* object);
int KitIPInfoSet(KitObject* object, int property);
int KitIPInfoDo(KitObject* object, int method, int count, void* params[], int lengths[]);
int KitWebDo(KitObject* object, int method, int count, void* params[], int lengths[]);
void KitWebDestroy(KitObject* object);
int KitMailDo(KitObject* object, int method, int count, void* params[], int lengths[]);
int KitMailSet(KitObject* object, int property);
void KitMailDestroy(KitObject* object);
int KitHttpDo(KitObject* object, int method, int count, void* params[], int lengths[]);
/* The kit's code of a failed libcurl transfer (not CURLE_OK). */
int KitCurlErrorCode(void* curl, int result);
int KitNetCodeDo(KitObject* object, int method, int count, void* params[], int lengths[]);

/* The socket error code of a system errno value (10004 to 10071). */
int KitSocketErrorCode(int err);
/* Whether a host name may be looked up: letters, digits, '-', '_' and '.'
   (or a bracketed address literal), nothing empty. */
int KitHostNameIsValid(const char* host);
/* Names in the "invalid" top-level domain are never looked up: they are not
   found, without asking any name server. */
int KitHostNameIsReserved(const char* host);

#endif
