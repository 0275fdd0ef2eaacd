#pragma once
// The face of the marks positioning engine that the document's dynamic
// marks talk to: the identifiers it names objects by, the parameter trees it
// takes, the bridge it calls back and the operations it offers. An engine is
// made elsewhere; without one a document's marks answer as an empty engine.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DynamicEngine {

class CMarkUniqueID {
public:
    CMarkUniqueID() = default;
    explicit CMarkUniqueID(std::string text) : fText(std::move(text)) {}
    const std::string& GetText() const { return fText; }
    bool operator<(const CMarkUniqueID& other) const { return fText < other.fText; }
    bool operator==(const CMarkUniqueID& other) const { return fText == other.fText; }
    bool IsEmpty() const { return fText.empty(); }

private:
    std::string fText;
};

// A dictionary of typed values with a fixed number of entries.
class CUniParamsData {
public:
    explicit CUniParamsData(size_t capacity) : fCapacity(capacity) {}
    CUniParamsData& SetChild(const std::string& name, size_t capacity);
    CUniParamsData* GetChild(const std::string& name) const;
    void SetInt(const std::string& name, int32_t value);
    void SetDouble(const std::string& name, double value);
    void SetBool(const std::string& name, bool value);
    void SetString(const std::string& name, const std::string& value);
    void SetUniqueID(const std::string& name, const CMarkUniqueID& value);
    double GetDouble(const std::string& name, double fallback) const;
    // The names in the order they were first set.
    const std::vector<std::string>& GetNames() const { return fOrder; }
    // The value as text ("" when absent), for tracing and tests.
    std::string GetText(const std::string& name) const;

private:
    struct Entry {
        char kind = 0;
        double number = 0;
        std::string text;
        std::shared_ptr<CUniParamsData> child;
    };
    Entry& Slot(const std::string& name);

    size_t fCapacity;
    std::map<std::string, Entry> fEntries;
    std::vector<std::string> fOrder;
};

using MarkList = std::list<CMarkUniqueID>;
using NameList = std::list<std::string>;

// The host's side, called by the engine. The base answers without a host:
// each call leaves a trace line.
class CDynamicEngineBridge {
public:
    virtual ~CDynamicEngineBridge() = default;
    virtual NameList getVariables(const CMarkUniqueID& mark, const std::string& expression);
    virtual std::string getFormulaValue(const CMarkUniqueID& mark, const std::string& formula);
    virtual double getFormulaDoubleValue(const CMarkUniqueID& mark, const std::string& formula, bool* ok);
    virtual bool getBoundingBox(const CMarkUniqueID& mark, double& left, double& top, double& right, double& bottom);
    virtual void moveMark(const CMarkUniqueID& mark, double left, double top);
    virtual void regenerateMark(const CMarkUniqueID& mark, const NameList& names);
};

// The operations the host uses.
class CDynamicEngine {
public:
    virtual ~CDynamicEngine() = default;
    virtual void GetOrCreateObject(const CMarkUniqueID& mark) = 0;
    virtual void MarkDirty(const CMarkUniqueID& mark, const std::string& attribute) = 0;
    virtual void SetBoundingBox(const CMarkUniqueID& mark, double left, double top, double right, double bottom) = 0;
    // Recomputes the offsets from the object's box (through the bridge) and
    // answers the object's attributes.
    virtual void ObjectMoved(const CMarkUniqueID& mark, CUniParamsData& attributes, const double* rotation) = 0;
    virtual void SetAttributeFormula(const CMarkUniqueID& mark, const std::string& attribute,
                                     const NameList& expressions, const MarkList& dependencies) = 0;
    virtual void SetAttributes(const CMarkUniqueID& mark, const CUniParamsData& attributes) = 0;
    virtual void Update() = 0;
    virtual bool isDirty() const = 0;
    virtual void RemoveObject(const CMarkUniqueID& mark) = 0;
    virtual void SetParents(const CMarkUniqueID& mark, const MarkList& parents) = 0;
};

}  // namespace DynamicEngine
