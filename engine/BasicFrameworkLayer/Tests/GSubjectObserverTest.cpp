/*
 * Checks how subjects and observers keep a link that both sides record, first for GSubject and
 * GObserver and then for the value-carrying templates. Small observer classes write what they
 * receive into strings, so one comparison shows who was called, in what order and with which hint.
 * The later tests change the links while Notify is still walking its observers, through an action
 * that an observer runs inside Update. Objects are destroyed in varying orders, and the surviving
 * side is then examined for leftover entries.
 */
#include "GObserver.h"
#include "GObserverT.h"
#include "GPathName.h"
#include "GSubject.h"
#include "GSubjectT.h"
#include "GUTF8Encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Logs "<name><hint>" for every notification; may run an action afterwards.
class Watcher : public GObserver {
public:
    Watcher(std::string name, std::string* log) : fName(std::move(name)), fLog(log) {}

    using GObserver::Update;
    // Logging and lastSubject come before the action, because the action may delete this observer.
    // Nothing after run() touches a member, and the local copy keeps the running function alive
    // even when the action clears or destroys the member it came from.
    void Update(GSubject* subject, int32_t hint) override {
        fLog->append(fName + std::to_string(hint));
        lastSubject = subject;
        if (action) {
            std::function<void()> run = action;  // the action may destroy this observer
            run();
        }
    }

    // Looks at the observer's side of the link; Holds below looks at the subject's side, so a test
    // can check each half on its own.
    bool Watches(const GSubject* subject) const {
        for (int32_t i = 0; i < Subjects().Count(); ++i)
            if (Subjects()[i] == subject) return true;
        return false;
    }

    std::function<void()> action;
    GSubject* lastSubject = nullptr;

private:
    std::string fName;
    // Not owned. Several watchers share one string, which is how the order of calls between them
    // becomes visible, so the string must outlive them.
    std::string* fLog;
};

// Only overrides the subject-only form: the hint form must forward to it.
class PlainWatcher : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject* subject) override { ++calls; }
    int32_t calls = 0;
};

// Logs the observers it detaches.
class LoggingSubject : public GSubject {
public:
    LoggingSubject(char name, std::string* log) : fName(name), fLog(log) {}
    // Logs before forwarding, and the base call does the actual unlinking. An observer's
    // destructor reaches this override too, which lets a test read the order of the detaches.
    void Detach(GObserver* observer) override {
        fLog->push_back(fName);
        GSubject::Detach(observer);
    }

private:
    char fName;
    std::string* fLog;
};

// A negative index from Find means absent. The cast is there because Find takes a non-const
// pointer, while callers may have a const one.
bool Holds(const GSubject& subject, const GObserver* observer) {
    return subject.Observers().Find(const_cast<GObserver*>(observer)) >= 0;
}

TEST(GSubject, AttachingTwiceLeavesOneEntryOnEachSide) {
    std::string log;
    GSubject subject;
    Watcher w("w", &log);
    subject.Attach(&w);
    // A second entry on the subject's side would show up as "w7w7" in the log below.
    subject.Attach(&w);
    EXPECT_EQ(subject.Observers().Count(), 1);
    EXPECT_EQ(w.Subjects().Count(), 1);
    subject.Notify(7);
    EXPECT_EQ(log, "w7");
    EXPECT_EQ(w.lastSubject, &subject);
}

TEST(GSubject, NotifiesInOrderOfAttachmentAndTheHintFormForwards) {
    std::string log;
    GSubject subject;
    Watcher a("a", &log), b("b", &log);
    PlainWatcher plain;
    // b goes in before a, so that order of attachment can be told apart from order by name. The
    // plain watcher between them writes no log but must count both hints.
    subject.Attach(&b);
    subject.Attach(&plain);
    subject.Attach(&a);
    subject.Notify(1);
    subject.Notify(-2);
    EXPECT_EQ(log, "b1a1b-2a-2");
    EXPECT_EQ(plain.calls, 2);

    GObserver base;  // the defaults do nothing
    subject.Attach(&base);
    EXPECT_NO_THROW(subject.Notify(3));
}

