#pragma once
// The HTTP service over the kit's web form (posts) and web upload
// (multipart uploads) objects.
#include <atomic>
#include <string>

#include "GNHTTPImp.h"
#include "GNInternetKit.h"

class GNIPWorksHTTPImp : public GNHTTPImp {
public:
    // Throws 10111147 unless the network services are started.
    GNIPWorksHTTPImp();
    ~GNIPWorksHTTPImp() override;

    void SetURL(const GString& url) override { fURL = url; }
    void SetTimeout(int32_t seconds) override { fTimeout = seconds; }
    int32_t GetTimeout() const override { return fTimeout; }
    void SetUploadFiles(const GNHTTPUploadFiles& files) override;
    void SetUploadVariables(const GNHTTPVariables& variables) override;
    void ClearUploadData() override;
    void Upload(GBuffer* response, GProgressor* progressor) override;
    void SetFormVariables(const GNHTTPVariables& variables) override;
    void PostFormToFile(const GPathName& file, GProgressor* progressor) override;
    void PostForm(GBuffer& response, GProgressor* progressor) override;
    void Abort() override;
    void SetProxy(const GBuffer& host, const GBuffer& user, const GBuffer& password, uint16_t port) override;

    // What a request's events move: the response text and the progressor.
    struct Progress {
        GBuffer* response = nullptr;
        GProgressor* progressor = nullptr;
        int32_t start = 0;
        int32_t end = 0;
        void Begin(GBuffer* text, GProgressor* p);
        void Move(double fraction);
        void Finish();
    };

    class MyWebForm : public WebForm {
    public:
        int FireEvent(int operation, int count, void* params[], int lengths[]) override;
        Progress progress;
        int64_t expectedLength = 2147483647;
    };
    class MyWebUpload : public WebUpload {
    public:
        int FireEvent(int operation, int count, void* params[], int lengths[]) override;
        Progress progress;
    };

private:
    // Ends a request however it ends.
    template <typename Kit>
    struct SafePointerSetReset {
        Kit& kit;
        ~SafePointerSetReset() { kit.progress.Finish(); }
    };

    void Guard(int32_t code);
    void Post(GBuffer* response, const GPathName* file, GProgressor* progressor);

    bool fStarted;  // the services were started when it was made; comes first
    MyWebForm fForm;
    MyWebUpload fUpload;
    GString fURL;
    GNHTTPVariables fFormVariables;
    GNHTTPVariables fUploadVariables;
    GNHTTPUploadFiles fUploadFiles;
    // 0 none yet, 1 a form post, 2 an upload, 3 aborted; Abort may write it
    // from another thread.
    std::atomic<int32_t> fState{0};
    int32_t fTimeout = 60;
    // The proxy every request is given; none while the host is empty.
    std::string fProxyHost;
    std::string fProxyUser;
    std::string fProxyPassword;
    uint16_t fProxyPort = 8080;
};
