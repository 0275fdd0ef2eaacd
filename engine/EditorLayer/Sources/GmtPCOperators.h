#pragma once
// The setting-by-setting rules of profile comparison. Each operator reads
// the same few keys of a reference profile (the one required) and of a
// candidate profile (the one a document was checked with) and decides
// whether the candidate's setting reports at least everything the
// reference's reports.
//
// Compare works on two flags the caller keeps, both starting true:
// `compatible` (the candidate is at least as strict so far) and `identical`
// (no difference so far). An operator only ever clears them:
//   fail   - clears both and returns true (the whole comparison ends);
//   differ - clears `identical` and returns false;
//   pass   - returns false with the flags unchanged.
// Absent or non-numeric settings read as 0 or an empty text; no operator
// throws on its own.
#include <cstdint>
#include <memory>

#include "GComparator.h"
#include "GTable.h"

class GmProfile;

class GString;

// Profile keys as the comparison reads them; a null profile has no settings.
namespace GmtPCRead {
GString Text(const GmProfile* profile, int32_t key);
long Int(const GmProfile* profile, int32_t key);
double Real(const GmProfile* profile, int32_t key);
bool On(const GmProfile* profile, int32_t key);
}  // namespace GmtPCRead

class GmtPCOperator {
public:
    virtual ~GmtPCOperator();
    virtual bool Compare(bool& compatible, bool& identical) = 0;
};

// Left first; right only when left did not end the comparison.
class GmtPCAnd : public GmtPCOperator {
public:
    GmtPCAnd(GmtPCOperator* left, GmtPCOperator* right);
    ~GmtPCAnd() override;
    bool Compare(bool& compatible, bool& identical) override;

private:
    std::unique_ptr<GmtPCOperator> fLeft;
    std::unique_ptr<GmtPCOperator> fRight;
};

// Base of the operators on profile keys; the profiles are not owned and
// outlive the operator. A null profile reads as one without settings.
class GmtPCProfileOperator : public GmtPCOperator {
public:
    GmtPCProfileOperator(const GmProfile* reference, const GmProfile* candidate)
        : fReference(reference), fCandidate(candidate) {}

protected:
    const GmProfile* fReference;
    const GmProfile* fCandidate;
};

// Comparator kinds as the comparison's tables name them; the candidate's
// value is the left operand.
namespace GmtPCKind {
constexpr GComparatorBase::Operator kLess = GComparatorBase::Operator(1);
constexpr GComparatorBase::Operator kLessOrEqual = GComparatorBase::Operator(2);
constexpr GComparatorBase::Operator kEqual = GComparatorBase::Operator(3);
constexpr GComparatorBase::Operator kNotEqual = GComparatorBase::Operator(4);
constexpr GComparatorBase::Operator kGreaterOrEqual = GComparatorBase::Operator(5);
constexpr GComparatorBase::Operator kGreater = GComparatorBase::Operator(6);
}  // namespace GmtPCKind

#define GMTPC_DECLARE_FIXED(Name)                                                        \
    class Name : public GmtPCProfileOperator {                                           \
    public:                                                                              \
        using GmtPCProfileOperator::GmtPCProfileOperator;                                \
        bool Compare(bool& compatible, bool& identical) override;                        \
    };

#define GMTPC_DECLARE_ONE_KEY(Name)                                                      \
    class Name : public GmtPCProfileOperator {                                           \
    public:                                                                              \
        Name(const GmProfile* reference, const GmProfile* candidate, int32_t key)        \
            : GmtPCProfileOperator(reference, candidate), fKey(key) {}                   \
        bool Compare(bool& compatible, bool& identical) override;                        \
                                                                                         \
    private:                                                                             \
        int32_t fKey;                                                                    \
    };

#define GMTPC_DECLARE_TWO_KEYS(Name, First, Second)                                      \
    class Name : public GmtPCProfileOperator {                                           \
    public:                                                                              \
        Name(const GmProfile* reference, const GmProfile* candidate, int32_t first,      \
             int32_t second)                                                             \
            : GmtPCProfileOperator(reference, candidate), First(first), Second(second) {} \
        bool Compare(bool& compatible, bool& identical) override;                        \
                                                                                         \
    private:                                                                             \
        int32_t First;                                                                   \
        int32_t Second;                                                                  \
    };

