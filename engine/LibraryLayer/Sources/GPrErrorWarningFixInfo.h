#pragma once
// One object of a report item: where it is (its page and its position in
// the page's content signature) and its bounding box as the content object
// reports it (all zero: no box).
#include <cstdint>

#include "GRectBase.h"
#include "GString.h"

class GPrErrorWarningFixInfo {
public:
    GPrErrorWarningFixInfo() = default;
    GPrErrorWarningFixInfo(const GPrErrorWarningFixInfo&) = default;
    GPrErrorWarningFixInfo& operator=(const GPrErrorWarningFixInfo&) = default;
    virtual ~GPrErrorWarningFixInfo();

    int32_t GetCategory() const { return fCategory; }
    void SetCategory(int32_t category) { fCategory = category; }
    int32_t GetMessageId() const { return fMessageId; }
    void SetMessageId(int32_t id) { fMessageId = id; }
    const GString& GetMessage() const { return fMessage; }
    void SetMessage(const GString& message) { fMessage = message; }
    // -1: not on a page.
    int32_t GetPage() const { return fPage; }
    void SetPage(int32_t page) { fPage = page; }
    int32_t GetObjectIndex() const { return fObjectIndex; }
    void SetObjectIndex(int32_t index) { fObjectIndex = index; }
    const GRectBase<double>& GetBox() const { return fBox; }
    void SetBox(const GRectBase<double>& box) { fBox = box; }

private:
    int32_t fCategory = 0;
    int32_t fMessageId = 0;
    GString fMessage;
    int32_t fPage = 0;
    int32_t fObjectIndex = 0;
    GRectBase<double> fBox;
};
