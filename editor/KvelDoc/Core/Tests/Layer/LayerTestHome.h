// A fresh home for a test that starts the whole engine: private folders for
// the user's settings and temporary files, the assembled resource folder (or
// a copy of it with tables of texts of the test's own), user preferences in
// a scratch file, and an error log that keeps what it is given.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ErrorLog.h"
#include "FileSpec.h"
#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GUTF8Encoding.h"
#include "Localization.h"
#include "OvTestSupport.h"
#include "Preferences.h"
#include "PushedResources.h"

namespace kveldoc_layer_test {

// Keeps every text it is given.
class KeepingErrorLogger : public ErrorLog::ErrorLogger {
public:
    explicit KeepingErrorLogger(std::vector<std::string>& infos) : fInfos(infos) {}
    void logInfo(const std::string& text) override { fInfos.push_back(text); }
    void logError(const std::string&) override {}

private:
    std::vector<std::string>& fInfos;
};

class LayerTestHome {
public:
    // `strings`: the English table "KvelDoc" of the resources; none when
    // empty.
    explicit LayerTestHome(const std::string& strings = std::string()) {
        for (const char* name : {"home", "config", "shared", "cache", "data", "tmp", "os", "rsrc"})
            mkdir(fScratch.File(name).c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", fScratch.File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", fScratch.File("config")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_DIRS", fScratch.File("shared")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", fScratch.File("cache")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("data")));
        fEnv.emplace_back(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
        ResetSpecialFolders();
        GPathName os;
        os.SetFromPlatform(GString(fScratch.File("os").c_str(), GUTF8Encoding::Instance()));
        SetSpecialFolder(kSpecialFolderWindows, os);
        auto* store = new KvelSys::PreferencesBasic();
        store->SetFile(KvelSys::FileSpec(fScratch.File("home/prefs")));
        KvelSys::RegisterUserPreferences(store);
        // The assembled parts, each linked; the texts beside them.
        const std::string resources = fScratch.File("rsrc");
        for (const char* part : {"CMap", "DefaultActionLists", "DefaultPDFProfiles", "Default_Colorprofiles",
                                 "FontMetrics", "ICC", "ReportTemplates", "Signatures", "xml"})
            symlink((std::string(OV_RESOURCES_DIR) + "/" + part).c_str(), (resources + "/" + part).c_str());
        if (!strings.empty()) {
            mkdir((resources + "/en.lproj").c_str(), 0700);
            std::ofstream(resources + "/en.lproj/KvelDoc.strings") << strings;
        }
        fResources.reset(new kvelsystest::PushedResources(resources));
        // Tables read for an earlier home are not this one's.
        KvelSys::Localization::ReloadPreferredLanguage();
        fPreviousLogger = ErrorLog::releaseLogger();
        ErrorLog::installLogger(std::unique_ptr<ErrorLog::ErrorLogger>(new KeepingErrorLogger(fLoggerInfos)));
    }
    ~LayerTestHome() {
        ErrorLog::installLogger(std::move(fPreviousLogger));
        fResources.reset();
        KvelSys::Localization::ReloadPreferredLanguage();
        KvelSys::UnregisterPreferences("UserPreferences");
        ResetSpecialFolders();
    }
    LayerTestHome(const LayerTestHome&) = delete;
    LayerTestHome& operator=(const LayerTestHome&) = delete;

    std::string File(const std::string& name) const { return fScratch.File(name); }
    const std::vector<std::string>& LoggerInfos() const { return fLoggerInfos; }

private:
    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
    std::unique_ptr<kvelsystest::PushedResources> fResources;
    std::unique_ptr<ErrorLog::ErrorLogger> fPreviousLogger;
    std::vector<std::string> fLoggerInfos;
};

// What a call writes to the standard error stream.
template <typename Call>
std::string CaptureErrorStream(const Call& call) {
    std::ostringstream log;
    std::streambuf* old = std::cerr.rdbuf(log.rdbuf());
    try {
        call();
    } catch (...) {
        std::cerr.rdbuf(old);
        throw;
    }
    std::cerr.rdbuf(old);
    return log.str();
}

}  // namespace kveldoc_layer_test
