/*
 * Defines the flattener's coded errors, the list that collects them and the ways to report them.
 * ReportTrapError finds the logger in the parameter list, directly or through a worker, and hands
 * it a QVTrapError built from a code and the key table. ErrorList passes the report to its base
 * class and keeps a failure count beside it. TrapErrorCodeForException supplies the code when the
 * cause is an engine exception.
 */
#include "QVTrapError.h"

#include <stdexcept>
#include <unordered_set>

#include "FlattenerParameters.h"

namespace {

// Pairs each code with its message key. The rows are not in strict order (16418 stands between
// 8258 and 8274), so a search must not rely on sorting. Texts repeat as well: 82 and 99 share one,
// as do 8258 and 16418, so a key does not identify its code.
constexpr CodedError::Key kKeys[] = {
    {16, "eror/eror/MITER RATIO TOO SMALL"},
    {34, "eror/eror/FILE NOT FOUND"},
    {50, "eror/eror/INVALID PDF FILE"},
    {64, "eror/eror/ERROR IN TRAP PARAMETERS"},
    {82, "eror/eror/INTERNAL ERROR IN FILE ACCESS MODULE"},
    {99, "eror/eror/INTERNAL ERROR IN FILE ACCESS MODULE"},
    {112, "eror/eror/EXTERNAL POSTSCRIPT OBJECT ENCOUNTERED"},
    {130, "eror/eror/UNSUPPORTED BLEND MODE ENCOUNTERED"},
    {144, "eror/eror/POSSIBLE INCONSISTENT VECTORIZATION OF NON-EMBEDDED FONT"},
    {160, "eror/eror/EXISTING TRAPS WERE REMOVED"},
    {176, "eror/eror/ALL OBJECTS ARE OUTSIDE THE TRIMBOX"},
    {192, "eror/eror/SEVERAL OBJECTS ARE OUTSIDE THE TRIMBOX"},
    {210, "eror/eror/CANNOT GENERATE OUTPUT OBJECTS"},
    {224, "eror/eror/DUAL OVERLAPPING SOFTMASKS MIGHT BE FLATTENED INCORRECTLY"},
    {242, "eror/eror/OUT OF MEMORY"},
    {256, "eror/eror/SOME OBJECTS EXTEND TOO MUCH"},
    {272, "eror/eror/NO RICH BLACK WAS ADDED ON SINGLE SEPARATION PAGES"},
    {290, "eror/eror/THERE WAS AN ERROR WHILE PARSING THE TRAPWORKFILE"},
    {306, "eror/eror/COULD NOT OPEN TRAP WORK FILE"},
    {320, "eror/eror/TRAP OVERLAPS BLACK OVERPRINT TEXT"},
    {322, "eror/eror/INCOMPATIBLE TRAP WORK FILE VERSION"},
    {336, "eror/eror/TRAP OVERLAPS IMAGE MASK"},
    {354, "eror/eror/INVALID COLORSPACE"},
    {4112, "eror/eror/USING PDF VERSION 1.4 FOR OUTPUT"},
    {4128, "eror/eror/USING ALL BLENDS SUPPORTED"},
    {4144, "eror/eror/USING SEPARABLE BLENDS SUPPORTED"},
    {4160, "eror/eror/USING NO BLENDS SUPPORTED"},
    {4176, "eror/eror/USING OVERPRINT"},
    {8194, "eror/eror/DOCUMENT PERMISSIONS DONT ALLOW MODIFICATIONS"},
    {8210, "eror/eror/CORRUPT PDF FILE"},
    {8226, "eror/eror/PROBLEM WITH FONT"},
    {8242, "eror/eror/FATAL PARSER ERROR"},
    {8258, "eror/eror/GENERAL EXCEPTION"},
    {16418, "eror/eror/GENERAL EXCEPTION"},
    {8274, "eror/eror/IO EXCEPTION"},
    {8290, "eror/eror/CORRUPT COLORSPACE"},
    {8306, "eror/eror/INVALID EXTENDED GSTATE"},
    {8322, "eror/eror/CORRUPT FORM"},
    {8338, "eror/eror/CORRUPT IMAGE"},
    {8354, "eror/eror/CORRUPT SHADING"},
    {8370, "eror/eror/CORRUPT TILING"},
    {8386, "eror/eror/CORRUPT DOCUMENT SETTINGS"},
    {8402, "eror/eror/CORRUPT COLOR"},
    {8418, "eror/eror/FONT NOT AVAILABLE"},
    {8434, "eror/eror/FONT TYPE 3 NOT YET SUPPORTED"},
    {8450, "eror/eror/PDF FILE READ ONLY OR IN USE"},
    {8451, "eror/eror/COULD NOT CONVERT CHARSTRING TO CHARCODES"},
    {12304, "eror/eror/PAINT WITHOUT TECHNICAL INK AFTER TECHNICAL INK"},
    {12322, "eror/eror/PAINT WITH TECHNICAL INK AND OTHER INKS"},
    {16386, "eror/eror/TOO NEW WORK FILE"},
    {16402, "eror/eror/TOO OLD WORK FILE"},
    {20500, "eror/eror/X TRAPS HAVE BEEN ADDED TO THE FILE"},
    {20516, "eror/eror/X OBJECTS HAVE BEEN FLATTENED"},
    {20532, "eror/eror/NON-PRINTABLE LAYERS WERE IGNORED"},
    {20548, "eror/eror/NON-PRINTABLE LAYERS WERE PURGED"},
    {20564, "eror/eror/TRAP TO"},
    {20580, "eror/eror/SHADINGS WERE CONVERTED"},
    {20596, "eror/eror/PS BLENDS WERE CONVERTED"},
    {20608, "eror/eror/TRAPPING CANCELLED"},
};

}  // namespace

