#include <curl/curl.h>
#include <pthread.h>
#include <stdlib.h>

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
    /* No proxy, from the environment either. */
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
