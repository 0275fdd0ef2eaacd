#pragma once
// A walk that leaves parts of the graph out: dictionary entries by key
// (a list of keys never entered, or of the only keys entered) and, when the
// entries' values are checked too, given objects wherever they occur.
#include "GAObject.h"
#include "GAProcessingStrategy.h"
#include "GDict.h"
#include "GName.h"

class GAObjectImp;

class GAPartialProcessingStrategy : public GAProcessingStrategy {
public:
    // `checkValues`: an entry whose value is an excluded object is not
    // entered either. `keysIncluded`: the key set lists the only keys
    // entered; otherwise it lists keys never entered. With both false and
    // nothing added the walk is the full one.
    explicit GAPartialProcessingStrategy(bool checkValues = false, bool keysIncluded = false);
    ~GAPartialProcessingStrategy() override;

    bool WantsEntry(const GName& key, const GAObject& value) override;
    // False for an excluded object (by identity).
    bool WantsElement(const GAObject& object) override;

    virtual void AddExcludedObject(const GAObject& object);
    virtual void AddKey(const GName& key);
    // The same as AddKey, under the name callers that only skip keys use.
    virtual void SkipKey(const GName& key);

private:
    bool fCheckValues;
    bool fKeysIncluded;
    // Keyed by identity; the handle keeps the object (and so its address)
    // alive while it is excluded.
    GDict<GAObjectImp*, GAObject> fExcluded;
    GDict<GName, uint8_t> fKeys;
};
