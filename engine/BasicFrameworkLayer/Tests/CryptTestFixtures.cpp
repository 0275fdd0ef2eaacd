/*
 * Makes keys, certificates and PKCS#12 files for the signature tests by running the openssl
 * program found on the machine. SharedFixtures starts the work on its first call; MakeFixtures
 * then runs one openssl command after another, each through Make and RunOpenSSL, and later
 * commands read files that earlier ones wrote. A failure travels back as a null result with a text
 * that says which command failed and what it printed.
 */
#include "CryptTestFixtures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "OvTestSupport.h"

extern char** environ;

namespace crypttest {

// Tries the PATH folders in order and returns the first executable match, or an empty string when
// there is none. With PATH "/a::/b" it tries /a/openssl, skips the empty entry, then tries
// /b/openssl.
std::string OpenSSLProgram() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        const std::string candidate = folder + "/openssl";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

// Returns the program's exit code, or -1 when it is not found, cannot be started or waited for, or
// ends by a signal. The program is looked up once per process, so a later change of PATH has no
// effect here.
int RunOpenSSL(const std::vector<std::string>& arguments, std::string* output) {
    static const std::string program = OpenSSLProgram();
    if (program.empty()) return -1;
    ovtest::ScratchDir logFolder;
    const std::string log = logFolder.File("log");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The array borrows the strings' own storage and must end with a null pointer, which is how
    // posix_spawn finds its end.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A command that reads standard input gets end of file at once instead of waiting for a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added, so descriptor 1 is already the log when 2 is made a copy
    // of it; both streams then share one file position and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Read after the wait, when the child has written all its output.
    if (output) *output = ReadFile(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

namespace {

// Needs at least one argument, since the first names the subcommand in the failure text. On
// success `why` is left as it was.
bool Make(const std::vector<std::string>& arguments, std::string& why) {
    std::string output;
    if (RunOpenSSL(arguments, &output) == 0) return true;
    why = "openssl " + arguments[0] + " failed: " + output;
    return false;
}

std::unique_ptr<Fixtures> MakeFixtures(std::string& why) {
    if (OpenSSLProgram().empty()) {
        why = "the openssl program is not installed; the signature tests need it to make their fixtures";
        return nullptr;
    }
    // Static, so the folder object outlives this call: the fixtures hold only paths into it.
    static ovtest::ScratchDir scratch;
    auto f = std::make_unique<Fixtures>();
    f->folder = scratch.Path();
    f->caKey = f->File("ca.key");
    f->caCert = f->File("ca.pem");
    f->signerKey = f->File("signer.key");
    f->signerCert = f->File("signer.pem");
    f->encryptedSignerKey = f->File("signer-encrypted.key");
    f->otherKey = f->File("other.key");
    f->otherCert = f->File("other.pem");
    f->modernP12 = f->File("modern.p12");
    f->legacyP12 = f->File("legacy.p12");
    f->keyOnlyP12 = f->File("key-only.p12");
    f->certOnlyP12 = f->File("cert-only.p12");
    const std::string csr = f->File("signer.csr");
    const std::string extensions = f->File("signer.ext");
    WriteFile(extensions, "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,nonRepudiation\n");

    // The order matters: the CA and the signing request must exist before the signer's certificate
    // is issued, and that certificate before the PKCS#12 exports. The && chain stops at the first
    // failure, so `why` describes that command.
    const bool made =
        Make({"req", "-x509", "-newkey", "rsa:2048", "-noenc", "-keyout", f->caKey, "-out", f->caCert, "-days",
              "3650", "-subj", "/CN=Test Root CA/O=Ostrix Test", "-addext", "basicConstraints=critical,CA:TRUE",
              "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
             why) &&
        Make({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", f->signerKey}, why) &&
        Make({"req", "-new", "-key", f->signerKey, "-subj", "/C=DE/O=Ostrix Test/OU=Prepress/CN=Test Signer", "-out",
              csr},
             why) &&
        Make({"x509", "-req", "-in", csr, "-CA", f->caCert, "-CAkey", f->caKey, "-set_serial", "2", "-days", "3650",
              "-extfile", extensions, "-out", f->signerCert},
             why) &&
        Make({"pkey", "-in", f->signerKey, "-aes256", "-passout", "pass:secret", "-out", f->encryptedSignerKey}, why) &&
        Make({"req", "-x509", "-newkey", "rsa:2048", "-noenc", "-keyout", f->otherKey, "-out", f->otherCert, "-days",
              "3650", "-utf8", "-subj", "/CN=Other Signer/O=M\xC3\xBCller Druck"},
             why) &&
        Make({"pkcs12", "-export", "-inkey", f->signerKey, "-in", f->signerCert, "-passout", "pass:pw", "-out",
              f->modernP12},
             why) &&
        Make({"pkcs12", "-export", "-legacy", "-inkey", f->signerKey, "-in", f->signerCert, "-passout", "pass:pw",
              "-out", f->legacyP12},
             why) &&
        Make({"pkcs12", "-export", "-nocerts", "-inkey", f->signerKey, "-passout", "pass:pw", "-out", f->keyOnlyP12},
             why) &&
        Make({"pkcs12", "-export", "-nokeys", "-in", f->signerCert, "-passout", "pass:pw", "-out", f->certOnlyP12},
             why);
    if (!made) return nullptr;
    return f;
}

}  // namespace

// The first call decides for the whole process: a failure is kept as well, and each later call
// returns null with the same reason without trying again. On success `why` becomes empty.
const Fixtures* SharedFixtures(std::string& why) {
    static std::string failure;
    static const std::unique_ptr<Fixtures> fixtures = MakeFixtures(failure);
    why = failure;
    return fixtures.get();
}

}  // namespace crypttest
