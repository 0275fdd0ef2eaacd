#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "KitObject.h"

/* IPInfo: property 29 the host to look up (the look-up runs when it is set),
   27 its first IPv4 address, 32 the further ones separated by blanks, 30 the
   own host name, 34 the look-ups still pending (always 0: they run at once);
   method 5 processes pending events. */
enum { kAddress = 27, kHost = 29, kLocalHost = 30, kOtherAddresses = 32, kMethodDoEvents = 5 };

static void StoreLocalHost(KitObject* object) {
    char name[256];
    if (gethostname(name, sizeof name) != 0) name[0] = 0;
    name[sizeof name - 1] = 0;
    KitStoreText(object, kLocalHost, name, -1);
}

int KitIPInfoSet(KitObject* object, int property) {
    if (property != kHost) return 0;
    KitStoreText(object, kAddress, NULL, 0);
    KitStoreText(object, kOtherAddresses, NULL, 0);
    char* host = KitCopyText(object, kHost);
    if (host == NULL) return INETKIT_ERR_NO_MEMORY;
    int code = 0;
    if (host[0] == 0) {
        code = 0;
    } else if (!KitHostNameIsValid(host)) {
        code = INETKIT_ERR_INVALID_HOST;
    } else if (KitHostNameIsReserved(host)) {
        code = INETKIT_ERR_HOST_NOT_FOUND;
    } else {
        struct addrinfo hints;
        memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        struct addrinfo* found = NULL;
        if (getaddrinfo(host, NULL, &hints, &found) != 0 || found == NULL) {
            code = INETKIT_ERR_HOST_NOT_FOUND;
        } else {
            /* The first address, then the others once each, blank-separated. */
            char first[INET_ADDRSTRLEN] = "";
            size_t capacity = 64, used = 0;
            char* others = (char*)malloc(capacity);
            uint32_t seen[64];
            int seenCount = 0;
            for (struct addrinfo* a = found; a != NULL && others != NULL; a = a->ai_next) {
                const struct sockaddr_in* in = (const struct sockaddr_in*)a->ai_addr;
                uint32_t raw = in->sin_addr.s_addr;
                int duplicate = 0;
                for (int i = 0; i < seenCount; ++i) duplicate |= seen[i] == raw;
                if (duplicate || seenCount == 64) continue;
                seen[seenCount++] = raw;
                char text[INET_ADDRSTRLEN];
                inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
                if (first[0] == 0) {
                    memcpy(first, text, sizeof text);
                    continue;
                }
                size_t n = strlen(text);
                if (used + n + 2 > capacity) {
                    char* grown = (char*)realloc(others, capacity * 2);
                    if (grown == NULL) break;
                    others = grown;
                    capacity *= 2;
                }
                if (used > 0) others[used++] = ' ';
                memcpy(others + used, text, n);
                used += n;
            }
            freeaddrinfo(found);
            KitStoreText(object, kAddress, first, -1);
            if (others != NULL) {
                KitStoreText(object, kOtherAddresses, others, (int)used);
                free(others);
            } else {
                code = INETKIT_ERR_NO_MEMORY;
            }
        }
    }
    free(host);
    return code;
}

int KitIPInfoDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    if (method != kMethodDoEvents) return INETKIT_ERR_NOT_BUILT;
    return 0;
}

void KitIPInfoCreated(KitObject* object) { StoreLocalHost(object); }
