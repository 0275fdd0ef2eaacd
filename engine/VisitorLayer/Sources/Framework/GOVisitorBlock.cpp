/*
 * Runs a stretch of visitors as one visitor over a shared walk. The constructor takes them out of
 * the caller's tables, compiles their jumps and builds one combined strategy, in that order, since
 * each step needs the filled member table. During the walk the hooks pass objects to one of three
 * delivery helpers: in order with jumps, to the last member only, or to every member regardless of
 * jumps. The selection that members leave on an object decides which later ones see it. Copies
 * hold the same tables, so a change made through one shows in all.
 */
#include "GOVisitorBlock.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "GException.h"
#include "GOPathBase.h"
#include "GOProcessingStrategyCombined.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOutStream.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GOAnnotation.h"
#include "GOBeginCompatibility.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOColorSpaceResource.h"
#include "GOContent.h"
#include "GOContentEntryGuard.h"
#include "GOWalkFailure.h"
#include "GOContentObject.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOMMFontResource.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOMarkedContainerContent.h"
#include "GOObject.h"
#include "GOPSXObject.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPathBase.h"
#include "GOPropertiesResource.h"
#include "GOResource.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTextClippingGroup.h"
#include "GOTilingPatternContent.h"
#include "GOTrueTypeFontResource.h"
#include "GOType0FontResource.h"
#include "GOType1FontResource.h"
#include "GOType3FontResource.h"
#include "GOType3GlyphContent.h"
#include "GOUnknownObject.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"

namespace {

// Identity codes of the selection operators that combine verdicts.
constexpr int32_t kGOVBOr = 1216;
constexpr int32_t kGOVBAnd = 1217;
constexpr int32_t kGOVBNot = 1218;
constexpr int32_t kGOVBPop = 1219;
constexpr int32_t kGOVBXor = 4200;

// One pending step of the jump compiler (see GOVisitorBlock::Compile).
struct GOVBFrame {
    // Expressions are postfix, so this is the last member of the expression, and the compiler
    // works backwards from it.
    int32_t index;
    int32_t kind;     // the inherited jump, placed on the expression's first member
    // An absolute member index; it becomes a relative offset only when the jump is placed on a
    // member.
    int32_t target;
    int32_t stage;    // 0 entered; 1 right operand compiled; 2 both compiled; 3 operand compiled
    // What the left operand inherits. It is kept apart from kind and target because XOR passes
    // nothing on to its operands.
    int32_t leftKind;
    int32_t leftTarget;
    int32_t length;   // what this step adds to the length of the operand compiled last
};

// Removes `count` entries from `first` on in one pass.
void GOVBCloseUp(GTable<GOVisitorBase*>& table, int32_t first, int32_t count) {
    // The companion table may be shorter than the visitor table, so a range that starts past its
    // end is no error, and one that reaches over the end is cut. With five entries, first 1 and
    // count 2, entries 3 and 4 move to 1 and 2 and three remain.
    if (first >= table.Count() || count <= 0) return;
    if (count > table.Count() - first) count = table.Count() - first;
    for (int32_t i = first; i + count < table.Count(); ++i) table[i] = table[i + count];
    table.SetCount(table.Count() - count);
}

}  // namespace

