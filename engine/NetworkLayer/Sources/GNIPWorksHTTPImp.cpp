#include "GNIPWorksHTTPImp.h"

#include <cstdlib>
#include <cstring>

#include "GASCIIEncoding.h"
#include "GFileSystem.h"
#include "GNErrorTranslation.h"
#include "GNException.h"
#include "GNNetworkModule.h"
#include "GNTexts.h"
#include "GProgressor.h"
#include "GUTF8Encoding.h"

namespace {

enum : int32_t {
    kFormProxyAuthScheme = 2,
    kFormEncoding = 12,
    kFormLocalFile = 25,
    kFormProxyPassword = 34,
    kFormProxyPort = 35,
    kFormProxyServer = 36,
    kFormProxyUser = 37,
    kFormTimeout = 40,
    kFormURL = 44,
    kFormAddVariable = 3,
    kFormInterrupt = 6,
    kFormReset = 7,
    kFormSubmit = 8,
    kUploadProxyAuthScheme = 2,
    kUploadProxyPassword = 36,
    kUploadProxyPort = 37,
    kUploadProxyServer = 38,
    kUploadProxyUser = 39,
    kUploadTimeout = 42,
    kUploadURL = 46,
    kUploadAddFile = 3,
    kUploadAddVariable = 4,
    kUploadInterrupt = 7,
    kUploadReset = 8,
    kUploadSend = 9,
};

constexpr int kHeaderEvent = 6 - 1;
constexpr int kDataEvent = 11 - 1;
constexpr int kPercentEvent = 12 - 1;

bool StartedForHttp() {
    GNCheckNetworkStarted();
    return true;
}

template <typename Kit>
int32_t DoPair(Kit& kit, int32_t method, const GBuffer& first, const GBuffer& second) {
    void* params[2] = {const_cast<char*>(first.CString()), const_cast<char*>(second.CString())};
    int lengths[2] = {first.Length(), second.Length()};
    return kit.Do(method, 2, params, lengths);
}

// Appends the data of a data event to the response text.
void AppendData(GBuffer* response, int count, void* params[], int lengths[]) {
    if (response != nullptr && count > 0 && params[0] != nullptr && lengths[0] > 0)
        response->Append(params[0], lengths[0]);
}

}  // namespace

void GNIPWorksHTTPImp::Progress::Begin(GBuffer* text, GProgressor* p) {
    response = text;
    progressor = p;
    if (p == nullptr) return;
    start = p->GetPosition();
    end = p->GetRange();
}

void GNIPWorksHTTPImp::Progress::Move(double fraction) {
    if (progressor == nullptr) return;
    progressor->SetPosition(start + static_cast<int32_t>(fraction * (static_cast<double>(end) - start)));
}

void GNIPWorksHTTPImp::Progress::Finish() {
    response = nullptr;
    if (progressor != nullptr) progressor->SetPosition(end);
    progressor = nullptr;
}

int GNIPWorksHTTPImp::MyWebForm::FireEvent(int operation, int count, void* params[], int lengths[]) {
    if (operation == kHeaderEvent && count >= 2 && params[0] != nullptr && params[1] != nullptr) {
        if (std::strcmp(static_cast<const char*>(params[0]), "Content-Length") == 0)
            expectedLength = std::strtoll(static_cast<const char*>(params[1]), nullptr, 10);
    } else if (operation == kDataEvent && count >= 2 && params[1] != nullptr) {
        AppendData(progress.response, count, params, lengths);
        const int64_t received = *static_cast<const int64_t*>(params[1]);
        progress.Move(received >= expectedLength || expectedLength <= 0
                          ? 1.0
                          : static_cast<double>(received) / static_cast<double>(expectedLength));
    }
    return 0;
}

int GNIPWorksHTTPImp::MyWebUpload::FireEvent(int operation, int count, void* params[], int lengths[]) {
    if (operation == kDataEvent) {
        AppendData(progress.response, count, params, lengths);
    } else if (operation == kPercentEvent && count >= 1) {
        const intptr_t percent = reinterpret_cast<intptr_t>(params[0]);
        progress.Move(percent >= 100 ? 1.0 : static_cast<double>(percent) / 100.0);
    }
    return 0;
}

GNIPWorksHTTPImp::GNIPWorksHTTPImp() : fStarted(StartedForHttp()) {}

