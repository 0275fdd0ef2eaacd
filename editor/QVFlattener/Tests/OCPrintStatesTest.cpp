// The print visibility of optional content, from the default configuration
// of the document and the groups' own usage.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "OCPrintStates.h"
#include "QVFlattenerTestSupport.h"

namespace {

class OCPrintStatesTest : public qvtest::DocumentTest {
protected:
    // Fetches an object by its number in the file. Each call makes a new GADict, so the states
    // have to recognise a group by the object behind it.
    GADict Dict(GODocument& document, int32_t number) {
        GAObject object;
        document.GetGADoc().GetObject(object, number);
        return GADict(object);
    }
};

// Objects 4 to 7 are groups G1 to G4, 8 on membership dictionaries.
constexpr const char* kG1 = "<< /Type /OCG /Name (G1) >>";
constexpr const char* kG2 = "<< /Type /OCG /Name (G2) >>";
// Its print usage shows the group even when the base state is OFF or the OFF array names it; the
// first two configurations below check both.
constexpr const char* kG3PrintsOn = "<< /Type /OCG /Name (G3) /Usage << /Print << /PrintState /ON >> >> >>";
// Only a view usage, with no print usage. Once a configuration is loaded the group is expected
// hidden in print as well, even with the base state ON.
constexpr const char* kG4ViewOff = "<< /Type /OCG /Name (G4) /Usage << /View << /ViewState /OFF >> >> >>";

}  // namespace

TEST_F(OCPrintStatesTest, GroupsAndMembershipDictionaries) {
    // Only the object numbers in the map are checked, so a row can leave out groups it says
    // nothing about.
    struct Row {
        const char* what;
        std::string properties;  // the catalog's OCProperties entry
        std::vector<std::string> objects;
        std::map<int, bool> visible;  // object number: visible
    };
    const std::string groups = "/OCGs [4 0 R 5 0 R 6 0 R 7 0 R]";
    const std::vector<std::string> four = {kG1, kG2, kG3PrintsOn, kG4ViewOff};
    // The four groups keep numbers 4 to 7, so the first added dictionary is object 8 and the
    // thirteenth is object 20.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> objects = four;
        objects.insert(objects.end(), more.begin(), more.end());
        return objects;
    };
    // Policies are worked out from the states of their groups. With G1 hidden and G2 shown, AllOn
    // fails (8), a missing policy acts as AnyOn (9), AnyOff holds (10) and AllOff fails (11). A
    // policy of the wrong type also acts as AnyOn, so 17 is hidden with G1. Even with no
    // configuration, AllOff over a group that counts as shown hides object 6 of the first row.
    const Row rows[] = {
        {"no OCProperties: every dictionary visible", "", {kG1, kG2, "<< /Type /OCMD /OCGs 4 0 R /P /AllOff >>"},
         {{4, true}, {5, true}, {6, false}}},
        {"no BaseState, OFF [G1]: G1 hidden; G3 prints whatever the arrays say; G4 is not viewed",
         "/OCProperties << " + groups + " /D << /OFF [4 0 R 6 0 R] >> >>", four,
         {{4, false}, {5, true}, {6, true}, {7, false}}},
        {"BaseState OFF with ON [G1]: the ON array is followed, the rest hidden unless their usage prints",
         "/OCProperties << " + groups + " /D << /BaseState /OFF /ON [4 0 R] /OFF [4 0 R] >> >>", four,
         {{4, true}, {5, false}, {6, true}, {7, false}}},
        {"BaseState ON with OFF [G2]: the OFF array is followed",
         "/OCProperties << " + groups + " /D << /BaseState /ON /ON [5 0 R] /OFF [5 0 R] >> >>", four,
         {{4, true}, {5, false}, {6, true}, {7, false}}},
        {"BaseState Unchanged starts from ON",
         "/OCProperties << " + groups + " /D << /BaseState /Unchanged /OFF [4 0 R] >> >>", four,
         {{4, false}, {5, true}}},
        {"membership policies over G1 hidden and G2 shown",
         "/OCProperties << " + groups + " /D << /OFF [4 0 R] >> >>",
         with({"<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AllOn >>", "<< /Type /OCMD /OCGs [4 0 R 5 0 R] >>",
               "<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AnyOff >>", "<< /Type /OCMD /OCGs [4 0 R 5 0 R] /P /AllOff >>",
               "<< /Type /OCMD /OCGs [4 0 R] /P /AnyOn >>", "<< /Type /OCMD /OCGs 4 0 R /P /AllOff >>",
               // A group not in the table counts as shown.
               "<< /Type /OCMD /OCGs [4 0 R 16 0 R] /P /AnyOn >>", "<< /Type /OCMD /OCGs 3 >>",
               "<< /Type /OCMD >>", "<< /Type /OCMD /OCGs [4 0 R] /P 7 >>",
               "<< /Type /Foo >>", "<< /Name (no type) >>", "<< /Type /OCG /Name (not listed) >>"}),
         {{8, false}, {9, true}, {10, true}, {11, false}, {12, false}, {13, true}, {14, true}, {15, true},
          {16, true}, {17, false}, {18, true}, {19, true}, {20, true}}},
        {"OCGs not an array: nothing loaded", "/OCProperties << /OCGs 4 0 R /D << /OFF [4 0 R] >> >>", four,
         {{4, true}}},
        {"no D: nothing loaded", "/OCProperties << " + groups + " >>", four, {{4, true}, {7, true}}},
        {"D not a dictionary: nothing loaded", "/OCProperties << " + groups + " /D [1 2] >>", four, {{7, true}}},
        {"OFF of the wrong type is passed over", "/OCProperties << " + groups + " /D << /OFF 12 >> >>", four,
         {{4, true}, {7, false}}},
    };
    for (const Row& row : rows) {
        // The properties go into the catalog and the page itself stays empty, since visibility is
        // asked of the dictionaries directly.
        std::unique_ptr<GODocument> document = Pages({""}, row.objects, row.properties);
        OCPrintStates states;
        // Load reports nothing back. When OCGs or D has the wrong type no state is entered, so
        // even G4, hidden by its usage elsewhere, is visible.
        states.Load(document->GetGADoc());
        for (const auto& entry : row.visible)
            EXPECT_EQ(states.IsVisible(Dict(*document, entry.first)), entry.second)
                << row.what << ": object " << entry.first;
        // After Clear a group without a state counts as visible, so G1 must show again even in the
        // rows that hid it.
        states.Clear();
        EXPECT_TRUE(states.IsEmpty());
        EXPECT_TRUE(states.IsVisible(Dict(*document, 4))) << row.what;
    }
}

TEST_F(OCPrintStatesTest, AGroupIsEnteredOnce) {
    std::unique_ptr<GODocument> document = Pages({""}, {kG1});
    OCPrintStates states;
    states.SetState(Dict(*document, 4), false);
    // The first state entered for a group wins; the second call is ignored and neither replaces
    // the state nor adds another entry.
    states.SetState(Dict(*document, 4), true);
    EXPECT_FALSE(states.IsVisible(Dict(*document, 4)));
}