// Both tables are changed in place, and the moved visitors and companions belong to this block
// from then on. Callers must not keep indices behind the moved range, as later entries slide down.
GOVisitorBlock::GOVisitorBlock(GTable<GOVisitorBase*>& companions, GTable<GOVisitorBase*>& visitors, int32_t first,
                               int32_t count)
    : fMembers(new Members()), fCompanions(new Members()), fJumps(new Jumps()), fHandler(*this) {
    try {
        // The range is cut to what the table holds: with five visitors, first 3 and count 4, two
        // are moved. A negative first, a first past the end or a negative count moves nothing and
        // gives an empty program.
        int32_t moved = visitors.Count() - first;
        if (count < moved) moved = count;
        if (first < 0 || moved < 0) moved = 0;
        // Room is made before anything moves, so that no entry is ever in
        // both places or in neither.
        fMembers->Reserve(moved);
        fCompanions->Reserve(moved);
        for (int32_t n = 0; n < moved; ++n) {
            fMembers->Append(visitors[first + n]);
            // A null fills in where the companion table has run out, so that both tables keep the
            // same length and one index serves both.
            fCompanions->Append(first + n < companions.Count() ? companions[first + n] : nullptr);
        }
        GOVBCloseUp(visitors, first, moved);
        GOVBCloseUp(companions, first, moved);
        Compile();
        // The strategy takes a table of GOVisitor pointers, and a table of GOVisitorBase pointers
        // does not convert to one, so the members are copied over.
        GTable<GOVisitor*> walkers;
        for (int32_t i = 0; i < fMembers->Count(); ++i) walkers.Append((*fMembers)[i]);
        // An empty program gets no strategy, and GetProcessingStrategy then returns null.
        if (walkers.Count() > 0) fStrategy = GSmartPtr<GOProcessingStrategyCombined>(new GOProcessingStrategyCombined(walkers));
        // A member's own strategy takes no part in the walk: what it records
        // there would be lost to the walk while its hook reports a change.
        for (int32_t i = 0; i < fMembers->Count(); ++i) (*fMembers)[i]->SetWalkStrategy(fStrategy.Get());
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, and the caller's
        // tables no longer list the moved entries, so they are deleted here. If reserving room
        // failed, both tables are still empty and the caller keeps everything.
        DeleteOwned(*fMembers);
        DeleteOwned(*fCompanions);
        throw;
    }
}

// The handler is built anew on this block instead of being copied, because it holds a reference to
// its block; a copied one would point at `other`, which may go first.
GOVisitorBlock::GOVisitorBlock(const GOVisitorBlock& other)
    : GOVisitorBase(other),
      fMembers(other.fMembers),
      fCompanions(other.fCompanions),
      fJumps(other.fJumps),
      fStrategy(other.fStrategy),
      fHandler(*this) {}

// Must be called while an exception is being handled: the bare throw below ends the process when
// there is none.
void GOVisitorBlock::MembersExHandler::HandleCurrentException() {
    const Members& members = *fBlock.fMembers;
    if (members.Count() == 0) {
        GODefaultExHandler::HandleCurrentException();
        return;
    }
    // Content past the walk budget, and a fault of what the walk reads, is
    // a failure of the walk the members share, reported once for the page:
    // the first member takes it.
    int32_t takers = members.Count();
    // Throwing again is only a way to learn the type. The inner catch clauses end at once, after
    // which the outer exception is current again for the handlers below.
    try {
        throw;
    } catch (const GOContentEntryGuard::BudgetSpent&) {
        takers = 1;
    } catch (const GOWalkFailure&) {
        takers = 1;
    } catch (...) {
    }
    // Each handler takes the exception still in flight; one that throws it
    // on ends the round.
    for (int32_t i = 0; i < takers; ++i) members[i]->GetExceptionHandler()->HandleCurrentException();
}

GOVisitorBlock::~GOVisitorBlock() {
    // The strategy was built over the members, so this block lets go of it before they are
    // deleted.
    fStrategy.Release();
    // A count of 1 means that no other copy holds the table. Otherwise the visitors stay for the
    // remaining copies.
    if (fMembers.GetRefCount() == 1) DeleteOwned(*fMembers);
    if (fCompanions.GetRefCount() == 1) DeleteOwned(*fCompanions);
}

void GOVisitorBlock::DeleteOwned(Members& table) {
    // Companion entries may be null, for which delete does nothing. The table is emptied
    // afterwards so that it keeps no pointers to deleted visitors.
    for (int32_t i = table.Count() - 1; i >= 0; --i) delete table[i];
    table.RemoveAll();
}

GOProcessingStrategy* GOVisitorBlock::GetProcessingStrategy() { return fStrategy.Get(); }

// One changing member is enough to make the whole program a changing one; an empty program changes
// nothing.
bool GOVisitorBlock::ChangesDocument() const {
    for (int32_t i = 0; i < fMembers->Count(); ++i)
        if ((*fMembers)[i]->ChangesDocument()) return true;
    return false;
}