GNIPWorksHTTPImp::~GNIPWorksHTTPImp() = default;

void GNIPWorksHTTPImp::SetUploadFiles(const GNHTTPUploadFiles& files) {
    if (&files != &fUploadFiles) fUploadFiles = files;
}

void GNIPWorksHTTPImp::SetUploadVariables(const GNHTTPVariables& variables) {
    if (&variables != &fUploadVariables) fUploadVariables = variables;
}

void GNIPWorksHTTPImp::SetFormVariables(const GNHTTPVariables& variables) {
    if (&variables != &fFormVariables) fFormVariables = variables;
}

void GNIPWorksHTTPImp::ClearUploadData() {
    fUploadVariables.clear();
    fUploadFiles.clear();
}

void GNIPWorksHTTPImp::Guard(int32_t code) {
    if (code != 0) throw GNException(GNTranslateHttpError(code, fState.load() == 3));
}

void GNIPWorksHTTPImp::Post(GBuffer* response, const GPathName* file, GProgressor* progressor) {
    fState = 1;
    Guard(fForm.Do(kFormReset));
    if (file != nullptr) Guard(fForm.SetText(kFormLocalFile, GNAscii(file->GetPlatformPath())));
    Guard(fForm.SetInt(kFormEncoding, 2));
    for (const auto& variable : fFormVariables) Guard(DoPair(fForm, kFormAddVariable, variable.first, variable.second));
    fForm.SetInt(kFormTimeout, fTimeout);
    if (response != nullptr) response->Clear();
    SafePointerSetReset<MyWebForm> end{fForm};
    fForm.expectedLength = 2147483647;
    fForm.progress.Begin(response, progressor);
    fForm.SetText(kFormURL, GNAscii(fURL));
    fForm.SetInt(kFormProxyPort, fProxyPort);
    fForm.SetText(kFormProxyServer, fProxyHost);
    fForm.SetInt(kFormProxyAuthScheme, 0);
    fForm.SetText(kFormProxyUser, fProxyUser);
    fForm.SetText(kFormProxyPassword, fProxyPassword);
    Guard(fForm.Do(kFormSubmit));
}

void GNIPWorksHTTPImp::PostForm(GBuffer& response, GProgressor* progressor) { Post(&response, nullptr, progressor); }

void GNIPWorksHTTPImp::PostFormToFile(const GPathName& file, GProgressor* progressor) {
    Post(nullptr, &file, progressor);
    GFileSystem::SetAttributes(file, GFileSystem::kAttributeReadOnly, false, false);
}

void GNIPWorksHTTPImp::Upload(GBuffer* response, GProgressor* progressor) {
    fState = 2;
    Guard(fUpload.Do(kUploadReset));
    for (const auto& file : fUploadFiles) {
        const GBuffer path = GNConverted(file.second.GetPlatformPath(), GUTF8Encoding::Instance());
        Guard(DoPair(fUpload, kUploadAddFile, file.first, path));
    }
    for (const auto& variable : fUploadVariables)
        Guard(DoPair(fUpload, kUploadAddVariable, variable.first, variable.second));
    fUpload.SetInt(kUploadTimeout, fTimeout);
    SafePointerSetReset<MyWebUpload> end{fUpload};
    fUpload.progress.Begin(response, progressor);
    fUpload.SetText(kUploadURL, GNAscii(fURL));
    fUpload.SetInt(kUploadProxyPort, fProxyPort);
    fUpload.SetText(kUploadProxyServer, fProxyHost);
    fUpload.SetInt(kUploadProxyAuthScheme, 0);
    fUpload.SetText(kUploadProxyUser, fProxyUser);
    fUpload.SetText(kUploadProxyPassword, fProxyPassword);
    Guard(fUpload.Do(kUploadSend));
}

void GNIPWorksHTTPImp::Abort() {
    const int32_t running = fState.exchange(3);
    if (running == 1) fForm.Do(kFormInterrupt);
    else if (running == 2) fUpload.Do(kUploadInterrupt);
}

void GNIPWorksHTTPImp::SetProxy(const GBuffer& host, const GBuffer& user, const GBuffer& password, uint16_t port) {
    fProxyHost = GNToStd(host);
    fProxyUser = GNToStd(user);
    fProxyPassword = GNToStd(password);
    fProxyPort = host.IsEmpty() ? 8080 : port;
}