TEST(GSubject, DetachTellsTheObserverAndIgnoresStrangers) {
    std::string log;
    GSubject subject, other;
    Watcher w("w", &log), stranger("s", &log);
    subject.Attach(&w);
    other.Attach(&w);
    // The stranger was never attached, so w's entry has to stay. Detaching w afterwards must cut
    // the link to this subject alone and leave the one to the other subject.
    subject.Detach(&stranger);
    EXPECT_EQ(subject.Observers().Count(), 1);
    subject.Detach(&w);
    EXPECT_FALSE(Holds(subject, &w));
    EXPECT_FALSE(w.Watches(&subject));
    EXPECT_TRUE(w.Watches(&other));
    // A null observer adds no entry, and detaching null is harmless on a subject that is already
    // empty.
    subject.Attach(nullptr);
    subject.Detach(nullptr);
    EXPECT_EQ(subject.Observers().Count(), 0);
}

TEST(GSubject, DestroyingASubjectDetachesAllItsObservers) {
    std::string log;
    Watcher a("a", &log), b("b", &log), c("c", &log);
    GSubject keep;
    // b watches two subjects, so the end of the block must take away one link and leave this one.
    keep.Attach(&b);
    {
        GSubject subject;
        subject.Attach(&a);
        subject.Attach(&b);
        subject.Attach(&c);
    }
    EXPECT_EQ(a.Subjects().Count(), 0);
    EXPECT_EQ(c.Subjects().Count(), 0);
    ASSERT_EQ(b.Subjects().Count(), 1);
    EXPECT_EQ(b.Subjects()[0], &keep);
}

TEST(GSubject, DestroyingAnObserverDetachesItFromEverySubjectLastFirst) {
    // Declared ahead of the subjects and watchers that point to them, so the strings are destroyed
    // last; a watcher's destructor still logs a detach at the end of the test.
    std::string log, detaches;
    LoggingSubject first('1', &detaches), second('2', &detaches);
    Watcher other("o", &log);
    {
        Watcher w("w", &log);
        first.Attach(&w);
        second.Attach(&w);
        // Attached behind w, so removing w has to move this entry from index 1 to index 0.
        first.Attach(&other);
    }
    // w joined the first subject and then the second; its destructor works backwards through them,
    // which gives 2 before 1.
    EXPECT_EQ(detaches, "21");
    EXPECT_EQ(first.Observers().Count(), 1);
    EXPECT_EQ(first.Observers()[0], &other);
    EXPECT_EQ(second.Observers().Count(), 0);
    first.Notify(0);
    EXPECT_EQ(log, "o0");
}

// What a handler does to the observers during Notify, and who gets called.
struct WalkCase {
    const char* name;
    // Receives the watchers a to d as slots 0 to 3. A change that deletes a watcher must set its
    // slot to null, or the cleanup loop would delete it again.
    std::function<void(GSubject&, Watcher*[4])> change;  // run by b's Update
    // The expected log as name and hint pairs: "a0b0" means a and then b were called with hint 0.
    const char* calls;
};

class NotifyWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(NotifyWalk, RemainingObserversAreEachCalledOnce) {
    std::string log;
    GSubject subject;
    Watcher* w[4] = {new Watcher("a", &log), new Watcher("b", &log), new Watcher("c", &log),
                     new Watcher("d", &log)};
    for (int i = 0; i < 3; ++i) subject.Attach(w[i]);  // d is attached only by a handler
    const WalkCase& walk = GetParam();
    w[1]->action = [&] {
        // Cleared first so that the change runs once. In NotifyAgain, b is called again by the
        // nested Notify(1) and would otherwise start another one without end. The nested walk
        // finishes before the outer one goes on to c, hence a0b0, a1b1c1, c0.
        w[1]->action = nullptr;
        walk.change(subject, w);
    };
    subject.Notify(0);
    EXPECT_EQ(log, walk.calls);
    for (Watcher* watcher : w) delete watcher;  // null entries were destroyed by the handler
}

