#pragma once
// Shared helpers for the unit tests: where the real-world corpus lives, a
// private scratch folder that is removed when the test ends, and an
// environment variable set for one test.
#include <string>

namespace ovtest {

// Folder of real PDF files, or an empty string when it is not on this machine.
std::string CorpusDir();

// A fresh folder (mode 0700) for one test; removed with its contents by the destructor.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return fPath; }
    std::string File(const std::string& name) const { return fPath + "/" + name; }

private:
    std::string fPath;
};

// Sets an environment variable; the destructor puts back its old value, or
// unsets it when it had none.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* fName;
    bool fHad;
    std::string fOld;
};

}  // namespace ovtest
