/*
 * Translates errno values and resolver results into one numbering of socket errors, and turns such
 * a number back into text. Going out, the single pairs are tried first, then the aliases, then the
 * run of consecutive numbers; coming back, only the singles and the run are searched, since an
 * alias shares its number with an entry of the run. An errno without a counterpart gives 0. One
 * further function checks whether a host name ends in a reserved label.
 */
#include "platform/PlatformSockets.h"

#include <cerrno>
#include <cstddef>
#include <netdb.h>
#include <strings.h>
#include <cstring>

#include "platform/PlatformErrors.h"

namespace {

// The socket numbering from 10036 on, in order; 0 where this system has no
// errno for the number (10067, a process limit).
const int kFromInProgress[] = {
    EINPROGRESS, EALREADY, ENOTSOCK, EDESTADDRREQ, EMSGSIZE, EPROTOTYPE, ENOPROTOOPT,
    EPROTONOSUPPORT, ESOCKTNOSUPPORT, EOPNOTSUPP, EPFNOSUPPORT, EAFNOSUPPORT, EADDRINUSE,
    EADDRNOTAVAIL, ENETDOWN, ENETUNREACH, ENETRESET, ECONNABORTED, ECONNRESET, ENOBUFS,
    EISCONN, ENOTCONN, ESHUTDOWN, ETOOMANYREFS, ETIMEDOUT, ECONNREFUSED, ELOOP,
    ENAMETOOLONG, EHOSTDOWN, EHOSTUNREACH, ENOTEMPTY, 0, EUSERS,
    EDQUOT, ESTALE, EREMOTE};
const int kFirstInProgress = 10036;

struct SingleCode {
    int err;
    int code;
};
const SingleCode kSingles[] = {{EINTR, 10004}, {EBADF, 10009}, {EACCES, 10013}, {EFAULT, 10014},
                               {EINVAL, 10022}, {EMFILE, 10024}, {EWOULDBLOCK, 10035}};

// Look-up results: host not found, try again, no recovery, no data.
struct LookupCode {
    int lookup;
    int code;
};
const LookupCode kLookups[] = {
    {EAI_NONAME, 11001}, {EAI_AGAIN, 11002}, {EAI_FAIL, 11003},
#ifdef EAI_NODATA
    {EAI_NODATA, 11004},
#endif
#ifdef EAI_ADDRFAMILY
    {EAI_ADDRFAMILY, 11004},
#endif
    {EAI_FAMILY, 10047}, {EAI_SOCKTYPE, 10044}, {EAI_BADFLAGS, 10022}, {EAI_MEMORY, 10055},
    {EAI_SERVICE, 10109}};

// errno values that share a number with one of the table: a send on a
// connection shut down for writing.
const SingleCode kAliases[] = {{EPIPE, 10058}};

int ErrnoOfSocketCode(int code) {
    for (const SingleCode& single : kSingles)
        if (single.code == code) return single.err;
    // The offset into the run: 10061 gives 25, which is ECONNREFUSED. A number outside the table
    // gives 0, as does the gap in it.
    const int index = code - kFirstInProgress;
    if (index >= 0 && static_cast<size_t>(index) < sizeof(kFromInProgress) / sizeof(kFromInProgress[0]))
        return kFromInProgress[index];
    return 0;
}

}  // namespace

extern "C" int ovplatform_SocketErrorCode(int err) {
    for (const SingleCode& single : kSingles)
        if (single.err == err) return single.code;
    for (const SingleCode& alias : kAliases)
        if (alias.err == err) return alias.code;
    // The gap must be skipped, or an err of 0 would be reported as 10067.
    for (size_t i = 0; i < sizeof(kFromInProgress) / sizeof(kFromInProgress[0]); ++i)
        if (kFromInProgress[i] != 0 && kFromInProgress[i] == err) return kFirstInProgress + static_cast<int>(i);
    return 0;
}

extern "C" int ovplatform_LookupErrorCode(int lookupCode, int err) {
    if (lookupCode == 0) return 0;
    // EAI_SYSTEM only says that the cause is in errno, which the caller passes as err; a cause
    // without a number becomes the general failure 11003.
    if (lookupCode == EAI_SYSTEM) {
        const int code = ovplatform_SocketErrorCode(err);
        return code != 0 ? code : 11003;
    }
    for (const LookupCode& entry : kLookups)
        if (entry.lookup == lookupCode) return entry.code;
    return 11003;
}

extern "C" int ovplatform_HostNameIsReserved(const char* host) {
    // Dots at the end are dropped, so "a.invalid." is treated like "a.invalid".
    size_t n = std::strlen(host);
    while (n > 0 && host[n - 1] == '.') --n;
    static const char kSuffix[] = "invalid";
    const size_t s = sizeof(kSuffix) - 1;
    if (n < s) return 0;
    if (::strncasecmp(host + n - s, kSuffix, s) != 0) return 0;
    // The suffix must be a whole label: "a.invalid" matches because of the dot at index 1, while
    // "notinvalid" does not.
    return n == s || host[n - s - 1] == '.';
}

namespace ovplatform {

std::string SocketErrorText(int32_t code) {
    if (code >= 11001 && code <= 11004) {
        static const int kLookupOf[] = {EAI_NONAME, EAI_AGAIN, EAI_FAIL,
#ifdef EAI_NODATA
                                        EAI_NODATA
#else
                                        EAI_NONAME
#endif
        };
        return ::gai_strerror(kLookupOf[code - 11001]);
    }
    int err = 0;
    // Numbers from 1 to 9999 are taken as errno values as they are.
    if (code > 0 && code < 10000)
        err = code;
    else
        err = ErrnoOfSocketCode(code);
    std::string text;
    if (err == 0 || SystemErrorText(err, ErrorTextLanguage::kUser, text) != 0) text.clear();
    return text;
}

}  // namespace ovplatform
