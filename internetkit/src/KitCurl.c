#include <curl/curl.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "KitObject.h"

static pthread_once_t gCurlOnce = PTHREAD_ONCE_INIT;
static int gCurlReady = 0;

static void StartCurl(void) { gCurlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }

void* KitNewCurl(KitObject* object, const char* protocols) {
    pthread_once(&gCurlOnce, StartCurl);
    if (!gCurlReady) return NULL;
    CURL* curl = curl_easy_init();
    if (curl == NULL) return NULL;
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    /* No proxy, from the environment either: only KitUseProxy sets one. */
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    /* Peers are verified against the system's certificates, or against
       the file that OpenSSL's SSL_CERT_FILE names. */
    const char* certificates = getenv("SSL_CERT_FILE");
    if (certificates != NULL && certificates[0] != 0) curl_easy_setopt(curl, CURLOPT_CAINFO, certificates);
    (void)object;
    return curl;
}

int KitHasControlCharacters(const char* text) {
    for (const unsigned char* c = (const unsigned char*)text; *c != 0; ++c)
        if (*c < 0x20 || *c == 0x7F) return 1;
    return 0;
}

static void Forget(char* secret, int length) {
    if (secret == NULL) return;
    size_t n = strlen(secret);
    explicit_bzero(secret, length > 0 && (size_t)length > n ? (size_t)length : n);
    free(secret);
}

int KitUseProxy(KitObject* object, void* handle, const KitProxyProperties* properties) {
    CURL* curl = (CURL*)handle;
    long long type = properties->type >= 0 ? KitReadInt(object, properties->type) : KIT_PROXY_HTTP;
    if (type == KIT_PROXY_NONE) return 0;
    char* host = KitCopyText(object, properties->host);
    if (host == NULL) return INETKIT_ERR_NO_MEMORY;
    if (host[0] == 0) {
        free(host);
        return 0;
    }
    long long port = KitReadInt(object, properties->port);
    char* user = KitCopyText(object, properties->user);
    char* password = KitCopyText(object, properties->password);
    const int passwordLength = KitTextLength(object, properties->password);
    int code = 0;
    long curlType = CURLPROXY_HTTP;
    if (user == NULL || password == NULL) code = INETKIT_ERR_NO_MEMORY;
    /* Each value goes to libcurl as one option of its own: a host that is
       only a host name cannot name a scheme, a port or credentials, and no
       value can carry a line break into a request. */
    else if (!KitHostNameIsValid(host) || port < 0 || port > 65535) code = INETKIT_ERR_PROXY;
    /* As for servers, names that cannot exist are not looked up. */
    else if (KitHostNameIsReserved(host)) code = INETKIT_ERR_PROXY;
    else if (KitHasControlCharacters(user) || KitHasControlCharacters(password)) code = INETKIT_ERR_PROXY;
    /* A zero byte would cut a value short without a word. */
    else if ((int)strlen(host) != KitTextLength(object, properties->host) ||
             (int)strlen(user) != KitTextLength(object, properties->user) ||
             (int)strlen(password) != passwordLength)
        code = INETKIT_ERR_PROXY;
    else if (type == KIT_PROXY_SOCKS4) curlType = CURLPROXY_SOCKS4;
    else if (type == KIT_PROXY_SOCKS5) curlType = CURLPROXY_SOCKS5;
    /* A plain HTTP proxy only for the kinds without a type: FTP's commands
       and data connections need the tunnel. */
    else if (type != KIT_PROXY_TUNNEL && !(type == KIT_PROXY_HTTP && properties->type < 0)) code = INETKIT_ERR_PROXY;
    if (code == 0) {
        const char* noProxy = getenv("no_proxy");
        if (noProxy == NULL || noProxy[0] == 0) noProxy = getenv("NO_PROXY");
        int set = curl_easy_setopt(curl, CURLOPT_PROXY, host) == CURLE_OK;
        set = set && curl_easy_setopt(curl, CURLOPT_PROXYTYPE, curlType) == CURLE_OK;
        set = set && curl_easy_setopt(curl, CURLOPT_PROXYPORT, (long)port) == CURLE_OK;
        set = set && curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy != NULL ? noProxy : "") == CURLE_OK;
        /* Web requests go to a plain HTTP proxy as requests of their own
           (https through CONNECT). */
        if (type == KIT_PROXY_TUNNEL) set = set && curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L) == CURLE_OK;
        if (user[0] != 0) {
            set = set && curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, user) == CURLE_OK;
            set = set && curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, password) == CURLE_OK;
            set = set && curl_easy_setopt(curl, CURLOPT_PROXYAUTH, (long)CURLAUTH_BASIC) == CURLE_OK;
        }
        if (!set) code = INETKIT_ERR_NO_MEMORY;
    }
    free(host);
    free(user);
    Forget(password, passwordLength);
    return code;
}

int KitCurlErrorCode(void* handle, int result) {
    CURL* curl = (CURL*)handle;
    switch ((CURLcode)result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return 153;
    case CURLE_COULDNT_RESOLVE_HOST: return INETKIT_ERR_HOST_NOT_FOUND;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY: return INETKIT_ERR_PROXY;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_OPERATION_TIMEDOUT: return INETKIT_ERR_TIMEOUT;
    case CURLE_OUT_OF_MEMORY: return INETKIT_ERR_NO_MEMORY;
    case CURLE_READ_ERROR: return INETKIT_ERR_LOCAL_FILE;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return INETKIT_ERR_SECURE;
    case CURLE_COULDNT_CONNECT: {
        long osErrno = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
        int code = KitSocketErrorCode((int)osErrno);
        return code != 0 ? code : INETKIT_ERR_REFUSED;
    }
    default: return 151;
    }
}
