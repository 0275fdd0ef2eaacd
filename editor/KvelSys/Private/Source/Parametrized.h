#pragma once
// Open sets of typed settings handed to workers: nodes keyed by
// four-character codes in a singly linked list.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace KvelSys {

class BGenParam {
public:
    explicit BGenParam(uint32_t key) : fKey(key) {}
    virtual ~BGenParam() = default;
    BGenParam(const BGenParam&) = delete;
    BGenParam& operator=(const BGenParam&) = delete;

    bool HasKey(uint32_t key) const { return fKey == key; }
    uint32_t GetKey() const { return fKey; }
    BGenParam* GetNext() const { return fNext; }
    void SetNext(BGenParam* next) { fNext = next; }

private:
    BGenParam* fNext = nullptr;
    uint32_t fKey;
};

// The node owns its value; a pointer value is not owned.
template <typename T>
class GenParam : public BGenParam {
public:
    GenParam(uint32_t key, const T& value) : BGenParam(key), fValue(value) {}
    const T& GetValue() const { return fValue; }
    void SetValue(const T& value) { fValue = value; }

private:
    T fValue;
};

// Raised for a key that is missing or whose node holds another type.
class ParameterError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Never empty: a new list holds the node '****' (true), so appending has
// a last node to append to.
class ParameterList {
public:
    ParameterList();
    ~ParameterList() { DeleteAll(); }
    ParameterList(const ParameterList&) = delete;
    ParameterList& operator=(const ParameterList&) = delete;

    bool Has(uint32_t key) const { return Find(key) != nullptr; }

    // Overwrites the first node of the key, or appends a new node.
    template <typename T>
    void Set(uint32_t key, const T& value) {
        if (BGenParam* node = Find(key)) {
            Typed<T>(node, key)->SetValue(value);
            return;
        }
        auto* node = new GenParam<T>(key, value);
        fLast->SetNext(node);
        fLast = node;
    }

    // The value of the first node of the key.
    template <typename T>
    T Get(uint32_t key) const {
        BGenParam* node = Find(key);
        if (node == nullptr) throw ParameterError("parameter " + KeyText(key) + " is not set");
        return Typed<T>(node, key)->GetValue();
    }

    const BGenParam* GetFirst() const { return fFirst; }

private:
    void DeleteAll();
    BGenParam* Find(uint32_t key) const;
    static std::string KeyText(uint32_t key);

    template <typename T>
    static GenParam<T>* Typed(BGenParam* node, uint32_t key) {
        auto* typed = dynamic_cast<GenParam<T>*>(node);
        if (typed == nullptr) throw ParameterError("parameter " + KeyText(key) + " holds another type");
        return typed;
    }

    BGenParam* fFirst;
    BGenParam* fLast;
};

// A worker that takes a parameter list; the list is not owned and must
// outlive the worker's use of it.
class Parametrized {
public:
    Parametrized() = default;
    virtual ~Parametrized() = default;

    void SetParameters(ParameterList* list);
    void PassParametersTo(Parametrized& other) const;
    bool HasParameter(uint32_t key) const { return fParameters != nullptr && fParameters->Has(key); }
    ParameterList* GetParameters() const { return fParameters; }

protected:
    virtual void ParametersChanged(ParameterList*) {}

private:
    ParameterList* fParameters = nullptr;
};

}  // namespace KvelSys
