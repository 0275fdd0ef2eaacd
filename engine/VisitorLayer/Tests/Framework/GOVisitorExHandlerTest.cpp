// The exception handlers of the visitors: by class, what is recorded, what
// is reported and what is thrown on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "GAException.h"
#include "GException.h"
#include "GODefaultExHandler.h"
#include "GOErrorReporter.h"
#include "GOException.h"
#include "GOSimpleException.h"
#include "GOVChange.h"
#include "GOVFamilyTestSupport.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrRecordContext.h"

namespace {

// A fix with a name of its own.
class ExHandlerTestFix : public GOVDefaultChange {
public:
    // 4321 is the action ID the handler reports for a fix that has no owning action; tests below
    // compare against it.
    ExHandlerTestFix() { SetIdentityNumber(4321); }
    GOVisitorBase* Clone() const override { return new ExHandlerTestFix(*this); }
    // The name becomes the ActionTitle of a failure record, unless SetOwningAction has given the
    // step another title.
    void GetName(GString& out) const override { out = GString("Test fix"); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
};

// Keeps reported texts as UTF-8 so that tests can compare them with plain literals. The vector
// belongs to the caller and must outlive the reporter.
class ExHandlerTestReporter : public GOErrorReporter {
public:
    explicit ExHandlerTestReporter(std::vector<std::string>& texts) : fTexts(texts) {}
    void Report(const GString& text) override { fTexts.push_back(text.ToStdString(GUTF8Encoding::Instance())); }

private:
    std::vector<std::string>& fTexts;
};

// Throws what `raise` throws and hands it to the handler from the catch
// block, as the walk does.
void ExHandlerTestHandle(GExceptionHandler& handler, const std::function<void()>& raise) {
    // HandleCurrentException takes no argument and works on the exception in flight, so it has to
    // be called inside the catch block. `raise` must throw something derived from GException;
    // anything else would pass the handler by.
    try {
        raise();
    } catch (GException&) {
        // Whatever the handler throws on leaves this function, which is how the tests tell a
        // swallowed exception from one thrown on.
        handler.HandleCurrentException();
    }
}

void ExHandlerTestTexts() {
    // 4999001 gets a text here and 4999077 deliberately does not, because one test needs a message
    // number without text.
    static const GStringTableItem items[] = {{4999001, "Unknown character"}};
    GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", items, 1);
}

class GOVisitorExHandlerTest : public govfamily::LayerFixture {
protected:
    // The base is set up first and torn down last, so the strings and the reporter are installed
    // within its span.
    void SetUp() override {
        LayerFixture::SetUp();
        ExHandlerTestTexts();
        GOSetErrorReporter(new ExHandlerTestReporter(reported));
    }
    void TearDown() override {
        // The reporter holds a reference to `reported`, which dies with the fixture, so it is
        // taken out of use first.
        GOSetErrorReporter(nullptr);
        LayerFixture::TearDown();
    }
    // Returns what the database finds for one configuration. The table holds plain pointers and
    // callers here do not delete the records.
    GTable<GrRecord*> Records(GrReportDatabase& database, GrRecordConfiguration* configuration) {
        GTable<GrRecord*> records;
        database.FindDatabaseRecords(configuration, records);
        return records;
    }
    // gtest builds a new fixture object for each test, so this starts empty every time.
    std::vector<std::string> reported;
};

}  // namespace

// Every class, with a current database: recorded and swallowed, except
// memory exhaustion (recorded, then thrown on) and aborts (thrown on).
TEST_F(GOVisitorExHandlerTest, EachClassIsRecordedSwallowedOrThrownOn) {
    const struct {
        const char* name;
        std::function<void()> raise;
        int32_t thrown;  // 0 none, 1 memory, 2 abort
    } cases[] = {
        {"GOSimpleException", [] { throw GOSimpleException(4999001); }, 0},
        {"GOException", [] { throw GOException(4999001); }, 0},
        {"GAExLowLevelNative", [] { throw GAExLowLevelNative(4999001); }, 0},
        {"GAExLowLevel", [] { throw GAExLowLevel(4999001); }, 0},
        {"GAExWrongObjectType", [] { throw GAExWrongObjectType(); }, 0},
        {"GASimpleException", [] { throw GASimpleException(4999001); }, 0},
        {"GAException", [] { throw GAException(4999001); }, 0},
        {"GSimpleException", [] { throw GSimpleException(4999001); }, 0},
        {"GException", [] { throw GException(4999001); }, 0},
        {"GMemoryException", [] { throw GMemoryException(); }, 1},
        {"GAbortException", [] { throw GAbortException(); }, 2},
    };
    // A fresh database and a fresh fix per row: a title found below can come from no other row's
    // exception.
    for (const auto& c : cases) {
        GrReportDatabase database;
        // Makes the database current until the end of the block. It is declared after the database
        // so that it ends before the database is destroyed.
        GrReportDatabaseScope current(&database);
        ExHandlerTestFix fix;
        GExceptionHandler& handler = *fix.GetExceptionHandler();
        bool memory = false;
        bool abort = false;
        try {
            // An exception of another class that the handler threw on would match neither catch
            // clause and would fail the test.
            ExHandlerTestHandle(handler, c.raise);
        } catch (GMemoryException&) {
            memory = true;
        } catch (GAbortException&) {
            abort = true;
        }
        EXPECT_EQ(memory, c.thrown == 1) << c.name;
        EXPECT_EQ(abort, c.thrown == 2) << c.name;
        // The type is checked here at run time; the later tests rely on it and use static_cast.
        GOVisitorExHandler* exHandler = dynamic_cast<GOVisitorExHandler*>(&handler);
        ASSERT_NE(exHandler, nullptr);
        // With a current database a configuration is expected for the abort row as well, even
        // though no record is found under it.
        GrRecordConfiguration* configuration = exHandler->GetFailureConfiguration();
        ASSERT_NE(configuration, nullptr);
        const std::vector<std::string> titles = govfamily::Values(Records(database, configuration), "ActionTitle");
        // GMemoryException has thrown == 1, so it is seen outside and still leaves one "Test fix"
        // title; GAbortException has thrown == 2 and leaves an empty list.
        EXPECT_EQ(titles, c.thrown == 2 ? std::vector<std::string>() : std::vector<std::string>{"Test fix"})
            << c.name;
    }
    // While a database is current, none of these failures may go to the error reporter, the memory
    // failure included.
    EXPECT_TRUE(reported.empty());
}

// The description is the message's text (the full text with a context),
// and the identifier goes to the additional description; only a message
// without text is described by its identifier.
TEST_F(GOVisitorExHandlerTest, TheDescriptionFollowsTheContext) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    ExHandlerTestFix plain;
    ExHandlerTestHandle(*plain.GetExceptionHandler(), [] { throw GException(4999001); });
    GOVisitorExHandler* handler = static_cast<GOVisitorExHandler*>(plain.GetExceptionHandler());
    GrRecordConfiguration* configuration = handler->GetFailureConfiguration();
    ASSERT_NE(configuration, nullptr);
    // 4309100 is the string ID that marks a configuration of visitor failures; the commit test
    // finds its configurations by it.
    EXPECT_EQ(configuration->GetContext()->GetStringID(), 4309100);
    GTable<GrRecord*> records = Records(database, configuration);
    EXPECT_EQ(govfamily::Values(records, "FailureDescription"), std::vector<std::string>{"Unknown character"});
    EXPECT_EQ(govfamily::Values(records, "AdditionalFailureDescription"), std::vector<std::string>{"#4999001"});

