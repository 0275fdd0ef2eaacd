// The run record: its defaults and the ownership of what its slots hold as
// objects go in, out and back, also while an exception passes. Deleting an
// object twice, using it after the record deleted it or leaking it shows
// under the address sanitizer.
#include "GPrProcessInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "GAutoPtr.h"
#include "GODocument.h"
#include "GOVisitorBase.h"
#include "GRangeSet.h"
#include "GmAcquiredFile.h"
#include "GrCertifiedVudurudizInfo.h"
#include "GrRDBHolder.h"
#include "GrReportDatabase.h"
#include "LibraryTestSupport.h"
#include "OvTestSupport.h"

namespace {

// The file layer started (a profile copy is a new PDF document) and the
// engine's temporary files, the profile copies' working files among them,
// kept in a folder of the test.
class GPrProcessInfoTest : public libtest::LayersTest {
protected:
    void SetUp() override {
        LayersTest::SetUp();
        fTemp.reset(new ovtest::ScopedEnv("TMPDIR", fScratch.Path()));
    }
    void TearDown() override {
        fTemp.reset();
        LayersTest::TearDown();
    }

private:
    ovtest::ScratchDir fScratch;
    std::unique_ptr<ovtest::ScopedEnv> fTemp;
};

TEST_F(GPrProcessInfoTest, AFreshRecordHoldsNothing) {
    GPrProcessInfo info;
    EXPECT_EQ(info.GetDocument(), nullptr);
    EXPECT_EQ(info.GetPageRanges().RangeCount(), 0);
    EXPECT_FALSE(info.GetPageRanges().IsAll());
    EXPECT_EQ(info.GetReportStore(), nullptr);
    EXPECT_EQ(info.GetProfileCopy(), nullptr);
    EXPECT_EQ(info.GetCertifyRecord(), nullptr);
    GAutoPtr<GrRDBHolder> taken = info.TakeReportStore();
    EXPECT_EQ(taken.Get(), nullptr);
    EXPECT_FALSE(taken.Owns());
    EXPECT_EQ(info.GetReportStore(), nullptr);
    GTable<GOVisitorBase*> extra;
    info.AddExtraVisitors(extra);
    EXPECT_TRUE(extra.IsEmpty());
}

TEST_F(GPrProcessInfoTest, DocumentAndPageRangesAreKeptAsGiven) {
    GPrProcessInfo info;
    GODocument* document = reinterpret_cast<GODocument*>(0x1000);  // never dereferenced: not owned
    info.SetDocument(document);
    GRangeSet ranges("1-3, 7");
    info.SetPageRanges(ranges);
    ranges.AddValue(10);
    EXPECT_EQ(info.GetDocument(), document);
    EXPECT_EQ(info.GetPageRanges().Count(), 4);
    info.SetDocument(nullptr);
}

TEST_F(GPrProcessInfoTest, ATakenStoreIsHeldWithoutOwningIt) {
    GAutoPtr<GrRDBHolder> taken;
    GrRDBHolder* store = new GrRDBHolder();
    {
        GPrProcessInfo info;
        info.SetReportStore(GAutoPtr<GrRDBHolder>(store));
        EXPECT_TRUE(info.OwnsReportStore());
        taken = info.TakeReportStore();
        EXPECT_EQ(taken.Get(), store);
        EXPECT_TRUE(taken.Owns());
        EXPECT_EQ(info.GetReportStore(), store);
        EXPECT_FALSE(info.OwnsReportStore());
        // Taking again gives the pointer without the ownership it no longer has.
        GAutoPtr<GrRDBHolder> again = info.TakeReportStore();
        EXPECT_EQ(again.Get(), store);
        EXPECT_FALSE(again.Owns());
    }
    // The record's end left the store to the caller.
    EXPECT_EQ(taken->GetMain(false), nullptr);
}

// The moves of one slot, the same for all three.
template <class T>
struct Slot {
    void (GPrProcessInfo::*set)(const GAutoPtr<T>&);
    T* (GPrProcessInfo::*get)() const;
    bool (GPrProcessInfo::*owns)() const;
};

template <class T>
void CheckMoves(const Slot<T>& slot) {
    GPrProcessInfo info;
    T* first = new T();
    GAutoPtr<T> in(first);
    (info.*slot.set)(in);
    EXPECT_FALSE(in.Owns());
    EXPECT_EQ((info.*slot.get)(), first);
    EXPECT_TRUE((info.*slot.owns)());

    // The held object handed in again, owned or not: nothing is deleted
    // and the record still owns it once.
    (info.*slot.set)(GAutoPtr<T>(in));
    (info.*slot.set)(in);
    EXPECT_EQ((info.*slot.get)(), first);
    EXPECT_TRUE((info.*slot.owns)());

    // Another object replaces it: the first is deleted (a leak otherwise).
    T* second = new T();
    (info.*slot.set)(GAutoPtr<T>(second));
    EXPECT_EQ((info.*slot.get)(), second);

    // An object that someone else keeps owning is held, not deleted,
    // and the owned one it replaces is deleted.
    GAutoPtr<T> kept(new T());
    GAutoPtr<T> view(kept.Get());
    view.Release();
    (info.*slot.set)(view);
    EXPECT_EQ((info.*slot.get)(), kept.Get());
    EXPECT_FALSE((info.*slot.owns)());

    // Emptied: the kept object stays with its owner.
    (info.*slot.set)(GAutoPtr<T>());
    EXPECT_EQ((info.*slot.get)(), nullptr);
    EXPECT_TRUE(kept.Owns());
}

TEST_F(GPrProcessInfoTest, EachSlotDeletesWhatItOwnsOnce) {
    CheckMoves(Slot<GrRDBHolder>{&GPrProcessInfo::SetReportStore, &GPrProcessInfo::GetReportStore,
                                 &GPrProcessInfo::OwnsReportStore});
    CheckMoves(Slot<GmAcquiredProfile>{&GPrProcessInfo::SetProfileCopy, &GPrProcessInfo::GetProfileCopy,
                                       &GPrProcessInfo::OwnsProfileCopy});
    CheckMoves(Slot<GrCertifiedVudurudizInfo>{&GPrProcessInfo::SetCertifyRecord, &GPrProcessInfo::GetCertifyRecord,
                                              &GPrProcessInfo::OwnsCertifyRecord});
}

TEST_F(GPrProcessInfoTest, AStoreTakenAndHandedBackIsOwnedAgain) {
    GPrProcessInfo info;
    GrRDBHolder* store = new GrRDBHolder();
    info.SetReportStore(GAutoPtr<GrRDBHolder>(store));
    GAutoPtr<GrRDBHolder> taken = info.TakeReportStore();
    info.SetReportStore(taken);
    EXPECT_FALSE(taken.Owns());
    EXPECT_TRUE(info.OwnsReportStore());
    info.SetReportStore(info.TakeReportStore());
    EXPECT_EQ(info.GetReportStore(), store);
    EXPECT_TRUE(info.OwnsReportStore());
}

// A run that fails after filling the record, and a caller that fails after
// taking the store: each object is deleted once by whoever owns it.
TEST_F(GPrProcessInfoTest, OwnershipHoldsWhileAnExceptionPasses) {
    GAutoPtr<GrRDBHolder> outside;
    try {
        GPrProcessInfo info;
        info.SetReportStore(GAutoPtr<GrRDBHolder>(new GrRDBHolder()));
        info.SetProfileCopy(GAutoPtr<GmAcquiredProfile>(new GmAcquiredProfile()));
        info.SetCertifyRecord(GAutoPtr<GrCertifiedVudurudizInfo>(new GrCertifiedVudurudizInfo()));
        throw std::runtime_error("run failed");
    } catch (const std::runtime_error&) {
    }
    try {
        GPrProcessInfo info;
        info.SetReportStore(GAutoPtr<GrRDBHolder>(new GrRDBHolder()));
        GAutoPtr<GrRDBHolder> taken = info.TakeReportStore();
        outside = info.TakeReportStore();  // the pointer only
        throw std::runtime_error("caller failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(outside.Owns());
}

}  // namespace
