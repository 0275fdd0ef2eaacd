#pragma once
// What a pane that shows a model says to it without knowing its type: a
// text, an integer, a check state, steps of a spin button, a URL text; and
// validators, which judge a text without touching a model. The default
// convertors work with the typed value models; a pane owns its convertor,
// a convertor never owns the model.
#include <cstdint>

#include "KvelUIModel.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIStringConvertor {
public:
    virtual ~KvelUIStringConvertor() = default;
    virtual KvelSys::Core::uni16string ToString(KvelUIModel* model) = 0;
    virtual void FromString(KvelUIModel*, const KvelSys::Core::uni16string&) {}
};

// Shows through its formatter and stores through its parser, both owned;
// either may be null (an empty text; typed text dropped).
class KvelUIDefaultStringConvertor : public KvelUIStringConvertor {
public:
    // A string model's text unchanged, both ways.
    KvelUIDefaultStringConvertor();
    KvelUIDefaultStringConvertor(KvelUIModelFormatter* formatter, KvelUIModelParser* parser);
    ~KvelUIDefaultStringConvertor() override;
    KvelUIDefaultStringConvertor(const KvelUIDefaultStringConvertor&) = delete;
    KvelUIDefaultStringConvertor& operator=(const KvelUIDefaultStringConvertor&) = delete;

    KvelSys::Core::uni16string ToString(KvelUIModel* model) override;
    void FromString(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;

private:
    KvelUIModelParser* fParser;
    KvelUIModelFormatter* fFormatter;
};

class KvelUIIntConvertor {
public:
    virtual ~KvelUIIntConvertor() = default;
    virtual int32_t GetValue(KvelUIModel* model) = 0;
    virtual void SetValue(KvelUIModel*, int32_t) {}
};

// Of an integer model; another model reads 0 and stores nothing.
class KvelUIDefaultIntConvertor : public KvelUIIntConvertor {
public:
    int32_t GetValue(KvelUIModel* model) override;
    void SetValue(KvelUIModel* model, int32_t value) override;
};

// States: 0 off, 1 on, -1 the third state of a tri-state check box.
class KvelUITristateConvertor {
public:
    virtual ~KvelUITristateConvertor() = default;
    virtual int32_t GetState(KvelUIModel* model) = 0;
    virtual void SetState(KvelUIModel*, int32_t) {}
};

// Of an integer model holding 0, 1 or -1.
class KvelUIDefaultTristateConvertor : public KvelUITristateConvertor {
public:
    int32_t GetState(KvelUIModel* model) override;
    void SetState(KvelUIModel* model, int32_t state) override;
};

// Of a bool model: -1 leaves it as it is.
class KvelUIBoolModelTristateConvertor : public KvelUITristateConvertor {
public:
    int32_t GetState(KvelUIModel* model) override;
    void SetState(KvelUIModel* model, int32_t state) override;
};

// A model that can step itself, besides being a model.
class KvelUISpinModel {
public:
    virtual ~KvelUISpinModel() = default;
    virtual void Increment() = 0;
    virtual void Decrement() = 0;
};

class KvelUISpinConvertor {
public:
    virtual ~KvelUISpinConvertor() = default;
    virtual void StepUp(KvelUIModel* model) = 0;
    virtual void StepDown(KvelUIModel* model) = 0;
};

// Steps a spin model; any other model stays as it is.
class KvelUIDefaultSpinConvertor : public KvelUISpinConvertor {
public:
    void StepUp(KvelUIModel* model) override;
    void StepDown(KvelUIModel* model) override;
};

class KvelUIURLConvertor {
public:
    virtual ~KvelUIURLConvertor() = default;
    virtual KvelSys::Core::uni16string ToString(KvelUIModel* model) = 0;
    virtual void FromString(KvelUIModel* model, const KvelSys::Core::uni16string& text) = 0;
};

// The text of a string model, both ways.
class KvelUIDefaultURLConvertor : public KvelUIURLConvertor {
public:
    KvelSys::Core::uni16string ToString(KvelUIModel* model) override;
    void FromString(KvelUIModel* model, const KvelSys::Core::uni16string& text) override;
};

// 0 when the text is acceptable. Modules supply the implementations.
class KvelUIValidator {
public:
    virtual ~KvelUIValidator() = default;
    virtual int32_t Validate(const KvelSys::Core::uni16string& text) = 0;
};

}  // namespace KvelUI
