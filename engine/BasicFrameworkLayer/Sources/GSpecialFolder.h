#pragma once
// The engine's well-known folders, named by small signed numbers. A
// process-wide table maps each number to a path: the engine's start-up
// stores the folders it has configured, and for the rest the table computes
// a default the first time a number is asked for (GPathName(GSpecialFolder)).
//
// Defaults on this system (the shell folders are those of
// GFileSystem::GetShellFolder, created when missing):
//   -8, -4  the user's settings folder ($XDG_CONFIG_HOME, else ~/.config; without
//           a home the user can write, "config" in the private folder beside
//           the temporary folder)
//   -7      the system's library folder of this architecture
//   -6, -5  the running program's file (the engine is linked into it)
//   -3      the settings folder shared by all users (first of $XDG_CONFIG_DIRS, else /etc/xdg)
//   -2      the engine's private temporary folder (empty when it cannot be had)
//   -1      the operating system's folder (/usr/lib)
//   11      the program's folder + "Resources"; 7, 21, 22, 23, 50 and 52
//           are folder 11 + "CMap", "FontMetrics", "lng", "ICC", "xml", "Telmar"
//   33, 35  the shared and the user's settings folder + "Palvenne Prefs Folder"
//   36      the user's cache folder ($XDG_CACHE_HOME, else ~/.cache, else "cache"
//           in that private folder, which is made when asked for) + "Palvenne";
//           not created here
//   51      folder -8 + "Palvenne"
// Any other number has the empty path until one is stored for it.
#include <cstdint>

class GPathName;

enum GSpecialFolder : int32_t {
    kSpecialFolderApplicationData = -8,
    kSpecialFolderSystem = -7,
    kSpecialFolderEngineModule = -6,
    kSpecialFolderExecutable = -5,
    kSpecialFolderUserApplicationData = -4,
    kSpecialFolderCommonApplicationData = -3,
    kSpecialFolderTemporary = -2,
    kSpecialFolderWindows = -1,
    kSpecialFolderCMap = 7,
    kSpecialFolderResources = 11,
    kSpecialFolderFontMetrics = 21,
    kSpecialFolderStringFiles = 22,
    kSpecialFolderICC = 23,
    kSpecialFolderGlobalPreferences = 33,
    kSpecialFolderUserPreferences = 35,
    kSpecialFolderUserCaches = 36,
    kSpecialFolderXML = 50,
    kSpecialFolderPalvenne = 51,
    kSpecialFolderTelmar = 52,
};

// Stores or replaces the path of a folder.
void SetSpecialFolder(GSpecialFolder id, const GPathName& path);
// Computes the default path of a folder and stores it (the empty path for a
// number without a default). Raises the errors of the shell-folder and
// program-file look-ups; then nothing is stored.
void ComputeDefaultSpecialFolder(GSpecialFolder id);
// Forgets every stored path; defaults are computed afresh afterwards.
void ResetSpecialFolders();

// The path variables of the engine's texts: each stands for the text of a
// special folder, and texts are rewritten from one to the other.
struct GPathVariable {
    const char* name;
    GSpecialFolder folder;
};
constexpr int32_t kPathVariableCount = 4;
extern const GPathVariable kPathVariables[kPathVariableCount];
