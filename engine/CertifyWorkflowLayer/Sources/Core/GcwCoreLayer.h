#pragma once
// The certify workflow's core layer: who works at this workstation (the
// workstation identity and the operator's contact record) and the
// workflow's own application, for the sessions that record them. Its start
// and stop are counted: only the first start and the last stop act. The
// first start starts the profile layer below and registers the workflow's
// texts; the last stop deletes the layer object and stops the profile layer.
#include <cstdint>

#include "GSubject.h"
#include "GcwApplicationRegistry.h"
#include "GcwContactInfo.h"
#include "GcwMachineInfo.h"

class GcwCoreLayer : public GSubject {
public:
    // What observers are told (the hint of Update).
    static constexpr int32_t kMachineIdentityChanged = 0;
    static constexpr int32_t kContactChanged = 1;

    // Starts the version-2 toolkit and gives the version-2 history the
    // workflow's own application as the application of its new sessions;
    // the destructor undoes both.
    GcwCoreLayer();
    ~GcwCoreLayer() override;

    // Replaces the workstation identity and tells the observers.
    void SetMachineIdentity(const GString& userName, const GString& hostName, const GString& address);
    // Replaces the contact record and tells the observers.
    void SetContact(const GcwContactInfo& contact);

    const GcwMachineInfo& GetMachineIdentity() const { return fMachine; }
    const GcwContactInfo& GetContact() const { return fContact; }
    const GcwApplicationInfo& GetApplicationInfo() const { return fApplication; }

private:
    GcwMachineInfo fMachine;
    GcwContactInfo fContact;
    GcwApplicationInfo fApplication;
};

// Null before the first start and after the last stop.
GcwCoreLayer* GetCoreLayer();
// False, with nothing counted, when the profile layer does not start.
bool GcwCoreLayerStart();
// A stop without a matching start changes nothing.
void GcwCoreLayerStop();

// The workflow's own application, from the installed product flavour: name
// and product are engine texts 2000000 and 2000002, identifier the
// flavour's identifier name, version the major version (with "." and the
// update number when there is an update), long version the flavour's
// version text. Without a flavour, only the two engine texts are filled.
GcwApplicationInfo GcwOwnApplicationInfo();

// The count that ties the installed interfaces and the workstation identity
// to the workflow's layers: the stop that brings it to zero removes the
// interfaces and forgets the identity.
void GcwRaiseSharedCount();
void GcwLowerSharedCount();
