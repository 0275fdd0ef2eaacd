#include "PWin32IPMutexImp.h"

#include <string>

#include "GException.h"
#include "GIPCNames.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "platform/PlatformErrors.h"
#include "platform/PlatformIpc.h"

namespace {
constexpr int32_t kGeneralErrorID = 2450;
}

void PWin32IPMutexImp::ThrowSystemError(int32_t errorCode) {
    std::string text;
    if (ovplatform::SystemErrorText(errorCode, ovplatform::ErrorTextLanguage::kUser, text) == 0 && !text.empty()) {
        GString message(text, GUTF8Encoding::Instance());
        message.ConvertToUnicode();
        throw GCustomException(kGeneralErrorID, message);
    }
    throw GCustomException(kGeneralErrorID, GString(errorCode));
}

PWin32IPMutexImp::PWin32IPMutexImp(int32_t kind, const GBuffer& name) : fHandle(nullptr) {
    GBuffer fullName = GIPCNames::GetNamespacePrefix();
    fullName.Append(GIPCNames::Join(GIPCNames::GetObjectKindText(kind), name));
    const std::string platformName(reinterpret_cast<const char*>(fullName.Data()),
                                   static_cast<size_t>(fullName.Length()));
    if (ovplatform::OpenNamedMutex(platformName, fHandle) == 0) return;
    const int rc = ovplatform::CreateNamedMutex(platformName, fHandle);
    if (rc != 0) ThrowSystemError(rc);
}

PWin32IPMutexImp::~PWin32IPMutexImp() {
    // Nothing can be done about a failing close while the object goes.
    ovplatform::CloseNamedMutex(fHandle);
}

void PWin32IPMutexImp::WaitImp() {
    int error = 0;
    if (ovplatform::WaitNamedMutex(fHandle, error) == ovplatform::MutexWaitResult::kFailed) ThrowSystemError(error);
}

void PWin32IPMutexImp::ReleaseImp() {
    const int rc = ovplatform::ReleaseNamedMutex(fHandle);
    if (rc != 0) ThrowSystemError(rc);
}
