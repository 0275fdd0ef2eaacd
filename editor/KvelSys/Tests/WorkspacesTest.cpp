// Saved workspace names and states in the user preferences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Listener.h"
#include "OvTestSupport.h"
#include "Preferences.h"
#include "Uni16Conversions.h"
#include "Workspaces.h"

using KvelSys::Workspaces;

namespace {

// gtest makes a new fixture for each test, so each one starts with its own scratch folder and a
// freshly registered store.
class WorkspacesTest : public ::testing::Test {
protected:
    WorkspacesTest() { Register(); }
    ~WorkspacesTest() override { KvelSys::UnregisterPreferences("UserPreferences"); }

    // Also called in the middle of a test, after the stores are released, to stand for a second
    // run: the new store is given the same path.
    void Register() {
        auto* store = new KvelSys::PreferencesBasic;
        KvelSys::Core::uni16string path;
        KvelSys::Core::Utf8ToUni16String(fDir.File("prefs"), path);
        store->SetFile(KvelSys::FileSpec(path));
        KvelSys::RegisterUserPreferences(store);
    }

    // Built before the constructor body calls Register() and destroyed after the destructor body
    // has unregistered the store, so the folder outlasts that registration.
    ovtest::ScratchDir fDir;
};

class LoadCounter : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == Workspaces::kWillLoad) ++count;
        return true;
    }
    int count = 0;
};

// Save() writes a fixed text and Load() keeps what it finds under the same key, so "left" in
// loaded proves the round trip.
class Participant : public KvelSys::WorkspaceParticipant {
public:
    std::string GetName() const override { return "Palette"; }
    bool Load(const KvelSys::PreferencesHandle& group) override {
        loaded = group.GetGroup()->GetText("Place");
        return !loaded.empty();
    }
    void Save(const KvelSys::PreferencesHandle& group) override { group.GetGroup()->SetText("Place", "left"); }
    std::string loaded;
};

}  // namespace

TEST_F(WorkspacesTest, EmptyPreferences) {
    Workspaces workspaces;
    EXPECT_TRUE(workspaces.GetNames().empty());
    EXPECT_FALSE(workspaces.LoadWorkspace("Default"));
    // The refused load of "Default" leaves the initial upper-case name in place.
    EXPECT_EQ(workspaces.GetCurrentName(), "DEFAULT");
}

TEST_F(WorkspacesTest, SavingTwiceKeepsOneNameAndASecondRunReadsThem) {
    {
        Workspaces workspaces;
        workspaces.SaveWorkspace("Default");
        workspaces.SaveWorkspace("Default");
        workspaces.SaveWorkspace("Print");
        EXPECT_EQ(workspaces.GetNames(), (std::vector<std::string>{"Default", "Print"}));
    }
    {
        // Names are stored under consecutive decimal keys; had the repeated save added an entry,
        // "Print" would be under "2".
        KvelSys::PreferencesHandle names =
            KvelSys::GetUserPreferencesHandle().GetOrCreateGroup("Workspaces").GetOrCreateGroup("Names");
        EXPECT_EQ(names.GetGroup()->GetText("0"), "Default");
        EXPECT_EQ(names.GetGroup()->GetText("1"), "Print");
        EXPECT_FALSE(names.Contains("2"));
    }
    // The blocks above have ended, so no Workspaces object or handle is left when the stores are
    // released.
    KvelSys::SaveAndReleaseAllPreferences();
    Register();
    Workspaces second;
    EXPECT_EQ(second.GetNames(), (std::vector<std::string>{"Default", "Print"}));
}

TEST_F(WorkspacesTest, NamesEndAtTheFirstGap) {
    KvelSys::PreferencesHandle names =
        KvelSys::GetUserPreferencesHandle().GetOrCreateGroup("Workspaces").GetOrCreateGroup("Names");
    // Key "2" is missing, so "W3" is stored but not listed.
    for (const char* key : {"0", "1", "3"}) names.GetGroup()->SetText(key, std::string("W") + key);
    Workspaces workspaces;
    EXPECT_EQ(workspaces.GetNames(), (std::vector<std::string>{"W0", "W1"}));
}

TEST_F(WorkspacesTest, LoadingNeedsTheSavedGroup) {
    KvelSys::PreferencesHandle names =
        KvelSys::GetUserPreferencesHandle().GetOrCreateGroup("Workspaces").GetOrCreateGroup("Names");
    names.GetGroup()->SetText("0", "Listed");
    Workspaces workspaces;
    LoadCounter counter;
    workspaces.AddListener(&counter);
    // A name in the list is not enough without a saved state, and the refused load sends no
    // kWillLoad.
    EXPECT_FALSE(workspaces.LoadWorkspace("Listed"));
    EXPECT_EQ(counter.count, 0);
    // A saved state is restored by its participant, after 'prlo'.
    Participant participant;
    workspaces.AddParticipant(&participant);
    workspaces.SaveWorkspace("Listed");
    EXPECT_TRUE(workspaces.LoadWorkspace("Listed"));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(participant.loaded, "left");
    EXPECT_EQ(workspaces.GetCurrentName(), "Listed");
    // The state lies in a group of its own name under "Saved", apart from the list in "Names".
    EXPECT_TRUE(KvelSys::GetUserPreferencesHandle().GetOrCreateGroup("Workspaces").GetOrCreateGroup("Saved").IsGroup(
        "Listed"));
}
