#pragma once
// A server of the system's Python (the Debian packages' one) for a test
// program, on 127.0.0.1: it prints its port on its first line and ends
// when its standard input closes (the destructor), or when it sees fit.
#include <string>
#include <sys/types.h>
#include <vector>

namespace ovtest {

class LocalPythonServer {
public:
    // `arguments` follow the interpreter: "-c" and a script, or a script file.
    explicit LocalPythonServer(const std::vector<std::string>& arguments);
    ~LocalPythonServer();
    LocalPythonServer(const LocalPythonServer&) = delete;
    LocalPythonServer& operator=(const LocalPythonServer&) = delete;

    // False when the server did not start within ten seconds.
    bool IsRunning() const { return fPort != 0; }
    int Port() const { return fPort; }
    // The whole first line, for servers that print more than their port.
    const std::string& FirstLine() const { return fLine; }

private:
    pid_t fPid = -1;
    int fInput = -1;
    int fPort = 0;
    std::string fLine;
};

}  // namespace ovtest
