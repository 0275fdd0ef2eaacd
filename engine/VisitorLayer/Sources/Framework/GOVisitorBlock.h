#pragma once
// A visitor program: consecutive visitors of a chain run as one visitor, so
// that the document is walked once for all of them. Each object handed to
// the program passes through the members in order; the members read as
// postfix selection expressions, each followed by the run of members (checks,
// fixes, ...) that act on its result, and jump instructions skip what cannot
// matter for the object: the right operand of an AND whose left operand
// failed, the right operand of an OR whose left operand succeeded, and the
// run after a selection that left the object unselected.
//
// Copies share the members, their companions (the copies a visitor table
// keeps beside its visitors), the jumps and the strategy; the last copy to go
// deletes the members and the companions. A member that throws an engine exception has it handed
// to its own exception handler; the others still get the visit unless that
// handler throws it on. A failure of the walk itself, raised before any
// member is called (an object whose data cannot be read, for one), goes to
// every member's handler in turn, as each member would have met it walking
// alone.
#include <cstdint>

#include "GODefaultExHandler.h"
#include "GOVisitorBase.h"
#include "GSmartPtr.h"
#include "GTable.h"

class GOProcessingStrategyCombined;
class GOTypeSet;
class GOutStream;

class GOVisitorBlock : public GOVisitorBase {
public:
    enum JumpKind : int32_t { kNOP = 0, kJS = 1, kJNS = 2 };

    // Evaluated before the member of the same index runs: when the condition
    // holds on the object, execution goes on at index + offset, whose member
    // runs at once.
    struct JumpInstruction {
        int32_t kind = kNOP;
        int32_t offset = 0;
    };

    // Moves `count` entries from `first` on out of the two parallel tables
    // of a visitor table (both close up behind them): the visitors become
    // the members, the companions (null where there is none) go with them.
    // Then the jumps are compiled.
    GOVisitorBlock(GTable<GOVisitorBase*>& companions, GTable<GOVisitorBase*>& visitors, int32_t first,
                   int32_t count);
    // Shares every part with `other`.
    GOVisitorBlock(const GOVisitorBlock& other);
    ~GOVisitorBlock() override;

    GOVisitorBase* Clone() const override { return new GOVisitorBlock(*this); }
    int32_t GetFamily() const override { return kFamilyControl; }
    GOProcessingStrategy* GetProcessingStrategy() override;
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    bool ChangesDocument() const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void PrepareRun() override;
    void FinishRun() override;
    void PrepareConfiguration() override;
    void FinishLogging() override;

#define OV_VISIT_HOOK(Verb, Kind) void Verb##Kind(GO##Kind* object) override;
#include "GOVisitHooks.def"

    int32_t GetMemberCount() const { return fMembers->Count(); }
    GOVisitorBase* GetMember(int32_t index) const { return (*fMembers)[index]; }
    // The companion of the member, or null.
    GOVisitorBase* GetCompanion(int32_t index) const { return (*fCompanions)[index]; }
    const JumpInstruction& GetJump(int32_t index) const { return (*fJumps)[index]; }
    // Every member sees every object from now on.
    void ClearJumps();
    // One line per member: "ID: <code>", at 12 "B: <index>", at 20 the
    // instruction (" : NOP", " : JS <n>", " : JNS <n>"), at 30 ": <name>".
    void Dump(GOutStream& stream) const;
    GBuffer DumpLine(int32_t index) const;

    // How many visitors of `chain` from `index` on may form one program (the
    // actor makes one from two on): the first must be of grouping class 0 or
    // 1; the others follow while they are of class 0 (a class-2 visitor ends
    // the program as its last member) and walk as the first one does.
    static int32_t GroupLength(const GTable<GOVisitorBase*>& chain, int32_t index);
    // Whether two strategies walk alike: content order, both resource
    // options and content streaming. A program walks with its last member's
    // strategy, so a member that streams content and one that does not
    // cannot share a walk.
    static bool WalksAlike(GOProcessingStrategy* a, GOProcessingStrategy* b);

private:
    typedef GTable<GOVisitorBase*> Members;
    typedef GTable<JumpInstruction> Jumps;

    void Compile();
    // Deletes the visitors of a table, last first.
    static void DeleteOwned(Members& table);
    // The top of the object's selection stack; for the text and path parts,
    // the part's own answer.
    template <class T>
    static bool Selected(T* object);
    template <class T, class F>
    void DeliverInOrder(T* object, const GOTypeSet* kinds, F call);
    template <class T, class F>
    void DeliverToLast(T* object, const GOTypeSet* kinds, F call);
    template <class F>
    void DeliverToEvery(F call);
    template <class F>
    static void CallGuarded(GOVisitorBase* member, F call);

    // The program's handler: the members' handlers in order; without
    // members, the default handler's reporting.
    class MembersExHandler : public GODefaultExHandler {
    public:
        explicit MembersExHandler(const GOVisitorBlock& block) : fBlock(block) {}
        void HandleCurrentException() override;

    private:
        const GOVisitorBlock& fBlock;
    };

    GSmartPtr<Members> fMembers;
    GSmartPtr<Members> fCompanions;
    GSmartPtr<Jumps> fJumps;
    GSmartPtr<GOProcessingStrategyCombined> fStrategy;
    MembersExHandler fHandler;
};
