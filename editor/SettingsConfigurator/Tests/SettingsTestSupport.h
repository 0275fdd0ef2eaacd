#pragma once
// A settings folder of its own for each test: a scratch folder that the
// shared and the user's settings folders point into, and configurators
// rooted in it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ConfiguratorXML.h"
#include "FileSpec.h"
#include "OvTestSupport.h"
#include "SettingXML.h"
#include "Uni16Conversions.h"

namespace settingstest {

using SettingsConfigurator::Configurator;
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
    Store() : fShared("XDG_CONFIG_DIRS", fDir.File("shared")), fHome("XDG_CONFIG_HOME", fDir.File("home")) {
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

// A settings store of one back end, for the tests that hold on every back
// end: each test program runs them over the back ends it has.
class BackEndStore {
public:
    virtual ~BackEndStore() = default;
    // A configurator over the store.
    virtual std::unique_ptr<Configurator> Open() = 0;
    // Another client marks the setting of that name in the top collection's
    // child default, behind the configurator, which then sees it.
    virtual void MarkDefaultElsewhere(Configurator& configurator, const std::string& child,
                                      const std::string& setting) = 0;
    // What Setting::SetDefault answers: the XML store the flag now set, the
    // settings database always false.
    virtual bool SetDefaultAnswer(bool flag) const = 0;
    // Whether the store holds a collection of that name.
    virtual bool HoldsCollection(const std::string& name) = 0;
};

struct BackEnd {
    std::string name;
    std::function<std::unique_ptr<BackEndStore>()> make;
};

// The back ends of this test program.
std::vector<BackEnd> BackEnds();

inline void PrintTo(const BackEnd& backEnd, std::ostream* out) { *out << backEnd.name; }

inline std::string BackEndName(const ::testing::TestParamInfo<BackEnd>& info) { return info.param.name; }

class BackEndTest : public ::testing::TestWithParam<BackEnd> {
protected:
    void SetUp() override { store = GetParam().make(); }
    void TearDown() override { store.reset(); }
    std::unique_ptr<BackEndStore> store;
};

}  // namespace settingstest