void GOVisitorBlock::PrepareRun() {
    // Run and configuration calls concern no object, so there is no selection to test and the
    // jumps are ignored. The cast down is valid because the member table holds only GOVisitorBase
    // pointers.
    DeliverToEvery([](GOVisitor& m) { static_cast<GOVisitorBase&>(m).PrepareRun(); });
}

void GOVisitorBlock::FinishRun() {
    DeliverToEvery([](GOVisitor& m) { static_cast<GOVisitorBase&>(m).FinishRun(); });
}

void GOVisitorBlock::PrepareConfiguration() {
    DeliverToEvery([](GOVisitor& m) { static_cast<GOVisitorBase&>(m).PrepareConfiguration(); });
}

void GOVisitorBlock::FinishLogging() {
    DeliverToEvery([](GOVisitor& m) { static_cast<GOVisitorBase&>(m).FinishLogging(); });
}

// The jumps of the postfix expressions, compiled from the end. Operands nest
// as deep as a profile makes them (a chain of many ORs nests once per
// operand), so the compiler keeps its pending steps on a stack of its own.
void GOVisitorBlock::Compile() {
    // For the members A, B, AND, check at 0 to 3, the check gets JNS 1 and B gets JNS 2, which
    // leads past AND to 3. The last loop then lengthens B's jump to 3, so an object that fails A
    // leaves the program at 4 without running B, AND or the check.
    Members& members = *fMembers;
    Jumps& jumps = *fJumps;
    const int32_t n = members.Count();
    // One instruction per member, all starting as NOP, so that a member that gets no jump below is
    // simply run.
    jumps.SetCount(0);
    for (int32_t i = 0; i < n; ++i) jumps.Append(JumpInstruction());
    auto isSelect = [&](int32_t i) { return members[i]->GetFamily() == kFamilySelect; };
    std::vector<GOVBFrame> stack;
    int32_t c = n - 1;
    // Each round compiles one complete expression, with the run behind it, ending at c. It
    // inherits no jump, since nothing encloses it.
    while (c >= 0) {
        // Serves as the return value of the steps: whenever an operand is finished, it holds the
        // number of members that operand covers.
        int32_t result = 0;
        stack.push_back(GOVBFrame{c, kNOP, 0, 0, kNOP, 0, 0});
        while (!stack.empty()) {
            // Copied before the pop, because the entry is gone afterwards and the pushes below may
            // move the stack's storage.
            GOVBFrame f = stack.back();
            stack.pop_back();
            if (f.stage == 1) {
                // The right operand is compiled: now the left one, before it.
                const int32_t right = result;
                // The operator and its right operand make right + 1 members; the left operand's
                // length is added to that when this frame comes up again.
                stack.push_back(GOVBFrame{f.index, f.kind, f.target, 2, 0, 0, right + 1});
                // Only now is the start of the right operand known. For an AND at 4 with a right
                // operand of one member, the left operand ends at 4 - 1 - 1 = 2.
                stack.push_back(GOVBFrame{f.index - 1 - right, f.leftKind, f.leftTarget, 0, 0, 0, 0});
                continue;
            }
            if (f.stage == 2 || f.stage == 3) {
                result += f.length;
                continue;
            }
            const int32_t i = f.index;
            // No operand is left before the start of the program. Counting one member for it
            // overshoots harmlessly: a run filling 0 to 2 with no selection before it yields 3 + 1
            // = 4, c becomes -2, and the outer loop ends just as it would at -1.
            if (i < 0) {
                result = 1;
                continue;
            }
            if (!isSelect(i)) {
                // Goes back to the nearest selection member, so that the whole run of acting
                // members is handled at once.
                int32_t j = i - 1;
                while (j >= 0 && !isSelect(j)) --j;
                // One jump on the first member of the run skips all of it. With the selection at 2
                // and the run at 3 to 5, member 3 gets JNS 3 and an unselected object goes on at
                // 6.
                jumps[j + 1].kind = kJNS;
                jumps[j + 1].offset = i - j;
                stack.push_back(GOVBFrame{i, 0, 0, 3, 0, 0, i - j});
                // The inherited jump passes over the run to the selection in front of it, because
                // it belongs on the first member of the whole expression.
                stack.push_back(GOVBFrame{j, f.kind, f.target, 0, 0, 0, 0});
                continue;
            }
            switch (members[i]->GetIdentityCode()) {
                case kGOVBOr:
                case kGOVBAnd: {
                    // The left verdict alone settles an OR when it is selected and an AND when it
                    // is not, so those are the conditions on which the right operand is skipped.
                    const int32_t kind = members[i]->GetIdentityCode() == kGOVBOr ? kJS : kJNS;
                    // The frame pushed last is worked on first: the right operand is compiled
                    // completely before this frame returns in stage 1. The inherited jump is kept
                    // for the left operand, which holds the expression's first member.
                    stack.push_back(GOVBFrame{i, f.kind, f.target, 1, f.kind, f.target, 0});
                    // The target i + 1 lies behind the operator, so a taken jump skips the right
                    // operand and the operator together. In A, B, OR, C, AND, member B gets JS 2
                    // and lands on C.
                    stack.push_back(GOVBFrame{i - 1, kind, i + 1, 0, 0, 0, 0});
                    break;
                }
                // An XOR needs both verdicts whatever the left one is, so it has no short cut to
                // offer.
                case kGOVBXor:
                    // Neither operand may jump past the other, and the jump
                    // the expression inherits is not placed.
                    stack.push_back(GOVBFrame{i, f.kind, f.target, 1, kNOP, 0, 0});
                    stack.push_back(GOVBFrame{i - 1, kNOP, 0, 0, 0, 0, 0});
                    break;
                case kGOVBNot:
                case kGOVBPop:
                    // These operators have a single operand, so the length is the operand's plus
                    // one and the inherited jump goes straight on to that operand.
                    stack.push_back(GOVBFrame{i, 0, 0, 3, 0, 0, 1});
                    stack.push_back(GOVBFrame{i - 1, f.kind, f.target, 0, 0, 0, 0});
                    break;
                default:
                    // A plain selection is where an inherited jump finally comes to rest, as it is
                    // the first member of the expression that inherited it.
                    if (f.kind != kNOP && f.target - i > 0) {
                        jumps[i].kind = f.kind;
                        jumps[i].offset = f.target - i;
                    }
                    result = 1;
                    break;
            }
        }
        // Moves to the last member in front of the expression just compiled.
        c -= result;
    }
    // A jump that lands on a jump of the same kind would jump again on the
    // same selection: go to where that one goes.
    for (int32_t i = n - 1; i >= 0; --i) {
        JumpInstruction& jump = jumps[i];
        // Going from the end, the jump at the landing place has already been lengthened, so one
        // addition follows a whole chain. The step is needed for correct results: DeliverInOrder
        // runs the member it lands on without testing that member's own jump, so an unselected
        // object would otherwise reach a check behind an AND.
        if (jump.kind != kJS && jump.kind != kJNS) continue;
        // A landing at n or beyond leaves the program and has no instruction to look up.
        const int64_t landing = static_cast<int64_t>(i) + jump.offset;
        if (landing < n && jumps[static_cast<int32_t>(landing)].kind == jump.kind)
            jump.offset += jumps[static_cast<int32_t>(landing)].offset;
    }
}

