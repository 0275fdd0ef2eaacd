#pragma once
// The set operations' side of the recombine sweep: one callback class per
// operation or fill rule, and the drivers that load the inputs, run the
// engine and, after a failed run, run it once more on transposed copies.
#include <cstdint>
#include <memory>
#include <vector>

#include "KvelDB.h"
#include "Recombine.h"

namespace KvelSetop {

// The figure limit of every set-operation run: none.
constexpr int32_t kSetopRunLimit = 9999999;

class BCallBack : public CRecombine::ICallBack {
public:
    ~BCallBack() override;
    void SetRecombine(CRecombine* engine) override { fEngine = engine; }
    int32_t GetKind() override = 0;
    int32_t OutsideLabel() override { return 0; }
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t EdgeClass(int32_t, int32_t, int32_t) override { return 0; }
    // Every contour of the group joins the result, selected.
    void TakeOutput(KvelDB::List* group, int32_t fill, bool uniform) override;
    bool CheckLabels(const std::vector<CSegment*>&) override { return true; }

    // The result: a new empty sequence in place of the current one; its
    // transposed copy in its place; an attribute for it and its children.
    void ResetResult();
    void TransposeResult();
    void AttributeResult(int32_t value);
    KvelDB::Sequence* Result() const { return fResult; }
    // The result becomes the caller's.
    KvelDB::Sequence* TakeResult();
    // The paths of a spatial tree in ascending order of top.
    void BeginWalk(const KvelDB::SpatialTree* tree);
    void EndWalk();

protected:
    // The next path of the input walk, or null.
    const KvelDB::Path* NextWalked();
    static int32_t RunEngine(CRecombine& engine, CRecombine::ICallBack* callBack);
    void ReplaceResult(KvelDB::Sequence* result);

    CRecombine* fEngine = nullptr;
    KvelDB::Sequence* fResult = nullptr;
    int32_t fOperandCount = 0;
    KvelDB::RegionCursor fWalk;
    bool fWalking = false;
};

// Even-odd of all inputs together.
class CEveCallBack : public BCallBack {
public:
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t operand) override { return operand; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t CrossLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label == 0 ? 1 : 0; }
    int32_t TouchLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label == 0 ? 1 : 0; }
    int32_t FillOf(int32_t label) override { return label; }
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override;
};

// Winding numbers: the signed sum of the edge values crossed. A touch marks
// a label by moving it 2^30 further from zero.
class BWindingCallBack : public BCallBack {
public:
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t operand) override { return -operand; }
    bool IsPartner(bool startsA, int32_t valueA, bool startsB, int32_t valueB) override {
        return startsA != startsB ? valueA == valueB : valueA != valueB;
    }
    int32_t CrossLabel(int32_t label, int32_t edgeValue, int32_t, int32_t, int32_t, int32_t, int32_t) override;
    int32_t TouchLabel(int32_t label, int32_t edgeValue, int32_t otherValue, int32_t farLabel, int32_t row, int32_t column,
                       int32_t column2) override {
        return CrossLabel(label, edgeValue, otherValue, farLabel, row, column, column2);
    }
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override;

protected:
    // The labels of every segment agree with its edge value.
    bool LabelsAgree(const std::vector<CSegment*>& segments);
    virtual int32_t InputValue(const KvelDB::Path* path) const;
};

class CNozCallBack : public BWindingCallBack {
public:
    int32_t FillOf(int32_t label) override { return label != 0 ? 1 : 0; }
    bool CheckLabels(const std::vector<CSegment*>& segments) override { return LabelsAgree(segments); }
};

class CPosCallBack : public BWindingCallBack {
public:
    int32_t TouchLabel(int32_t label, int32_t edgeValue, int32_t, int32_t, int32_t, int32_t, int32_t) override;
    int32_t FillOf(int32_t label) override { return label > 0 ? 1 : 0; }
};

class CSprCallBack : public BWindingCallBack {
public:
    int32_t FillOf(int32_t label) override { return label > 0 ? 1 : 0; }
    bool CheckLabels(const std::vector<CSegment*>& segments) override { return LabelsAgree(segments); }
    // One pass over offset contours: the result (none when it cannot be made
    // or, with discardFailed, when the retry fails too); paths with an empty
    // box are left out. A negative orientation keeps the stored one.
    KvelDB::Sequence* RunSpreadPass(const KvelDB::SpatialTree* contours, bool discardFailed, int32_t orientation,
                                    bool makeResult);
    int32_t Orientation() const { return fOrientation; }

protected:
    int32_t InputValue(const KvelDB::Path* path) const override;

private:
    int32_t fOrientation = 1;
    CRecombine fSpreadEngine;
};