    // The fixes in this test share identity and name but have no owning action, so their
    // configurations stay separate. If they shared one, each lookup would also return the
    // descriptions of the earlier failures.
    ExHandlerTestFix textless;
    ExHandlerTestHandle(*textless.GetExceptionHandler(), [] { throw GException(4999077); });
    records = Records(database, static_cast<GOVisitorExHandler*>(textless.GetExceptionHandler())->GetFailureConfiguration());
    // The identifier has moved into the description, so the additional description stays empty
    // instead of repeating it.
    EXPECT_EQ(govfamily::Values(records, "FailureDescription"), std::vector<std::string>{"#4999077"});
    EXPECT_EQ(govfamily::Values(records, "AdditionalFailureDescription"), std::vector<std::string>{""});

    ExHandlerTestFix contextual;
    ExHandlerTestHandle(*contextual.GetExceptionHandler(), [] {
        const GString where("Reading page 3");
        // The scope ends while the exception leaves the lambda, before the handler runs. The
        // context therefore has to travel with the exception to appear in the description.
        GExceptionContextScope context(where);
        throw GException(4999001);
    });
    GOVisitorExHandler* second = static_cast<GOVisitorExHandler*>(contextual.GetExceptionHandler());
    records = Records(database, second->GetFailureConfiguration());
    EXPECT_EQ(govfamily::Values(records, "FailureDescription"),
              std::vector<std::string>{"Reading page 3: Unknown character"});
    EXPECT_EQ(govfamily::Values(records, "AdditionalFailureDescription"), std::vector<std::string>{"#4999001"});