// The walk has to follow the shifting entries: after a or b leaves, c moves down one place and
// must still be called, while c is skipped if it leaves before its turn. An observer attached
// during the walk is appended and reached by the same walk. The case names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotifyWalk,
    ::testing::Values(
        WalkCase{"DetachSelf", [](GSubject& s, Watcher* w[4]) { s.Detach(w[1]); }, "a0b0c0"},
        WalkCase{"DetachEarlier", [](GSubject& s, Watcher* w[4]) { s.Detach(w[0]); }, "a0b0c0"},
        WalkCase{"DetachLater", [](GSubject& s, Watcher* w[4]) { s.Detach(w[2]); }, "a0b0"},
        WalkCase{"AttachNew", [](GSubject& s, Watcher* w[4]) { s.Attach(w[3]); }, "a0b0c0d0"},
        WalkCase{"DestroySelf",
                 [](GSubject& s, Watcher* w[4]) {
                     delete w[1];
                     w[1] = nullptr;
                 },
                 "a0b0c0"},
        WalkCase{"DestroyLater",
                 [](GSubject& s, Watcher* w[4]) {
                     delete w[2];
                     w[2] = nullptr;
                 },
                 "a0b0"},
        WalkCase{"NotifyAgain", [](GSubject& s, Watcher* w[4]) { s.Notify(1); }, "a0b0a1b1c1c0"}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(GSubject, AnObserverMayDestroyTheSubjectDuringNotify) {
    std::string log;
    Watcher a("a", &log), b("b", &log), c("c", &log);
    auto* subject = new GSubject();
    subject->Attach(&a);
    subject->Attach(&b);
    subject->Attach(&c);
    // The delete happens while the subject's own Notify is still running, so the walk must end
    // without calling b or c, and both must lose their link.
    a.action = [&] { delete subject; };
    subject->Notify(4);
    EXPECT_EQ(log, "a4");  // the walk ends with the subject
    EXPECT_EQ(b.Subjects().Count(), 0);
    EXPECT_EQ(c.Subjects().Count(), 0);
}

// The value-carrying pair.
class PathWatcher : public GObserverT<GPathName> {
public:
    using GObserverT<GPathName>::Update;
    void Update(GSubjectT<GPathName>* subject, const GPathName& path, int32_t hint) override {
        log += std::to_string(hint) + ":" + path.GetString().ToStdString(GUTF8Encoding::Instance()) + ";";
        if (action) {
            std::function<void()> run = action;
            run();
        }
    }
    std::string log;
    std::function<void()> action;
};

// Overrides the hint form alone, so the value 42 sent below is dropped and the hint 3 is recorded.
class CountingObserverT : public GObserverT<int> {
public:
    void Update(GSubjectT<int>* subject, int32_t hint) override { hints += std::to_string(hint); }
    std::string hints;
};

TEST(GSubjectT, LinksBothSidesAndPassesTheValue) {
    GSubjectT<GPathName> subject;
    PathWatcher w;
    subject.Attach(&w);
    subject.Attach(&w);
    EXPECT_EQ(subject.Observers().Count(), 1);
    EXPECT_EQ(w.Subjects().Count(), 1);
    subject.Notify(10, GPathName("/tmp/a.pdf"));
    EXPECT_EQ(w.log, "10:/tmp/a.pdf;");
    subject.Detach(&w);
    EXPECT_EQ(subject.Observers().Count(), 0);
    EXPECT_EQ(w.Subjects().Count(), 0);
    subject.Notify(11, GPathName("/tmp/b.pdf"));
    EXPECT_EQ(w.log, "10:/tmp/a.pdf;");

    GSubjectT<int> numbers;
    CountingObserverT counting;  // the value form forwards to the hint form
    numbers.Attach(&counting);
    numbers.Notify(3, 42);
    EXPECT_EQ(counting.hints, "3");
}

TEST(GSubjectT, EitherSideMayBeDestroyedFirst) {
    PathWatcher survivor;
    {
        GSubjectT<GPathName> subject;
        subject.Attach(&survivor);
        {
            PathWatcher gone;
            subject.Attach(&gone);
            // Declared after the watcher, so it dies first: the watcher loses this subject and
            // then, in its own destructor, leaves the outer one. The survivor covers the opposite
            // case, where the subject goes before its observer.
            GSubjectT<GPathName> other;
            other.Attach(&gone);
        }
        ASSERT_EQ(subject.Observers().Count(), 1);
        EXPECT_EQ(subject.Observers()[0], &survivor);
    }
    EXPECT_EQ(survivor.Subjects().Count(), 0);
}

TEST(GSubjectT, AnObserverMayLeaveDuringNotify) {
    GSubjectT<GPathName> subject;
    PathWatcher a, b, c;
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    // a leaves from index 0 while the walk stands on it, so b and c each move down one place and
    // must still be called once.
    a.action = [&] { subject.Detach(&a); };
    subject.Notify(1, GPathName("/x"));
    EXPECT_EQ(a.log, "1:/x;");
    EXPECT_EQ(b.log, "1:/x;");
    EXPECT_EQ(c.log, "1:/x;");
    EXPECT_EQ(a.Subjects().Count(), 0);
}

}  // namespace