class GmtPCIntValue : public GmtPCProfileOperator {
public:
    GmtPCIntValue(const GmProfile* reference, const GmProfile* candidate, int32_t key, GComparatorBase::Operator kind)
        : GmtPCProfileOperator(reference, candidate), fKey(key), fComparator(kind) {}
    bool Compare(bool& compatible, bool& identical) override;

private:
    int32_t fKey;
    GComparator<long> fComparator;
};

// Exact equality of reals: no tolerance.
class GmtPCRealValue : public GmtPCProfileOperator {
public:
    GmtPCRealValue(const GmProfile* reference, const GmProfile* candidate, int32_t key, GComparatorBase::Operator kind)
        : GmtPCProfileOperator(reference, candidate), fKey(key), fComparator(kind) {}
    bool Compare(bool& compatible, bool& identical) override;

private:
    int32_t fKey;
    GComparator<double> fComparator;
};

// The keys are owned by the creator and outlive the operator.
class GmtPCCheckBoxes : public GmtPCProfileOperator {
public:
    GmtPCCheckBoxes(const GmProfile* reference, const GmProfile* candidate, const GTable<int32_t>* keys)
        : GmtPCProfileOperator(reference, candidate), fKeys(keys) {}
    bool Compare(bool& compatible, bool& identical) override;

private:
    const GTable<int32_t>* fKeys;
};

GMTPC_DECLARE_ONE_KEY(GmtPCStringValue)
// The set of values one comparison popup and its value report.
GMTPC_DECLARE_TWO_KEYS(GmtPCRange, fValueKey, fOperatorKey)
GMTPC_DECLARE_FIXED(GmtPCAcrobatVersions)
GMTPC_DECLARE_FIXED(GmtPCOPIType)
GMTPC_DECLARE_ONE_KEY(GmtPCRendPar)
// Flag key on means "is not".
GMTPC_DECLARE_TWO_KEYS(GmtPCRendInt, fFlagKey, fValueKey)
GMTPC_DECLARE_FIXED(GmtPCFontVendor)
GMTPC_DECLARE_TWO_KEYS(GmtPCPageBoxes, fFlagKey, fValueKey)
// An option whose on state reports less.
GMTPC_DECLARE_ONE_KEY(GmtPCIgnoreCheck)
GMTPC_DECLARE_FIXED(GmtPCDoubleByte)
// The old key for profiles of minor version below 9, else the new key.
GMTPC_DECLARE_TWO_KEYS(GmtPCPDFXVersion, fOldKey, fNewKey)
GMTPC_DECLARE_FIXED(GmtPCSecurityType)
GMTPC_DECLARE_FIXED(GmtPCPageBoxLayout)
GMTPC_DECLARE_FIXED(GmtPCNumberOfPages)
GMTPC_DECLARE_FIXED(GmtPCTypeZone)
GMTPC_DECLARE_FIXED(GmtPCCloseToPageEdge)
GMTPC_DECLARE_FIXED(GmtPCColorRemap)
GMTPC_DECLARE_FIXED(GmtPCFontEmbed)
GMTPC_DECLARE_FIXED(GmtPCSeparations)
GMTPC_DECLARE_FIXED(GmtPCImageRot)
GMTPC_DECLARE_FIXED(GmtPCImageScale)
GMTPC_DECLARE_FIXED(GmtPCPDFXOutputIntent)
// Mode key: 0 "contains", 1 "doesn't contain"; the list key holds
// comma-separated patterns.
GMTPC_DECLARE_TWO_KEYS(GmtPCDocInfo, fModeKey, fListKey)
GMTPC_DECLARE_ONE_KEY(GmtPCICCColor)
GMTPC_DECLARE_FIXED(GmtPCProcessInkProblem)

#undef GMTPC_DECLARE_FIXED
#undef GMTPC_DECLARE_ONE_KEY
#undef GMTPC_DECLARE_TWO_KEYS