void GOVisitorBlock::ClearJumps() {
    // The instructions are reset in place and stay one per member, so GetJump keeps working. All
    // copies share this table and lose their jumps too, and only the constructor compiles them.
    Jumps& jumps = *fJumps;
    for (int32_t i = 0; i < jumps.Count(); ++i) jumps[i] = JumpInstruction();
}

// The index is not checked here; it must lie below GetMemberCount().
GBuffer GOVisitorBlock::DumpLine(int32_t index) const {
    std::string line = "ID: " + std::to_string(GetMember(index)->GetIdentityCode());
    // Only ever lengthens the line: text that already reaches the column is kept whole and pushes
    // the rest to the right.
    auto padTo = [&line](size_t width) {
        if (line.size() < width) line.append(width - line.size(), ' ');
    };
    padTo(12);
    line += "B: " + std::to_string(index);
    padTo(20);
    const JumpInstruction& jump = GetJump(index);
    switch (jump.kind) {
        case kNOP: line += " : NOP"; break;
        case kJS: line += " : JS " + std::to_string(jump.offset); break;
        case kJNS: line += " : JNS " + std::to_string(jump.offset); break;
        default: line += " : CORRUPT"; break;
    }
    padTo(30);
    line += ": ";
    GString name;
    GetMember(index)->GetName(name);
    line += name.ToStdString(GUTF8Encoding::Instance());
    return GBuffer(line.data(), static_cast<int32_t>(line.size()));
}

