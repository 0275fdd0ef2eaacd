#pragma once
// Documents, folders and web addresses handed to the desktop, which opens
// them with the programs the user chose; and other programs started with an
// argument vector. Nothing passes through a shell, and a text that begins
// with "-" is refused, so that no text can be read as an option.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "FileSpecURL.h"

namespace KvelSys {

class LauncherImp {
public:
    virtual ~LauncherImp();
    virtual bool OpenFile(FileSpec& document, FileSpec& application, bool activate) = 0;
    virtual bool OpenURL(const FileSpecURL& url) = 0;
    virtual bool OpenURLText(const std::string& text) = 0;
};

// Over the desktop's opener, "xdg-open", found on PATH; an application is
// started with the document's path as its one argument. A request counts as
// accepted when the program started and exited with 0.
class LauncherImpWin : public LauncherImp {
public:
    bool OpenFile(FileSpec& document, FileSpec& application, bool activate) override;
    bool OpenURL(const FileSpecURL& url) override;
    bool OpenURLText(const std::string& text) override;
};

class Launcher {
public:
    Launcher();
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    bool OpenDocument(FileSpec& document, FileSpec& application, bool activate);
    bool OpenURL(const FileSpecURL& url);
    bool OpenURL(const std::string& text);

private:
    std::unique_ptr<LauncherImp> fImp;
};

// Opens the file (or folder) with its default program.
bool LaunchFile(FileSpec& file, bool activate);

class ProgramRun {
public:
    explicit ProgramRun(int32_t status) : fStatus(status) {}
    // 0 when the program was started, else the system's error number.
    int32_t GetExitStatus() const { return fStatus; }

private:
    int32_t fStatus;
};

// Starts the program with the arguments, each one argument, and does not
// wait for it.
std::unique_ptr<ProgramRun> RunProgram(const FileSpec& program, const std::vector<std::string>& arguments);

}  // namespace KvelSys
