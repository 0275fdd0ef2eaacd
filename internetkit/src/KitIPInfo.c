#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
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

/* The addresses found, once each, at most `capacity`. */
static int AddOnce(uint32_t* addresses, int count, int capacity, uint32_t raw) {
    for (int i = 0; i < count; ++i)
        if (addresses[i] == raw) return count;
    if (count < capacity) addresses[count++] = raw;
    return count;
}

static int LookUp(const char* host, uint32_t* addresses, int capacity) {
    struct addrinfo hints;
    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    struct addrinfo* found = NULL;
    if (getaddrinfo(host, NULL, &hints, &found) != 0) return 0;
    int count = 0;
    for (struct addrinfo* a = found; a != NULL; a = a->ai_next)
        count = AddOnce(addresses, count, capacity, ((const struct sockaddr_in*)a->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return count;
}

/* The machine's own name stands for the IPv4 addresses of its interfaces
   that are up, loopback left out, in the system's order; the name service
   may know only the loopback address for it. */
static int IsOwnHostName(KitObject* object, const char* host) {
    char* own = KitCopyText(object, kLocalHost);
    int same = own != NULL && own[0] != 0 && strcasecmp(own, host) == 0;
    free(own);
    return same;
}

static int InterfaceAddresses(uint32_t* addresses, int capacity) {
    struct ifaddrs* interfaces = NULL;
    if (getifaddrs(&interfaces) != 0) return 0;
    int count = 0;
    for (struct ifaddrs* i = interfaces; i != NULL; i = i->ifa_next) {
        if (i->ifa_addr == NULL || i->ifa_addr->sa_family != AF_INET) continue;
        if ((i->ifa_flags & IFF_LOOPBACK) != 0 || (i->ifa_flags & IFF_UP) == 0) continue;
        count = AddOnce(addresses, count, capacity, ((const struct sockaddr_in*)i->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(interfaces);
    return count;
}

/* The first address, then the others separated by blanks. */
static int StoreAddresses(KitObject* object, const uint32_t* addresses, int count) {
    char text[INET_ADDRSTRLEN];
    struct in_addr a;
    a.s_addr = addresses[0];
    inet_ntop(AF_INET, &a, text, sizeof text);
    int code = KitStoreText(object, kAddress, text, -1);
    char* others = (char*)malloc((size_t)count * INET_ADDRSTRLEN + 1);
    if (others == NULL) return INETKIT_ERR_NO_MEMORY;
    size_t used = 0;
    for (int i = 1; i < count; ++i) {
        a.s_addr = addresses[i];
        inet_ntop(AF_INET, &a, text, sizeof text);
        if (used > 0) others[used++] = ' ';
        memcpy(others + used, text, strlen(text));
        used += strlen(text);
    }
    if (code == 0) code = KitStoreText(object, kOtherAddresses, others, (int)used);
    free(others);
    return code;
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
        uint32_t addresses[64];
        int count = 0;
        if (IsOwnHostName(object, host)) count = InterfaceAddresses(addresses, 64);
        if (count == 0) count = LookUp(host, addresses, 64);
        if (count == 0) code = INETKIT_ERR_HOST_NOT_FOUND;
        else code = StoreAddresses(object, addresses, count);
    }
    free(host);
    return code;
}

int KitIPInfoDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    if (method != kMethodDoEvents) return INETKIT_ERR_NOT_BUILT;
    return 0;
}

void KitIPInfoCreated(KitObject* object) { StoreLocalHost(object); }
