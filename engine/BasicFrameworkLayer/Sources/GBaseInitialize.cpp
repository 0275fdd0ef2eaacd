#include "GBaseInitialize.h"

#include <mutex>

#include "GASCIIEncoding.h"
#include "GAllocator.h"
#include "GAllocatorIdler.h"
#include "GBaseInitializeHooks.h"
#include "GBaseStrings.h"
#include "GDefaultProgressCenter.h"
#include "GEmptyMessage.h"
#include "GException.h"
#include "GFileType.h"
#include "GIPCManager.h"
#include "GIPCNames.h"
#include "GIdleTimeManager.h"
#include "GKeywordTokenizer.h"
#include "GLanguageInfoCache.h"
#include "GMacExpertEncoding.h"
#include "GMacRomanEncoding.h"
#include "GPDFDocEncoding.h"
#include "GPrefModule.h"
#include "GProgressCenter.h"
#include "GSignal.h"
#include "GSignalBase.h"
#include "GSpecialFolder.h"
#include "GStandardEncoding.h"
#include "GStringTable.h"
#include "GTraceSettings.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "PWin32Startup.h"
#include "PWin32System.h"

namespace {

// Made at program load, before any thread can call in.
std::mutex gStartupLock;
int32_t gStartupCount = 0;
GBaseStartupStepHook gStepHook = nullptr;

// What the start-up sequence has built so far, so that a failed start-up
// removes exactly that and nothing it did not make.
struct Built {
    bool complete = false;  // a full start-up: the shut-down removes everything
    bool platform = false;
    bool glyphTables = false;
    bool delimiters = false;
    bool signals = false;
    bool singletons = false;
    bool stringTables = false;
    bool fileTypes = false;
    bool idleManager = false;
    bool ipc = false;
};

void Step(GBaseStartupStep step) {
    if (gStepHook) gStepHook(step);
}

void InstallSingletons() {
    GAllocatorIdler::Create();
    GASCIIEncoding::SetInstance(new GASCIIEncoding());
    GMacRomanEncoding::SetInstance(new GMacRomanEncoding());
    GPDFDocEncoding::SetInstance(new GPDFDocEncoding());
    GUnicodeEncoding::SetInstance(new GUnicodeEncoding());
    GMacExpertEncoding::SetInstance(new GMacExpertEncoding());
    GStandardEncoding::SetInstance(new GStandardEncoding());
    GUTF8Encoding::SetInstance(new GUTF8Encoding());
    GWinAnsiEncoding::SetInstance(new GWinAnsiEncoding());
    GProgressCenter::SetDefault(new GDefaultProgressCenter());
    GTraceSettings::SetInstance(new GTraceSettings());
}

void InstallStringTables() {
    GStringTable::Initialize();
    GLanguageInfoCache::SetInstance(new GLanguageInfoCache());
    // The built-in English texts: dates, measurement units, the framework's
    // failures, the language names and the certificate texts.
    GBaseAddStrings();
}

// The removal order is fixed and is not simply the reverse of the build:
// receivers that live in the managers go before the signals they listen to,
// and the encodings go last because everything above may still convert text
// while it is taken down.
void RemoveFramework(const Built& built) {
    if (built.ipc) {
        GIPCManager::Release();
        GIPCNames::Terminate();
    }
    if (built.complete) {
        try {
            GPrefModule::ShutDown();
        } catch (const GException&) {
            // A preferences file that cannot be flushed must not keep the
            // rest of the framework from being taken down.
        }
    }
    if (built.idleManager) GIdleTimeManager::Delete();
    if (built.fileTypes) GFileType::Shutdown();
    if (built.complete) ResetSpecialFolders();
    if (built.singletons) GAllocatorIdler::Delete();
    if (built.complete) GStringTable::DisableStringFiles();
    if (built.signals) GSignalBase::DeleteAll();
    if (built.delimiters) GKeywordTokenizer::ReleaseDefaultDelimiters();
    if (built.stringTables) {
        GLanguageInfoCache::SetInstance(nullptr);
        GStringTable::Terminate();
    }
    if (built.singletons) {
        GTraceSettings::SetInstance(nullptr);
        GProgressCenter::SetDefault(nullptr);
    }
    if (built.glyphTables) GUnicodeEncoding::FreeGlyphTables();
    if (built.singletons) {
        GWinAnsiEncoding::SetInstance(nullptr);
        GUTF8Encoding::SetInstance(nullptr);
        GUnicodeEncoding::SetInstance(nullptr);
        GStandardEncoding::SetInstance(nullptr);
        GPDFDocEncoding::SetInstance(nullptr);
        GMacRomanEncoding::SetInstance(nullptr);
        GMacExpertEncoding::SetInstance(nullptr);
        GASCIIEncoding::SetInstance(nullptr);
    }
    if (built.platform) PWin32Shutdown();
}

Built AllBuilt() {
    Built built;
    built.complete = true;
    built.platform = built.glyphTables = built.delimiters = built.signals = built.singletons = true;
    built.stringTables = built.fileTypes = built.idleManager = built.ipc = true;
    return built;
}

// Runs the start-up sequence; false when the platform cannot run the engine.
bool BuildFramework() {
    Built built;
    try {
        Step(GBaseStartupStep::kPlatform);
        if (!PWin32IsVersion4OrLater()) return false;
        if (!PWin32Startup()) return false;
        built.platform = true;

        Step(GBaseStartupStep::kGlyphTables);
        built.glyphTables = true;
        GUnicodeEncoding::BuildGlyphTables();

        Step(GBaseStartupStep::kDelimiters);
        built.delimiters = true;
        GKeywordTokenizer::DefaultDelimiters();

        // The signal registry's table exists from program load; asking for
        // it here only makes sure of that.
        Step(GBaseStartupStep::kSignals);
        built.signals = true;
        GSignalBase::Find(0);

        Step(GBaseStartupStep::kSingletons);
        built.singletons = true;
        InstallSingletons();

        Step(GBaseStartupStep::kStringTables);
        built.stringTables = true;
        InstallStringTables();

        // Preference modules are registered by the host; their files are
        // written in the encoding each module was made with, so there is no
        // process-wide text encoding to set up here.
        Step(GBaseStartupStep::kPreferences);

        Step(GBaseStartupStep::kFileTypes);
        built.fileTypes = true;
        GFileType::RegisterBuiltIns();

        Step(GBaseStartupStep::kIdleManager);
        built.idleManager = true;
        GIdleTimeManager::Create();

        Step(GBaseStartupStep::kIPC);
        built.ipc = true;
        GIPCNames::Initialize();
        GIPCManager::Create();
    } catch (...) {
        RemoveFramework(built);
        throw;
    }
    return true;
}

}  // namespace

bool GBaseInitialize() {
    std::lock_guard<std::mutex> lock(gStartupLock);
    if (gStartupCount == 0 && !BuildFramework()) return false;
    ++gStartupCount;
    return true;
}

void GBaseTerminate() {
    {
        std::lock_guard<std::mutex> lock(gStartupLock);
        if (gStartupCount == 1) RemoveFramework(AllBuilt());
        if (--gStartupCount < 0) gStartupCount = 0;
    }
    GAllocator::Instance()->Purge(-1);
}

int32_t GBaseInitializeCount() {
    std::lock_guard<std::mutex> lock(gStartupLock);
    return gStartupCount;
}

namespace {

void Broadcast(int32_t id) {
    GEmptyMessage message;
    GSignal<GEmptyMessage>::Get(id)->Send(message);
}

}  // namespace

void GBroadcastIdle() { Broadcast(100); }
void GBroadcastSignal101() { Broadcast(101); }
void GBroadcastSignal105() { Broadcast(105); }

void GBaseSetStartupStepHook(GBaseStartupStepHook hook) {
    std::lock_guard<std::mutex> lock(gStartupLock);
    gStepHook = hook;
}
