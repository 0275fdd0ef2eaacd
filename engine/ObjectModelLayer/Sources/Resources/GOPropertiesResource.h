#pragma once
// The resource of a property list: an entry of the "Properties" resources
// that marked-content operators (BDC, DP) name.
#include "GADict.h"
#include "GOResource.h"

class GOObjectFactory;

class GOPropertiesResource : public GOResource {
public:
    // Over a property-list dictionary (checked when it is read as one).
    explicit GOPropertiesResource(const GAObject& dictionary);
    ~GOPropertiesResource() override;

    static constexpr int32_t kKind = 41;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    // The factory's resource for a property-list dictionary, made and
    // cached on the first request.
    static GOPropertiesResource* Create(GOObjectFactory& factory, const GAObject& dictionary);

    const GOTypeSet& GetTypeSet() const override;
    // A resource over the dictionary copied into the strategy's target
    // document, entered in the factory's cache.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;
    // The factory's properties resource for another dictionary (the object
    // layer's wrong-type exception for anything else).
    GOResource* CreateFromObject(const GAObject& object) const override;
    void SetObject(const GAObject& object) override;
    // A copy of the dictionary's handle.
    virtual void CopyObject(GAObject& out) const;

    GADict GetDictionary() const { return GADict(GetObject()); }

private:
    GOPropertiesResource(const GOPropertiesResource& other, const GAObject& dictionary);
};
