#ifndef OV_PLATFORM_SOCKETS_H
#define OV_PLATFORM_SOCKETS_H
/* The socket error numbers the callers test for (10004 to 10071 for socket
   failures, 11001 to 11004 for failed name look-ups), made from errno and
   from the look-up codes of getaddrinfo and getnameinfo. One table, usable
   from C (the internet kit) and C++. */
#ifdef __cplusplus
#include <cstdint>
#include <string>
extern "C" {
#endif

/* The socket error number of an errno value; 0 when it has none. */
int ovplatform_SocketErrorCode(int err);
/* The socket error number of a getaddrinfo/getnameinfo result (with the
   errno of the call, which EAI_SYSTEM refers to); 0 for success. */
int ovplatform_LookupErrorCode(int lookupCode, int err);
/* Names in the "invalid" top-level domain are never looked up: they are not
   found, without asking any name server. */
int ovplatform_HostNameIsReserved(const char* host);

#ifdef __cplusplus
}

namespace ovplatform {

// The system's text, in the user's language, for a socket error number: the
// text of the errno it stands for, or of the look-up code; a number below
// the socket range is taken as an errno value. Empty for a number without
// one.
std::string SocketErrorText(int32_t code);

}  // namespace ovplatform
#endif

#endif