    ExHandlerTestFix custom;
    // 4999001 has a text in the table, but the text carried by the exception takes precedence.
    ExHandlerTestHandle(*custom.GetExceptionHandler(), [] { throw GCustomException(4999001, GString("own text")); });
    records = Records(database, static_cast<GOVisitorExHandler*>(custom.GetExceptionHandler())->GetFailureConfiguration());
    EXPECT_EQ(govfamily::Values(records, "FailureDescription"), std::vector<std::string>{"own text"});
}

// The steps an action of the chain expanded into fail as that action: its
// name and identity, and one configuration for all its steps, so that one
// failure on one place is one record.
TEST_F(GOVisitorExHandlerTest, StepsOfAnActionFailAsTheAction) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    ExHandlerTestFix first, second, alone;
    // Both steps are given the same number and title; `alone` gets no owner and falls back to its
    // own 4321 and "Test fix".
    first.SetOwningAction(5678, GString("Check the things"));
    second.SetOwningAction(5678, GString("Check the things"));
    for (ExHandlerTestFix* step : {&first, &second, &alone})
        ExHandlerTestHandle(*step->GetExceptionHandler(), [] { throw GException(4999001); });
    auto* handler = static_cast<GOVisitorExHandler*>(first.GetExceptionHandler());
    auto* other = static_cast<GOVisitorExHandler*>(second.GetExceptionHandler());
    auto* own = static_cast<GOVisitorExHandler*>(alone.GetExceptionHandler());
    EXPECT_EQ(handler->GetActionID(), 5678);
    EXPECT_EQ(own->GetActionID(), 4321);
    EXPECT_EQ(handler->GetFailureConfiguration(), other->GetFailureConfiguration());
    EXPECT_NE(handler->GetFailureConfiguration(), own->GetFailureConfiguration());
    GTable<GrRecord*> records = Records(database, handler->GetFailureConfiguration());
    // Two steps failed with the same message, yet the shared configuration holds one record.
    EXPECT_EQ(records.Count(), 1);
    for (const std::string& title : govfamily::Values(records, "ActionTitle")) EXPECT_EQ(title, "Check the things");
    EXPECT_EQ(govfamily::Values(Records(database, own->GetFailureConfiguration()), "ActionTitle"),
              std::vector<std::string>{"Test fix"});
}

// Two failures of one visitor share one configuration; the handler's own
// reporting settings are those of a failure record.
TEST_F(GOVisitorExHandlerTest, FailuresOfOneVisitorShareTheirConfiguration) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    ExHandlerTestFix fix;
    GOVisitorExHandler* handler = static_cast<GOVisitorExHandler*>(fix.GetExceptionHandler());
    // Read before any failure, so these are the settings the handler starts with, not something a
    // failure sets.
    EXPECT_EQ(handler->GetLevel(), 3);
    EXPECT_EQ(handler->GetFailureLevel(), 3);
    EXPECT_FALSE(handler->GetAllowSignOff());
    EXPECT_EQ(handler->GetCategory(), 13);
    EXPECT_EQ(handler->GetActionID(), 4321);
    ExHandlerTestHandle(*handler, [] { throw GException(4999001); });
    GrRecordConfiguration* first = handler->GetFailureConfiguration();
    // Another exception class with the same message number: the configuration is kept and the
    // second failure adds no second record.
    ExHandlerTestHandle(*handler, [] { throw GOException(4999001); });
    EXPECT_EQ(handler->GetFailureConfiguration(), first);
    EXPECT_EQ(Records(database, first).Count(), 1);
}

