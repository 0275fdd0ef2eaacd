#pragma once
// The page writes over the native PDF object layer.
#include "GOPageImp.h"

class GOPage;

class GONativePageImp : public GOPageImp {
public:
    explicit GONativePageImp(GOPage* page) : fPage(page) {}
    ~GONativePageImp() override;

    void SetBox(int32_t type, const GRectBase<double>& box) override;
    void RemoveBox(int32_t type) override;
    void AddAnnotation(GOAnnotation* annotation) override;
    bool RemoveAnnotation(GOAnnotation* annotation) override;
    void SetRotate(int32_t degrees) override;

private:
    GOPage* fPage;  // not owned: the page owns this object
};
