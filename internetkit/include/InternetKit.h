#ifndef OV_INTERNETKIT_H
#define OV_INTERNETKIT_H
/*
 * The internet kit: FTP, web forms and uploads, HTML mail, host address
 * information, HTTP, HTTPS and NetCode objects behind one C interface per
 * kind.
 *
 *   X_Create(sink, owner)                     a new object, or NULL
 *   X_Destroy(handle)                         0
 *   X_Set(handle, property, 0, value, length) 0 or a kit error code
 *   X_Get(handle, property, 0, &length)       an integer or a text pointer
 *   X_Do(handle, method, count, args, lengths) 0 or a kit error code
 *
 * An integer property carries its value in the pointer itself
 * ((void*)(intptr_t)n); a text property points at bytes, length 0 meaning
 * a NUL-terminated text. A text read stays valid until that property is set
 * again or the object is destroyed.
 *
 * Events reach the sink while a method runs on the caller's thread:
 * (owner, event id, parameter count, parameters, parameter lengths); the
 * sink's result is handed back to the kit, 0 meaning "carry on".
 *
 * One object serves one thread at a time, with one exception: the
 * interrupt method (FTP method 8) and the setting of integer properties may
 * come from another thread while a method runs; an interrupted method ends
 * with INETKIT_ERR_TIMEOUT.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*INETKIT_EVENTSINK)(void* owner, int event_id, int cparam, void* param[], int cbparam[]);

/* Codes the kit answers with besides 0. */
enum {
    INETKIT_ERR_SERVER_REPLY = 141,   /* the server refused; FTP_GetLastError has its reply */
    INETKIT_ERR_PROTOCOL = 142,       /* the server's answer could not be understood */
    INETKIT_ERR_INVALID_HOST = 102,   /* the host name cannot name a host */
    INETKIT_ERR_PROXY = 118,          /* the proxy settings are unusable, or the proxy failed */
    INETKIT_ERR_TIMEOUT = 301,        /* timed out or interrupted */
    INETKIT_ERR_LOCAL_FILE = 302,     /* a local file could not be used */
    INETKIT_ERR_NO_SENDER = 164,      /* no sender address, or one that cannot be one */
    INETKIT_ERR_NO_RECIPIENT = 165,   /* no recipient address, or one that cannot be one */
    INETKIT_ERR_NOT_BUILT = 900,      /* a method or value this kit does not provide */
    INETKIT_ERR_UNKNOWN_PROPERTY = 901,
    INETKIT_ERR_BAD_ARGUMENT = 902,
    INETKIT_ERR_NO_MEMORY = 903,
    INETKIT_ERR_SECURE = 270,         /* the secure connection failed, or its certificate was refused */
    INETKIT_ERR_HOST_NOT_FOUND = 11001,
    INETKIT_ERR_CONNECT_TIMEOUT = 10060,
    INETKIT_ERR_REFUSED = 10061
};

#define INETKIT_DECLARE_KIND(X)                                                            \
    void* X##_Create(INETKIT_EVENTSINK sink, void* owner);                                 \
    int X##_Destroy(void* handle);                                                         \
    int X##_Set(void* handle, int property, int index, const void* value, int length);     \
    void* X##_Get(void* handle, int property, int index, int* length);                     \
    int X##_Do(void* handle, int method, int cparam, void* param[], int cbparam[]);

INETKIT_DECLARE_KIND(FTP)
INETKIT_DECLARE_KIND(WebForm)
INETKIT_DECLARE_KIND(WebUpload)
INETKIT_DECLARE_KIND(HTMLMailer)
INETKIT_DECLARE_KIND(IPInfo)
INETKIT_DECLARE_KIND(HTTP)
INETKIT_DECLARE_KIND(HTTPS)
INETKIT_DECLARE_KIND(NetCode)

#undef INETKIT_DECLARE_KIND

/* HTTP and HTTPS: property 27 extra header lines (separated by CR LF; no
   line may hold another CR or LF), 32 the data a request sends (with its
   length). After a request: HTTP 42, HTTPS 50 the status line; HTTP 46,
   HTTPS 54 the header lines, each ended by CR LF; HTTP 44, HTTPS 52 the
   body (with its length). Methods: 2 configure ("OutBufferSize=N",
   "MaxTransferredData=N", 0 meaning no limit), 6 HEAD, 7 GET, 9 POST, 10 PUT
   (each with the URL as its one argument), 11 reset (no arguments). A
   response of any status is no failure. Events of HTTP: 9 transfer started
   (direction: 0 sending, 1 receiving), 4 transfer ended (direction), 11
   bytes received (direction, pointer to the 64-bit count so far), 5 error
   (code, text). Events of HTTPS: 5 error; 9 a server certificate the kit
   refused (encoded certificate, subject, issuer, status text, accept): the
   sink may set parameter 4 to a non-zero value to accept it anyway; 10
   status (text). Neither kind takes a proxy from the environment. */

/* The last reply line of the FTP server (without its line end); "" when
   none came yet. Valid until the next method of the object. */
const char* FTP_GetLastError(void* handle);

#ifdef __cplusplus
}
#endif

#endif
