#pragma once
// An FTP server for one test, on 127.0.0.1 at a port of the system's
// choice, serving one user from a scratch folder with pyftpdlib's
// permissions (read-only by default). It runs as a child process that ends
// when the test's end closes its standard input, or at the latest after
// `lifetimeSeconds`.
#include <string>

#include "OvLocalServer.h"

namespace ovtest {

class LocalFtpServer {
public:
    LocalFtpServer(const std::string& user, const std::string& password, const std::string& home,
                   const std::string& permissions = "elr", int lifetimeSeconds = 60);
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    // False when the server could not be started (no python3 or pyftpdlib).
    bool IsRunning() const { return fServer.IsRunning(); }
    int Port() const { return fServer.Port(); }

private:
    LocalPythonServer fServer;
};

// A TCP port on 127.0.0.1 where nothing listens: bound, then released.
int ClosedLoopbackPort();

}  // namespace ovtest
