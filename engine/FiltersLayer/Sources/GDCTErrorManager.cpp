#include "GDCTErrorManager.h"

#include <type_traits>

#include <jerror.h>

#include "GException.h"

// libjpeg hands the hooks a pointer to the record, which must convert back to
// the manager that starts with it.
static_assert(std::is_standard_layout<GDCTErrorManager>::value,
              "the error manager must start with libjpeg's record");

namespace {

void ErrorExit(j_common_ptr cinfo) {
    GDCTErrorManager* manager = GDCTErrorManager::Of(cinfo);
    manager->fCode = cinfo->err->msg_code;
    std::longjmp(manager->fRecovery, 1);
}

// Prints nothing, but counts warnings (level -1) as libjpeg's own routine
// does: a caller learns from num_warnings that damaged data was decoded.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++cinfo->err->num_warnings;
}

void OutputMessage(j_common_ptr) {}

// Run under a recovery point: a libjpeg call only.
void DestroyStep(void* arg) { jpeg_destroy(static_cast<j_common_ptr>(arg)); }

}  // namespace

GDCTErrorManager::GDCTErrorManager() : fLibrary(), fRecovery(), fKept(), fCode(0) {
    jpeg_std_error(&fLibrary);
    fLibrary.error_exit = ErrorExit;
    fLibrary.emit_message = EmitMessage;
    fLibrary.output_message = OutputMessage;
}

GDCTErrorManager* GDCTErrorManager::Of(j_common_ptr cinfo) {
    return reinterpret_cast<GDCTErrorManager*>(cinfo->err);
}

bool GDCTErrorManager::Call(void (*fn)(void*), void* arg) {
    if (setjmp(fRecovery) != 0) return false;
    fn(arg);
    return true;
}

void GDCTErrorManager::KeepCurrentException() noexcept {
    fKept = std::current_exception();
}

void GDCTErrorManager::Abandon(j_common_ptr cinfo) {
    GDCTErrorManager* manager = GDCTErrorManager::Of(cinfo);
    manager->fCode = 0;
    std::longjmp(manager->fRecovery, 1);
}

void GDCTErrorManager::ThrowFailure() {
    const int code = fCode;
    std::exception_ptr kept = fKept;
    Forget();
    if (kept) std::rethrow_exception(kept);
    if (code == JERR_OUT_OF_MEMORY) throw GMemoryException();
    throw GSimpleException(2456);
}

void GDCTErrorManager::Forget() noexcept {
    fKept = nullptr;
    fCode = 0;
}

bool GDCTErrorManager::Destroy(j_common_ptr cinfo) { return Call(DestroyStep, cinfo); }
