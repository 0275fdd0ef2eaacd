// New separations defined against the shared ink library: 1,000 names the
// library does not have (each searched under its own spelling), against
// libraries of 100, 1,000 and 10,000 inks in a settings folder and in the
// settings database of a MariaDB server of its own. The peer is the floor:
// the same names looked up in an in-memory map of the same inks, ignoring
// case, and registered with the separation manager.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "ConfiguratorXML.h"
#include "Separation.h"
#include "SeparationWarnings.h"
#include "SettingsConnection.h"
#include "SqlTestServers.h"
#include "Uni16Conversions.h"

namespace {

using KvelSys::Core::uni16string;

// Times the defining of 1,000 unknown separation names per iteration against an ink library of a
// chosen size. The library is written once through the configurator interface, into XML files or a
// MariaDB database, and then opened as the settings store that DefineSeparation works against. The
// private home must be in place first, since it redirects the environment variables that lead to
// the preferences. The second benchmark gives the cost of a plain map lookup and registration for
// comparison.
uni16string BenchInkName(const std::string& text) {
    uni16string name;
    KvelSys::Core::Utf8ToUni16String(text, name);
    return name;
}

// A private home, so that the benchmark reads and makes no preferences of
// the user's.
const std::string& BenchInkHome() {
    // Never destroyed: the removal at exit still reads it.
    static const std::string* home = new std::string([] {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/ov-bench-inks-XXXXXX";
        std::string made = ::mkdtemp(pattern) ? pattern : "/tmp";
        for (const char* sub : {"/home/.config", "/etc"}) std::filesystem::create_directories(made + sub);
        ::setenv("HOME", (made + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (made + "/home/.config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (made + "/etc").c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(BenchInkHome(), ignored);
        });
        return made;
    }());
    return *home;
}

// Writes the same tree for both stores. An ink takes eight calls, three for groups and five for
// values, so 10,000 inks make 80,000.
void BenchWriteLibrary(SettingsConfigurator::Collection& root, int64_t inks) {
    auto collection = root.CreateCollection(u"Inks");
    auto setting = collection->CreateSetting("InkProperties");
    setting->SetDefault(true);
    auto group = setting->GetRootGroup();
    for (int64_t i = 0; i < inks; ++i) {
        auto ink = group->CreateGroup("Library Ink " + std::to_string(i));
        ink->SetText("Type", "Standard");
        auto cmyk = ink->CreateGroup("Color")->CreateGroup("CMYK");
        // Cyan cycles through 0 to 99, so ink 250 gets 50; the names differ even where the colours
        // repeat.
        cmyk->SetFloat("Cyan", static_cast<double>(i % 100));
        cmyk->SetFloat("Magenta", 50);
        cmyk->SetFloat("Yellow", 0);
        cmyk->SetFloat("Black", 0);
    }
}

void BenchUseXMLLibrary(int64_t inks) {
    const std::string folder = BenchInkHome() + "/xml" + std::to_string(inks) + "/";
    KvelSys::FileSpec spec{BenchInkName(folder)};
    // Google Benchmark may call the function several times while it settles the iteration count. A
    // folder is named after its size, such as xml1000, and is written only the first time.
    if (!std::filesystem::exists(folder)) {
        std::filesystem::create_directories(folder);
        SettingsConfigurator::ConfiguratorXML writer;
        writer.SetRootFolder(spec);
        BenchWriteLibrary(*writer.GetRootCollection(), inks);
        writer.Save();
    }
    // Lets go of the configurators of an earlier case before the new folder becomes the store.
    KvelDoc::ReleaseSettingsConfigurators();
    KvelDoc::UseCentralFileSettingsStore(spec);
}

// Returns false when the store opened is not the MySQL one. Unlike the XML folders, the database
// is filled anew on each call.
bool BenchUseMySQLLibrary(int64_t inks) {
    const auto& server = sqltest::MariaDB();
    auto admin = sqltest::MariaDBAdmin();
    // Dropped first, so that a library of 100 inks does not still hold the 10,000 of an earlier
    // case.
    for (const char* name : {"settingsconfigurator", "settingsconfigurator1"})
        admin->SendRawSQL(std::string("DROP DATABASE IF EXISTS ") + name);
    SettingsConfigurator::SqlAccounts account;
    account.user = server.user;
    account.password = server.password;
    // The account has to be known before the store is opened, as the call that opens it receives
    // only host and port.
    KvelDoc::SetSettingsDatabaseAccount(account);
    KvelDoc::ReleaseSettingsConfigurators();
    auto* configurator = KvelDoc::UseMySQLSettingsStore(BenchInkName(server.host + ":" + std::to_string(server.port)));
    // The cast also fails for a null pointer, so both outcomes end here before the configurator is
    // used.
    if (!dynamic_cast<SettingsConfigurator::ConfiguratorMySQL*>(configurator)) return false;
    configurator->BeginBatch();
    BenchWriteLibrary(*configurator->GetRootCollection(), inks);
    configurator->EndBatch();
    configurator->Save();
    return true;
}

void BM_DefineSeparationAgainstLibrary(benchmark::State& state) {
    // Called before either store is opened, so that the environment already points to the private
    // home; the database branch would not call it otherwise.
    BenchInkHome();
    const int64_t inks = state.range(0);
    const bool mySQL = state.range(1) != 0;
    if (mySQL) {
        if (!BenchUseMySQLLibrary(inks)) {
            state.SkipWithError("the settings database did not open");
            return;
        }
    } else {
        BenchUseXMLLibrary(inks);
    }
    // Static, so that it goes on counting across iterations and library sizes. A name such as
    // Bench Ink 7 42 is thus used once, and no later round meets a separation that an earlier one
    // defined.
    static int64_t round = 0;
    KvelDoc::ErrorAggregator aggregator;
    KvelColor::Representation representation;
    representation.SetCmykPercent(10, 20, 30, 0);
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) {
            // Building and converting the name is inside the timed loop here and in the map
            // benchmark, so it weighs on both alike.
            const uni16string name = BenchInkName("Bench Ink " + std::to_string(round) + " " + std::to_string(i));
            benchmark::DoNotOptimize(KvelDoc::DefineSeparation(name, representation, std::nullopt, aggregator));
        }
    }
    state.SetLabel(std::string(mySQL ? "MariaDB" : "XML") + ", " + std::to_string(inks) + " inks");
    // Closes this store, so that the next case opens its own.
    KvelDoc::ReleaseSettingsConfigurators();
}
// Six cases: three library sizes, each with 0 for XML and 1 for MariaDB.
BENCHMARK(BM_DefineSeparationAgainstLibrary)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_DefineSeparationAgainstMapPeer(benchmark::State& state) {
    const int64_t inks = state.range(0);
    // The map keeps its keys sorted without regard to case, so a search among 10,000 inks takes
    // about 14 comparisons.
    std::map<uni16string, KvelColor::Representation, KvelColor::CaseInsensitiveLess> library;
    for (int64_t i = 0; i < inks; ++i) {
        KvelColor::Representation ink;
        ink.SetCmykPercent(static_cast<double>(i % 100), 50, 0, 0);
        library[BenchInkName("Library Ink " + std::to_string(i))] = ink;
    }
    static int64_t round = 0;
    KvelColor::Representation representation;
    representation.SetCmykPercent(10, 20, 30, 0);
    KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) {
            // This round counter starts from zero too, so the different prefix keeps these names
            // apart from those of the other benchmark.
            const uni16string name = BenchInkName("Peer Ink " + std::to_string(round) + " " + std::to_string(i));
            auto found = library.find(name);
            benchmark::DoNotOptimize(found);
            // Runs whatever the search gave; the search misses anyway, because the map holds only
            // names that begin with Library Ink.
            benchmark::DoNotOptimize(manager.AddOrUpdate(name, name, -1, 0, representation));
        }
    }
    state.SetLabel("map, " + std::to_string(inks) + " inks");
}
BENCHMARK(BM_DefineSeparationAgainstMapPeer)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