// Without a current database the message text goes to the error reporter
// and no configuration is made.
TEST_F(GOVisitorExHandlerTest, WithoutADatabaseTheTextIsReported) {
    // No database scope is opened in this test, which is what sends the handler to the reporter.
    ExHandlerTestFix fix;
    GOVisitorExHandler* handler = static_cast<GOVisitorExHandler*>(fix.GetExceptionHandler());
    ExHandlerTestHandle(*handler, [] {
        const GString where("Reading page 3");
        GExceptionContextScope context(where);
        throw GException(4999001);
    });
    // The context is left out here: the text is not "Reading page 3: Unknown character", as it
    // would be in a record's description or from the default handler.
    EXPECT_EQ(reported, std::vector<std::string>{"Unknown character"});
    // Code that looks up records has to expect null here.
    EXPECT_EQ(handler->GetFailureConfiguration(), nullptr);
}

// A disabled handler throws everything on unchanged.
TEST_F(GOVisitorExHandlerTest, ADisabledHandlerThrowsOn) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    ExHandlerTestFix fix;
    fix.SetExceptionHandlerEnabled(false);
    EXPECT_THROW(ExHandlerTestHandle(*fix.GetExceptionHandler(), [] { throw GOSimpleException(4999001); }),
                 GOSimpleException);
    // Enabling works on the same fix again, so the switch can be changed between failures.
    fix.SetExceptionHandlerEnabled(true);
    EXPECT_NO_THROW(ExHandlerTestHandle(*fix.GetExceptionHandler(), [] { throw GOSimpleException(4999001); }));
}

// The default handler reports the full text: the context, ": ", the
// message; the message alone without a context.
TEST_F(GOVisitorExHandlerTest, TheDefaultHandlerReportsTheFullText) {
    // This handler belongs to no visitor, and its texts are expected at the reporter.
    GODefaultExHandler handler;
    ExHandlerTestHandle(handler, [] { throw GAExWrongObjectType(); });
    ExHandlerTestHandle(handler, [] {
        const GString where("Reading page 3");
        GExceptionContextScope context(where);
        throw GOSimpleException(4999001);
    });
    // Memory exhaustion is swallowed here, whereas a visitor's handler records it and throws it
    // on.
    ExHandlerTestHandle(handler, [] { throw GMemoryException(); });
    // Wrong object type, the failure with a context, and memory make three. The first and third
    // are counted without checking their text; the assertion also guards the index below.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[1], "Reading page 3: Unknown character");
    EXPECT_THROW(ExHandlerTestHandle(handler, [] { throw GAbortException(); }), GAbortException);
}

// A completed database keeps the failure: it is a hit of its configuration.
TEST_F(GOVisitorExHandlerTest, TheFailureOutlivesTheCommit) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    ExHandlerTestFix fix;
    ExHandlerTestHandle(*fix.GetExceptionHandler(), [] { throw GException(4999001); });
    // The lookup comes after the commit and starts from the database, not from the handler, to
    // show that the failure is stored there.
    database.Commit();
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    std::vector<std::string> titles;
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        // Skips configurations that are not for visitor failures, so other entries in the database
        // cannot disturb the result.
        if (configurations[i]->GetContext()->GetStringID() != 4309100) continue;
        for (const std::string& title : govfamily::Values(Records(database, configurations[i]), "ActionTitle"))
            titles.push_back(title);
    }
    // One title over all failure configurations: the commit has neither lost the record nor
    // doubled it.
    EXPECT_EQ(titles, std::vector<std::string>{"Test fix"});
}
