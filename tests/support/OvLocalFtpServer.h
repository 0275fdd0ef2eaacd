#pragma once
// An FTP server for one test, on 127.0.0.1 at a port of the system's
// choice, serving one user from a scratch folder. It runs as a child process
// that ends when the test's end closes its standard input, or at the
// latest after a minute.
#include <string>
#include <sys/types.h>

namespace ovtest {

class LocalFtpServer {
public:
    LocalFtpServer(const std::string& user, const std::string& password, const std::string& home);
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    // False when the server could not be started (no python3 or pyftpdlib).
    bool IsRunning() const { return fPort != 0; }
    int Port() const { return fPort; }

private:
    pid_t fPid = -1;
    int fInput = -1;
    int fPort = 0;
};

// A TCP port on 127.0.0.1 where nothing listens: bound, then released.
int ClosedLoopbackPort();

}  // namespace ovtest
