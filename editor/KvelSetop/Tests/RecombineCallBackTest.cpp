#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "RecombineTestSupport.h"

namespace {

using namespace KvelSetop;
using setoptest::Paths;
using setoptest::Square;

// Records the order of the calls the engine makes.
class RecordingCallBack : public CRecombine::ICallBack {
public:
    struct Input {
        KvelDB::Path* path;
        int32_t top;
        int32_t operand;
    };
    explicit RecordingCallBack(std::vector<Input> inputs) : fInputs(std::move(inputs)) {}

    void SetRecombine(CRecombine* engine) override {
        fEngine = engine;
        calls.push_back("SetRecombine");
    }
    int32_t GetKind() override {
        calls.push_back("GetKind");
        return 2;
    }
    int32_t ReverseValue(int32_t operand) override { return -operand; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t OutsideLabel() override {
        calls.push_back("OutsideLabel");
        // An odd label, so that FillOf gives a fill other than 0: -5 & 1 is 1.
        return -5;
    }
    int32_t CrossLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label; }
    int32_t TouchLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label; }
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t label) override {
        calls.push_back("FillOf(" + std::to_string(label) + ")");
        return label & 1;
    }
    int32_t EdgeClass(int32_t, int32_t, int32_t) override { return 0; }
    // The group belongs to the callback once handed over, so it is freed here.
    void TakeOutput(KvelDB::List* group, int32_t, bool) override { KvelDB::objdel(group); }
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override {
        calls.push_back("NextInput");
        // The call is logged before this test, so the refusal that ends the input is counted too.
        if (fNext == fInputs.size()) return false;
        const Input& input = fInputs[fNext++];
        *path = input.path;
        *first = 0;
        *last = static_cast<int32_t>(KvelDB::patcountrc(input.path, 1.0)) - 1;
        *top = input.top;
        *operand = input.operand;
        return true;
    }
    bool CheckLabels(const std::vector<CSegment*>&) override { return true; }

    CRecombine* fEngine = nullptr;
    std::vector<std::string> calls;

private:
    std::vector<Input> fInputs;
    size_t fNext = 0;
};

struct Delivered {
    int32_t sweepRow;
    int32_t top;
    int32_t operand;
};

// The run's opening and closing of the contract around its input events:
// the feeder is handled again at the same row while inputs share a top.
std::vector<Delivered> StubRun(CRecombine& engine, CRecombine::ICallBack& callBack, int32_t* outsideFill) {
    callBack.SetRecombine(&engine);
    const int32_t kind = callBack.GetKind();
    EXPECT_EQ(CRecombine::ModeForKind(kind), 3);
    *outsideFill = callBack.FillOf(callBack.OutsideLabel());
    std::vector<Delivered> delivered;
    // Starting row for the order check below; the first input's top may not be less than it.
    int32_t sweepRow = kFeederRow;
    const KvelDB::Path* path = nullptr;
    int32_t first = 0, last = 0, top = 0, operand = 0;
    while (callBack.NextInput(&path, &first, &last, &top, &operand)) {
        // Tops may repeat but not decrease: 100 then 100 passes, 100 then 50 would fail.
        EXPECT_GE(top, sweepRow);
        sweepRow = top;
        delivered.push_back({sweepRow, top, operand});
    }
    callBack.SetRecombine(&engine);
    return delivered;
}


TEST(RecombineCallBack, NoInputAtOnceStillClosesTheContract) {
    CRecombine engine;
    RecordingCallBack callBack({});
    // FillOf yields only 0 or 1, so -1 left here would show that the fill was not written.
    int32_t outsideFill = -1;
    EXPECT_TRUE(StubRun(engine, callBack, &outsideFill).empty());
    EXPECT_EQ(outsideFill, 1);
    EXPECT_EQ(callBack.calls,
              (std::vector<std::string>{"SetRecombine", "GetKind", "OutsideLabel", "FillOf(-5)", "NextInput", "SetRecombine"}));
    EXPECT_EQ(callBack.fEngine, &engine);
}

TEST(RecombineCallBack, TwoInputsWithTheSameTopAreConsumedInOrder) {
    CRecombine engine;
    KvelDB::Path* a = Square(100, 0, 50);
    KvelDB::Path* b = Square(100, 200, 50);
    RecordingCallBack callBack({{a, 100, 7}, {b, 100, 8}});
    int32_t outsideFill = -1;
    const std::vector<Delivered> delivered = StubRun(engine, callBack, &outsideFill);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].sweepRow, 100);
    EXPECT_EQ(delivered[1].sweepRow, 100);
    EXPECT_EQ(delivered[0].operand, 7);
    EXPECT_EQ(delivered[1].operand, 8);
    EXPECT_EQ(callBack.calls.front(), "SetRecombine");
    EXPECT_EQ(callBack.calls.back(), "SetRecombine");
    EXPECT_EQ(std::count(callBack.calls.begin(), callBack.calls.end(), "GetKind"), 1);
    EXPECT_EQ(callBack.calls[2], "OutsideLabel");
    EXPECT_EQ(callBack.calls[3], "FillOf(-5)");
    // Two calls deliver a and b, and the third returns false.
    EXPECT_EQ(std::count(callBack.calls.begin(), callBack.calls.end(), "NextInput"), 3);
    // The callback holds only the pointers and frees no path, so the test deletes both once the
    // run is over.
    KvelDB::objdel(a);
    KvelDB::objdel(b);
}

}  // namespace