void GOVisitorBlock::Dump(GOutStream& stream) const {
    for (int32_t i = 0; i < GetMemberCount(); ++i) {
        GBuffer line = DumpLine(i);
        // DumpLine gives the bare text, so the line end is added here.
        line.Append("\r\n", 2);
        stream.Write(line);
    }
}

bool GOVisitorBlock::WalksAlike(GOProcessingStrategy* a, GOProcessingStrategy* b) {
    // Both strategies must be non-null, as each is asked for all its options until one differs.
    return a->VisitsBackwards() == b->VisitsBackwards() && a->VisitsResources() == b->VisitsResources() &&
           a->GetSecondFlag() == b->GetSecondFlag() && a->StreamsContent() == b->StreamsContent();
}

int32_t GOVisitorBlock::GroupLength(const GTable<GOVisitorBase*>& chain, int32_t index) {
    // An index outside the chain, or a visitor that may not come first, gives 0, which tells the
    // caller that no program starts here.
    if (index < 0 || index >= chain.Count()) return 0;
    const int32_t firstClass = chain[index]->GetGroupingClass();
    if (firstClass != kGroupAnywhere && firstClass != kGroupFirstOnly) return 0;
    // Every later visitor is compared with the first one, not with its neighbour. Two
    // kGroupAnywhere visitors followed by a kGroupLastOnly one, all walking alike, give 3.
    GOProcessingStrategy* s = chain[index]->GetProcessingStrategy();
    int32_t n = 1;
    for (int32_t i = index + 1; i < chain.Count(); ++i) {
        GOVisitorBase* v = chain[i];
        const bool alike = WalksAlike(s, v->GetProcessingStrategy());
        const int32_t cls = v->GetGroupingClass();
        if (cls == kGroupAnywhere) {
            // A visitor that walks differently is left out of the count and ends the program
            // before it.
            if (!alike) break;
            ++n;
        } else if (cls == kGroupLastOnly) {
            if (alike) ++n;
            break;
        } else {
            if (!alike) --n;
            break;
        }
    }
    return n;
}

template <class T>
bool GOVisitorBlock::Selected(T* object) {
    // A null object counts as unselected: JNS jumps are taken and JS jumps are not.
    if (!object) return false;
    // The test is on the exact hook type, so VisitTextBase takes this branch while VisitText, with
    // a GOText, takes the other.
    if constexpr (std::is_same<T, GOTextBase>::value || std::is_same<T, GOPathBase>::value) {
        return object->IsSelected();
    } else {
        // This cast needs the full definition of each object type, so a hook for a new type needs
        // its header included above.
        return static_cast<const GOSelectable*>(static_cast<const GOObject*>(object))->IsSelected();
    }
}

template <class F>
void GOVisitorBlock::CallGuarded(GOVisitorBase* member, F call) {
    try {
        // Only engine exceptions are turned over to the member's handler; other types pass through
        // and end the delivery. The same happens when the handler itself throws, and the members
        // after this one are then not called.
        call(*member);
    } catch (GException&) {
        member->GetExceptionHandler()->HandleCurrentException();
    }
}

