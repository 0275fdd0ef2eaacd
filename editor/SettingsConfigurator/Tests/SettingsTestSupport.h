#pragma once
// A settings folder of its own for each test: a scratch folder that the
// shared and the user's settings folders point into, and configurators
// rooted in it.
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ConfiguratorXML.h"
#include "FileSpec.h"
#include "OvTestSupport.h"
#include "SettingXML.h"
#include "Uni16Conversions.h"

namespace settingstest {

using SettingsConfigurator::ConfiguratorXML;
using SettingsConfigurator::RefPtr;
using SettingsConfigurator::uni16string;

inline KvelSys::FileSpec FolderSpec(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path + "/", text);
    return KvelSys::FileSpec(text);
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

inline uint32_t ModeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? static_cast<uint32_t>(info.st_mode & 07777) : 0;
}

inline std::string U8(const uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }

// A scratch folder whose "store" folder holds the settings: the shared
// settings folder and the user's settings folder point inside it too, so
// that no test touches the machine's own.
class Store {
public:
    Store()
        : fShared("XDG_CONFIG_DIRS", fDir.File("shared")), fHome("XDG_CONFIG_HOME", fDir.File("home")) {
        mkdir(fDir.File("store").c_str(), 0700);
    }
    // The folder of the top collection.
    std::string Root() const { return fDir.File("store/SettingsConfigurator"); }
    std::string Scratch(const std::string& name) const { return fDir.File(name); }
    std::string SettingFile(const std::string& collectionPath, const std::string& setting) const {
        return Root() + (collectionPath.empty() ? "" : "/" + collectionPath) + "/Settings Folder/" + setting;
    }
    // A configurator over the store; shared unless told otherwise.
    std::unique_ptr<ConfiguratorXML> Open(bool shared = true) const {
        auto configurator = std::make_unique<ConfiguratorXML>();
        configurator->SetRootFolder(FolderSpec(fDir.File("store")));
        configurator->SetShared(shared);
        return configurator;
    }

private:
    ovtest::ScratchDir fDir;
    ovtest::ScopedEnv fShared;
    ovtest::ScopedEnv fHome;
};

}  // namespace settingstest