// Two operands; labels are operand sets (bit 0 operand 0, bit 1 operand 1)
// and bit 31 the touch mark, which inverts the fill.
class CRepCallBack : public BCallBack {
public:
    ~CRepCallBack() override;
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t operand) override { return operand; }
    bool IsPartner(bool, int32_t valueA, bool, int32_t valueB) override { return valueA == valueB; }
    int32_t CrossLabel(int32_t label, int32_t edgeValue, int32_t, int32_t, int32_t, int32_t, int32_t) override;
    int32_t TouchLabel(int32_t label, int32_t edgeValue, int32_t otherValue, int32_t, int32_t, int32_t, int32_t) override;
    int32_t FillOf(int32_t label) override;
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override;

    // The paths of the first input as operand 1, of the second as operand 0;
    // a new empty result when asked.
    void SetInputs(const KvelDB::Object* first, const KvelDB::Object* second, bool makeResult);
    void ClearInputs();
    // The result of a run on the two inputs (retried transposed after a
    // failure; empty after two), simplified when clean is true.
    KvelDB::Sequence* RunTwoOperands(const KvelDB::Object* first, const KvelDB::Object* second, bool clean);
    const KvelDB::Object* FirstInput() const { return fFirst; }
    const KvelDB::Object* SecondInput() const { return fSecond; }

protected:
    // The fill of a label, the touch mark inverting it.
    int32_t LabelFill(int32_t label) const;
    // The fill of a label without the touch mark.
    virtual int32_t PlainFill(uint32_t label) const { return label != 0 ? 1 : 0; }
    // Whether a touch of edges of different operands marks by the new
    // label's fill alone.
    virtual bool MarksByNewFill() const { return true; }
    void RecordInput(const KvelDB::Object* input, int32_t operand);
    // The two runs of a driver; `engineFor` gives the engine of each run.
    template <class EngineFor>
    KvelDB::Sequence* RunTwice(const KvelDB::Object* first, const KvelDB::Object* second, bool clean, EngineFor engineFor);

    struct Record {
        int32_t top;
        int32_t operand;
        const KvelDB::Path* path;
    };
    const KvelDB::Object* fFirst = nullptr;
    const KvelDB::Object* fSecond = nullptr;
    std::vector<Record> fRecords;
    size_t fCursor = 0;
    CRecombine fOwnEngine;
};

// The second operand minus the first.
class CSubCallBack : public CRepCallBack {
protected:
    int32_t PlainFill(uint32_t label) const override { return label == 1 ? 1 : 0; }
    bool MarksByNewFill() const override { return false; }
};

// An object clipped by a clip path.
class CCliCallBack : public CRepCallBack {
public:
    // Each matching object below the container gets its part inside the
    // clip inserted beside it and is excluded; a failed run changes
    // nothing.
    void ClipObjects(KvelDB::List* container, const KvelDB::Path* clip, uint32_t requiredFlags);

protected:
    int32_t PlainFill(uint32_t label) const override { return label > static_cast<uint32_t>(fOperandCount) ? 1 : 0; }
};

class CIntCallBack : public CRepCallBack {
protected:
    int32_t PlainFill(uint32_t label) const override { return label == static_cast<uint32_t>(2 * fOperandCount - 1) ? 1 : 0; }
    bool MarksByNewFill() const override { return false; }
};

// Whether two operands overlap: the sweep stops at the first contour of
// the common part that encloses area. A region inside both operands can be
// of no width (where edges of the two meet at a vertex or run along each
// other): operands that only touch do not overlap.
class CFastIntCallBack : public CIntCallBack {
public:
    void TakeOutput(KvelDB::List* group, int32_t fill, bool uniform) override;
    KvelDB::Sequence* RunPrivateEngine(const KvelDB::Object* first, const KvelDB::Object* second);
    bool Found() const { return fFound != 0; }

private:
    uint8_t fFound = 0;
    CRecombine* fEngineToStop = nullptr;
};

}  // namespace KvelSetop