// Calls the members in index order, testing the selection afresh before each one, since the member
// before may have changed it.
template <class T, class F>
void GOVisitorBlock::DeliverInOrder(T* object, const GOTypeSet* kinds, F call) {
    const Members& members = *fMembers;
    const Jumps& jumps = *fJumps;
    const int32_t n = members.Count();
    for (int32_t i = 0; i < n; ++i) {
        const JumpInstruction& jump = jumps[i];
        // The jump moves i straight to the landing member, which runs in this same round. Its own
        // instruction is not looked at, which is why Compile joins jumps of the same kind.
        if ((jump.kind == kJS && Selected(object)) || (jump.kind == kJNS && !Selected(object))) i += jump.offset;
        // A jump may lead past the last member, which means that nothing more in the program
        // concerns this object.
        if (i >= n) break;
        GOVisitorBase* member = members[i];
        // The walk is shared, so a member's own strategy is asked whether it wants this kind of
        // object. A refusal skips just that member; the following ones are still tried, with their
        // jumps.
        if (kinds && !member->GetProcessingStrategy()->WantsObject(*kinds)) continue;
        CallGuarded(member, call);
    }
}

// For the End hooks of objects: members before the last are not told that an object has ended,
// even though they may have had its Begin hook.
template <class T, class F>
void GOVisitorBlock::DeliverToLast(T* object, const GOTypeSet* kinds, F call) {
    const Members& members = *fMembers;
    const int32_t n = members.Count();
    int32_t i = n - 1;
    if (i < 0) return;
    const JumpInstruction& jump = (*fJumps)[i];
    if ((jump.kind == kJS && Selected(object)) || (jump.kind == kJNS && !Selected(object))) i += jump.offset;
    // Compiled offsets are at least 1, so a jump taken at the last member always leaves the
    // program, and the End call then reaches nobody.
    if (i >= n) return;
    GOVisitorBase* member = members[i];
    if (kinds && !member->GetProcessingStrategy()->WantsObject(*kinds)) return;
    CallGuarded(member, call);
}

// For calls on which the selection has no bearing. Each member is guarded on its own, so a failure
// in one does not keep the call from the next unless its handler throws.
template <class F>
void GOVisitorBlock::DeliverToEvery(F call) {
    const Members& members = *fMembers;
    for (int32_t i = 0; i < members.Count(); ++i) CallGuarded(members[i], call);
}

