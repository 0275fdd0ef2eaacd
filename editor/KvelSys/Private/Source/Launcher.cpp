#include "Launcher.h"

#include <cerrno>
#include <cstdlib>

#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

// The first executable file of that name in a folder of PATH; empty when
// there is none.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return std::string();
    const std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            ovplatform::FileInfo info;
            if (ovplatform::GetFileInfo(candidate, true, info) == 0 && info.isRegular &&
                ovplatform::HasAccess(candidate, 1))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Runs the program on one argument to its end; an empty argument, or one
// that a program could read as an option, is refused.
bool RunOn(const std::string& program, const std::string& argument) {
    if (program.empty() || argument.empty() || argument[0] == '-') return false;
    int status = -1;
    return ovplatform::RunProgramToEnd(program, {argument}, status) == 0 && status == 0;
}

bool OpenWithDesktop(const std::string& text) { return RunOn(FindOnPath("xdg-open"), text); }

}  // namespace

LauncherImp::~LauncherImp() = default;

bool LauncherImpWin::OpenFile(FileSpec& document, FileSpec& application, bool) {
    if (!document.IsSet()) return false;
    // The window manager decides about activation; the flag has no
    // counterpart in the desktop's opener.
    const std::string path = document.GetFullPathUtf8();
    if (application.IsSet()) return RunOn(application.GetFullPathUtf8(), path);
    return OpenWithDesktop(path);
}

bool LauncherImpWin::OpenURL(const FileSpecURL& url) {
    std::string text;
    url.GetPath(text);
    return OpenURLText(text);
}

bool LauncherImpWin::OpenURLText(const std::string& text) { return OpenWithDesktop(text); }

Launcher::Launcher() : fImp(new LauncherImpWin) {}

Launcher::~Launcher() = default;

bool Launcher::OpenDocument(FileSpec& document, FileSpec& application, bool activate) {
    return fImp->OpenFile(document, application, activate);
}

bool Launcher::OpenURL(const FileSpecURL& url) { return fImp->OpenURL(url); }

bool Launcher::OpenURL(const std::string& text) { return fImp->OpenURLText(text); }

bool LaunchFile(FileSpec& file, bool activate) {
    FileSpec none;
    return Launcher().OpenDocument(file, none, activate);
}

std::unique_ptr<ProgramRun> RunProgram(const FileSpec& program, const std::vector<std::string>& arguments) {
    if (!program.IsSet()) return std::unique_ptr<ProgramRun>(new ProgramRun(ENOENT));
    return std::unique_ptr<ProgramRun>(
        new ProgramRun(ovplatform::StartProgram(program.GetFullPathUtf8(), arguments, false)));
}

}  // namespace KvelSys