// The row count comes from the table itself, so a new row needs no other change.
QVTrapError::QVTrapError(uint32_t code)
    : CodedError(code, "QvTrapper", kKeys, static_cast<int>(sizeof kKeys / sizeof kKeys[0])) {}

QVTrapError::~QVTrapError() = default;

// The error object is gone when this returns, so the result relies on GetKey giving text that
// outlives it, as the literals in the table do.
const char* QVTrapError::KeyOfCode(uint32_t code) { return QVTrapError(code).GetKey(); }

// The copy is made with new and belongs to the caller.
KvelSys::Core::Error* QVTrapError::Clone() const { return new QVTrapError(*this); }

namespace QVTrapper {

ErrorList::ErrorList() = default;

ErrorList::~ErrorList() = default;

// The base class logs the error first. Values 0, 1 and 2 from GetCode leave the failure count
// alone; any other value, negative ones included, adds one.
void ErrorList::Report(const KvelSys::Core::Error& error) {
    ErrorLogger::Report(error);
    const int32_t level = error.GetCode();
    if (level != 0 && level != 1 && level != 2) ++fFailures;
}

// Appends the errors of the range that are not yet delivered, in their order, skipping null
// entries. With A delivered, the range A, B, null, B adds just B. Sameness means the same object:
// two separate errors with equal codes are both kept.
void ErrorList::LogErrors(const_iterator first, const_iterator last) {
    fDelivered.reserve(fDelivered.size() + static_cast<size_t>(last - first));
    // Seeded with what earlier calls delivered, so repeats are caught across calls as well as
    // within the range.
    std::unordered_set<const KvelSys::Core::Error*> known;
    for (const auto& error : fDelivered) known.insert(error.get());
    for (auto it = first; it != last; ++it)
        if (*it && known.insert(it->get()).second) fDelivered.push_back(*it);
}

void ErrorList::PageDone(bool) {}

// Raises the count without logging an error.
void ErrorList::CountFailure() { ++fFailures; }

}  // namespace QVTrapper

// A missing logger is a programming error, hence std::logic_error, which the GException handlers
// of a run are not meant to absorb. The error passed on is a temporary, so a logger that keeps it
// must take its own copy.
void ReportTrapError(const KvelSys::ParameterList& list, uint32_t code) {
    KvelSys::Core::ErrorLogger* logger = list.Get<FlattenerParameters::ErrorLoggerPtr>(FlattenerParameters::kErrorLogger);
    if (logger == nullptr) throw std::logic_error("the flattener's parameters hold no error logger");
    logger->Report(QVTrapError(code));
}

// For workers that share the flattener's list; a worker without one throws before anything is
// reported.
void ReportTrapError(const KvelSys::Parametrized& worker, uint32_t code) {
    const KvelSys::ParameterList* list = worker.GetParameters();
    if (list == nullptr) throw std::logic_error("the worker shares no flattener parameters");
    ReportTrapError(*list, code);
}

// Maps an engine exception id to a code of the table above. The result is never 0, which Flatten
// relies on, as it reads 0 as no failure. Ids that match nothing, such as 2460 or 1122000, give
// the general code 8258.
uint32_t TrapErrorCodeForException(int32_t x) {
    if (x == 2450) return 8258;
    if (x == 2451) return 242;
    if (x >= 2452 && x <= 2459) return 8274;
    // Both ids also lie in the wide range tested next, so this test must come first or they would
    // become 8210.
    if (x == 1000111 || x == 1000112) return 8450;
    if (x >= 1000000 && x <= 1099999) return 8210;
    struct Range {
        int32_t from, to;
        uint32_t code;
    };
    // Here the upper bound is excluded, unlike in the tests above: 1112000 misses the first row
    // and takes 8290 from the second. The rows do not overlap, so their order does not matter, but
    // there are gaps, for example from 1122000 to 1122099.
    static constexpr Range kRanges[] = {
        {1110000, 1112000, 8242}, {1112000, 1113000, 8290}, {1113000, 1114000, 8306}, {1114000, 1115000, 8226},
        {1115000, 1116000, 8322}, {1116000, 1117000, 8338}, {1117000, 1118000, 8354}, {1118000, 1119000, 8370},
        {1119000, 1120000, 8386}, {1120000, 1121000, 8338}, {1121000, 1122000, 8386}, {1122100, 1122200, 8194},
        {1200000, 1300000, 8402}, {1300000, 1400000, 8226},
    };
    for (const Range& range : kRanges)
        if (x >= range.from && x < range.to) return range.code;
    return 8258;
}
