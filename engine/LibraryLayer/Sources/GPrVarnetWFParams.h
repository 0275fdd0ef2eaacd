#pragma once
// The caller's certify-workflow wishes for one run: whether the document
// begins, keeps or ends being certified, whether the run's profile becomes
// its certified profile, the comment of its active session and the session
// option of its certified-document tool.
#include <cstdint>

#include "GString.h"

class GPrVarnetWFParams {
public:
    // Modes.
    static constexpr int32_t kBeginCertifying = 0;
    static constexpr int32_t kKeepState = 1;
    static constexpr int32_t kEndCertifying = 2;

    GPrVarnetWFParams() = default;
    GPrVarnetWFParams(const GPrVarnetWFParams& other) = default;
    virtual ~GPrVarnetWFParams();
    virtual GPrVarnetWFParams* Clone() const { return new GPrVarnetWFParams(*this); }

    int32_t GetMode() const { return fMode; }
    void SetMode(int32_t mode) { fMode = mode; }
    bool GetReplaceProfile() const { return fReplaceProfile; }
    void SetReplaceProfile(bool replace) { fReplaceProfile = replace; }
    const GString& GetComment() const { return fComment; }
    void SetComment(const GString& comment) { fComment = comment; }
    int32_t GetSessionOption() const { return fSessionOption; }
    void SetSessionOption(int32_t option) { fSessionOption = option; }

private:
    int32_t fMode = kKeepState;
    bool fReplaceProfile = false;
    GString fComment;
    int32_t fSessionOption = 0;
};
