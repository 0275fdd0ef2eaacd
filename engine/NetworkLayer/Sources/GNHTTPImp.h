#pragma once
// The engine's HTTP service: posts web forms and uploads files to a URL with
// progress and abort. Failures are GNException.
#include <cstdint>
#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GString.h"

class GProgressor;

// (name, value) pairs of 8-bit texts.
using GNHTTPVariables = std::vector<std::pair<GBuffer, GBuffer>>;
// (field name, file) pairs.
using GNHTTPUploadFiles = std::vector<std::pair<GBuffer, GPathName>>;

class GNHTTPImp : public GNonCopyable {
public:
    virtual ~GNHTTPImp();
    virtual void SetURL(const GString& url) = 0;
    virtual void SetTimeout(int32_t seconds) = 0;
    virtual int32_t GetTimeout() const = 0;
    virtual void SetUploadFiles(const GNHTTPUploadFiles& files) = 0;
    virtual void SetUploadVariables(const GNHTTPVariables& variables) = 0;
    // Empties the upload variables and files; the form variables stay.
    virtual void ClearUploadData() = 0;
    // The response is appended to `response` (none: null).
    virtual void Upload(GBuffer* response, GProgressor* progressor) = 0;
    virtual void SetFormVariables(const GNHTTPVariables& variables) = 0;
    virtual void PostFormToFile(const GPathName& file, GProgressor* progressor) = 0;
    // `response` is emptied and then holds the response.
    virtual void PostForm(GBuffer& response, GProgressor* progressor) = 0;
    // Interrupts the running request; may come from another thread or a
    // progress notification.
    virtual void Abort() = 0;
    // The HTTP proxy of the following requests (8-bit texts); an empty
    // host, as at the start, sends them directly. Hosts that the
    // environment's no_proxy lists are reached directly too. A host that is
    // not a plain host name or address, or a user or password with control
    // characters, makes the requests fail (10111105).
    virtual void SetProxy(const GBuffer& host, const GBuffer& user, const GBuffer& password, uint16_t port) = 0;
};