// A null in place of a type set means that no member's strategy is asked: every member that the
// jumps lead to gets the object.
void GOVisitorBlock::VisitUnknownObject(GOUnknownObject* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitUnknownObject(object); }); }
// With a type set, a member also has to want that kind of object, beyond being reached by the
// jumps.
void GOVisitorBlock::VisitAnnotation(GOAnnotation* object) { DeliverInOrder(object, &GOAnnotation::ClassTypeSet(), [&](GOVisitor& m) { m.VisitAnnotation(object); }); }
void GOVisitorBlock::BeginTilingPatternContent(GOTilingPatternContent* object) { DeliverInOrder(object, &GOTilingPatternContent::ClassTypeSet(), [&](GOVisitor& m) { m.BeginTilingPatternContent(object); }); }
void GOVisitorBlock::VisitImageResource(GOImageResource* object) { DeliverInOrder(object, &GOImageResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitImageResource(object); }); }
void GOVisitorBlock::VisitFormResource(GOFormResource* object) { DeliverInOrder(object, &GOFormResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitFormResource(object); }); }
void GOVisitorBlock::VisitXObjectResource(GOXObjectResource* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitXObjectResource(object); }); }
void GOVisitorBlock::VisitShadingResource(GOShadingResource* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitShadingResource(object); }); }
void GOVisitorBlock::VisitPropertiesResource(GOPropertiesResource* object) { DeliverInOrder(object, &GOPropertiesResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitPropertiesResource(object); }); }
void GOVisitorBlock::BeginType3FontResource(GOType3FontResource* object) { DeliverInOrder(object, &GOType3FontResource::ClassTypeSet(), [&](GOVisitor& m) { m.BeginType3FontResource(object); }); }
void GOVisitorBlock::VisitType1FontResource(GOType1FontResource* object) { DeliverInOrder(object, &GOType1FontResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitType1FontResource(object); }); }
void GOVisitorBlock::VisitType0FontResource(GOType0FontResource* object) { DeliverInOrder(object, &GOType0FontResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitType0FontResource(object); }); }
void GOVisitorBlock::VisitTrueTypeFontResource(GOTrueTypeFontResource* object) { DeliverInOrder(object, &GOTrueTypeFontResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitTrueTypeFontResource(object); }); }
void GOVisitorBlock::VisitMMFontResource(GOMMFontResource* object) { DeliverInOrder(object, &GOMMFontResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitMMFontResource(object); }); }
void GOVisitorBlock::VisitFontResource(GOFontResource* object) { DeliverInOrder(object, &GOFontResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitFontResource(object); }); }
void GOVisitorBlock::VisitExtGStateResource(GOExtGStateResource* object) { DeliverInOrder(object, &GOExtGStateResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitExtGStateResource(object); }); }
void GOVisitorBlock::VisitColorSpaceResource(GOColorSpaceResource* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitColorSpaceResource(object); }); }
void GOVisitorBlock::VisitResource(GOResource* object) { DeliverInOrder(object, &GOResource::ClassTypeSet(), [&](GOVisitor& m) { m.VisitResource(object); }); }
void GOVisitorBlock::BeginType3GlyphContent(GOType3GlyphContent* object) { DeliverInOrder(object, &GOType3GlyphContent::ClassTypeSet(), [&](GOVisitor& m) { m.BeginType3GlyphContent(object); }); }
void GOVisitorBlock::VisitShading(GOShading* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitShading(object); }); }
void GOVisitorBlock::VisitEndCompatibility(GOEndCompatibility* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitEndCompatibility(object); }); }
void GOVisitorBlock::VisitBeginCompatibility(GOBeginCompatibility* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitBeginCompatibility(object); }); }
void GOVisitorBlock::BeginMarkedContainerContent(GOMarkedContainerContent* object) { DeliverInOrder(object, &GOMarkedContainerContent::ClassTypeSet(), [&](GOVisitor& m) { m.BeginMarkedContainerContent(object); }); }
void GOVisitorBlock::BeginMarkedContainer(GOMarkedContainer* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.BeginMarkedContainer(object); }); }
void GOVisitorBlock::VisitMark(GOMark* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitMark(object); }); }
void GOVisitorBlock::VisitInlinePS(GOInlinePS* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitInlinePS(object); }); }
void GOVisitorBlock::VisitInlineImage(GOInlineImage* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitInlineImage(object); }); }
void GOVisitorBlock::VisitImage(GOImage* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitImage(object); }); }
void GOVisitorBlock::VisitText(GOText* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitText(object); }); }
void GOVisitorBlock::VisitSubPath(GOSubPath* object) { DeliverInOrder(object, &GOSubPath::ClassTypeSet(), [&](GOVisitor& m) { m.VisitSubPath(object); }); }
void GOVisitorBlock::VisitPSXObject(GOPSXObject* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitPSXObject(object); }); }
void GOVisitorBlock::VisitPath(GOPath* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitPath(object); }); }
void GOVisitorBlock::BeginPageContent(GOPageContent* object) { DeliverInOrder(object, &GOPageContent::ClassTypeSet(), [&](GOVisitor& m) { m.BeginPageContent(object); }); }
// Page and document hooks go to every member, so each can set up its state whatever the selection
// is.
void GOVisitorBlock::BeginPage(GOPage* object) { DeliverToEvery([&](GOVisitor& m) { m.BeginPage(object); }); }
void GOVisitorBlock::VisitDocument(GODocument* object) { DeliverToEvery([&](GOVisitor& m) { m.VisitDocument(object); }); }
void GOVisitorBlock::VisitObject(GOObject* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitObject(object); }); }
void GOVisitorBlock::BeginFormContent(GOFormContent* object) { DeliverInOrder(object, &GOFormContent::ClassTypeSet(), [&](GOVisitor& m) { m.BeginFormContent(object); }); }
void GOVisitorBlock::BeginForm(GOForm* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.BeginForm(object); }); }
void GOVisitorBlock::VisitXObject(GOXObject* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitXObject(object); }); }
void GOVisitorBlock::VisitElement(GOElement* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitElement(object); }); }
void GOVisitorBlock::VisitTextBase(GOTextBase* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitTextBase(object); }); }
void GOVisitorBlock::VisitPathBase(GOPathBase* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitPathBase(object); }); }
void GOVisitorBlock::VisitContentObject(GOContentObject* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitContentObject(object); }); }
void GOVisitorBlock::BeginContent(GOContent* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.BeginContent(object); }); }
void GOVisitorBlock::VisitClipText(GOClipText* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitClipText(object); }); }
void GOVisitorBlock::VisitClipPath(GOClipPath* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitClipPath(object); }); }
void GOVisitorBlock::VisitClippingObject(GOClippingObject* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.VisitClippingObject(object); }); }
void GOVisitorBlock::BeginMarkedClipSequence(GOMarkedClipSequence* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.BeginMarkedClipSequence(object); }); }
void GOVisitorBlock::BeginTextClippingGroup(GOTextClippingGroup* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.BeginTextClippingGroup(object); }); }
void GOVisitorBlock::BeginClippingGroup(GOClippingGroup* object) { DeliverInOrder(object, nullptr, [&](GOVisitor& m) { m.BeginClippingGroup(object); }); }
// From here on the End hooks reach the last member alone, except for EndPage and EndDocument. A
// member that relies on the end of a container must therefore be the last of its program.
void GOVisitorBlock::EndTilingPatternContent(GOTilingPatternContent* object) { DeliverToLast(object, &GOTilingPatternContent::ClassTypeSet(), [&](GOVisitor& m) { m.EndTilingPatternContent(object); }); }
void GOVisitorBlock::EndFormResource(GOFormResource* object) { DeliverToLast(object, &GOFormResource::ClassTypeSet(), [&](GOVisitor& m) { m.EndFormResource(object); }); }
void GOVisitorBlock::EndType3FontResource(GOType3FontResource* object) { DeliverToLast(object, &GOType3FontResource::ClassTypeSet(), [&](GOVisitor& m) { m.EndType3FontResource(object); }); }
void GOVisitorBlock::EndType3GlyphContent(GOType3GlyphContent* object) { DeliverToLast(object, &GOType3GlyphContent::ClassTypeSet(), [&](GOVisitor& m) { m.EndType3GlyphContent(object); }); }
void GOVisitorBlock::EndMarkedContainerContent(GOMarkedContainerContent* object) { DeliverToLast(object, &GOMarkedContainerContent::ClassTypeSet(), [&](GOVisitor& m) { m.EndMarkedContainerContent(object); }); }
void GOVisitorBlock::EndMarkedContainer(GOMarkedContainer* object) { DeliverToLast(object, nullptr, [&](GOVisitor& m) { m.EndMarkedContainer(object); }); }
void GOVisitorBlock::EndPageContent(GOPageContent* object) { DeliverToLast(object, &GOPageContent::ClassTypeSet(), [&](GOVisitor& m) { m.EndPageContent(object); }); }
// Matches BeginPage: every member that was told of the page's start is told of its end.
void GOVisitorBlock::EndPage(GOPage* object) { DeliverToEvery([&](GOVisitor& m) { m.EndPage(object); }); }
void GOVisitorBlock::EndDocument(GODocument* object) { DeliverToEvery([&](GOVisitor& m) { m.EndDocument(object); }); }
void GOVisitorBlock::EndFormContent(GOFormContent* object) { DeliverToLast(object, &GOFormContent::ClassTypeSet(), [&](GOVisitor& m) { m.EndFormContent(object); }); }
void GOVisitorBlock::EndForm(GOForm* object) { DeliverToLast(object, nullptr, [&](GOVisitor& m) { m.EndForm(object); }); }
void GOVisitorBlock::EndContent(GOContent* object) { DeliverToLast(object, nullptr, [&](GOVisitor& m) { m.EndContent(object); }); }
void GOVisitorBlock::EndMarkedClipSequence(GOMarkedClipSequence* object) { DeliverToLast(object, nullptr, [&](GOVisitor& m) { m.EndMarkedClipSequence(object); }); }
void GOVisitorBlock::EndTextClippingGroup(GOTextClippingGroup* object) { DeliverToLast(object, nullptr, [&](GOVisitor& m) { m.EndTextClippingGroup(object); }); }
void GOVisitorBlock::EndClippingGroup(GOClippingGroup* object) { DeliverToLast(object, nullptr, [&](GOVisitor& m) { m.EndClippingGroup(object); }); }
