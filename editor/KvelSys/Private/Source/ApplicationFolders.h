#pragma once
// What the running application is called and where its files live: the
// identity texts, the application name, the installed layout, and standard
// folders and files chosen by four-character type codes.
//
// Folders on this system: user application data is the user's settings
// folder ($XDG_CONFIG_HOME, else ~/.config), common application data and
// common documents the settings folder shared by all users (the first of
// $XDG_CONFIG_DIRS, else /etc/xdg), the temporary folder the private
// temporary folder of this user, documents, desktop and downloads the XDG
// user folders, program files the folder that holds the application. Every
// data folder of the framework lies in the maker's folder "NorvaneTelmar".
#include <cstdint>
#include <string>

#include "FileSpec.h"

namespace KvelSys {

namespace Core {
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

// The application name of a program file: its name after the last "/",
// without a trailing ".exe" (exact case).
uni16string ApplicationNameOfProgram(const uni16string& programPath);
// The layout of an installed program: a program in a folder "Windows" in a
// folder "Contents" belongs to the bundle folder above "Contents".
bool IsBundleProgram(const FileSpec& program);
bool ApplicationItemOf(const FileSpec& program, FileSpec& item);
bool ApplicationParentFolderOf(const FileSpec& program, FileSpec& folder);
}  // namespace Core

const char* GetVersionString();
const char* GetBuildCode();
const char* GetProductName();

// Computed once a run.
const uni16string& GetApplicationName();
// In the system code page, at most 127 bytes.
const std::string& GetApplicationNameAnsi();

bool IsApplicationBundle();
// The program file, or the bundle folder.
bool GetApplicationItem(FileSpec& item);
// The folder that holds the program file or the bundle folder.
bool GetApplicationParentFolder(FileSpec& folder);

enum SpecialFolder : int32_t {
    kSpecialFolderUserApplicationData = -8,
    kSpecialFolderCommonApplicationData = -3,
    kSpecialFolderTemporary = -2,
    kSpecialFolderDesktop = -20,
    kSpecialFolderDocuments = -21,
    kSpecialFolderDownloads = -22,
};

// Sets the file specification to the folder (created when asked); 0, or the
// errno of the failing look-up with the file specification unset.
int32_t SetToSpecialFolder(int32_t folder, bool create, FileSpec& spec);
// 'pref', 'alog', 'glog', 'cach', 'apca', 'UsAp', 'conf', 'asup', 'appd',
// 'tapd', 'appl', 'docs', 'down', 'desk', 'temp', 'flnt'; true when every
// step succeeded. Any other type changes nothing and gives false.
bool FindFolder(FileSpec& spec, uint32_t type, bool create);
// 'bina' the program's folder; 'data' and 'rsrc' the first existing
// resource location, else "Resources" in the program's folder.
bool FindApplicationFolder(FileSpec& spec, uint32_t type, bool create);
// 'prff' the user preferences file, 'logf' the log file, 'cnff' the shared
// preferences file; true when the file specification is set.
bool FindApplicationFile(FileSpec& spec, uint32_t type, bool create);

// True when it names an existing folder; stored either way.
bool SetTemporaryItemsFolder(const FileSpec& folder);
FileSpec GetTemporaryItemsFolder();

// A named debug switch under a parent; it carries no state.
class DebugSwitch {
public:
    DebugSwitch(const char* shortName, const char* description, DebugSwitch* parent = nullptr);
    const std::string& GetShortName() const { return fShortName; }
    const std::string& GetDescription() const { return fDescription; }
    DebugSwitch* GetParent() const { return fParent; }

private:
    std::string fShortName;
    std::string fDescription;
    DebugSwitch* fParent;
};

DebugSwitch& GetRootSwitch();

// The name the document model's trace categories use.
using TraceSwitch = DebugSwitch;

}  // namespace KvelSys
