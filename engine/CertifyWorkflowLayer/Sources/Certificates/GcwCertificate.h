#pragma once
// A statement a session made about a certified document, seen the same way
// whichever history keeps it: a version-2 certificate, the preflight
// statement of a format-1 session, or the two paired. States: 0 unknown, 1
// errors, 2 warnings, 3 success, 4 info. Named properties carry bytes of a
// kind: 1 text, 2 binary, 3 kept elsewhere (a reference); 0 is "not set"
// in answers and "choose the form" in SetProperty.
#include <cstdint>

#include "GADoc.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GString.h"
#include "GcwCertificateType.h"

class GcwSession;

class GcwCertificate : public GNonCopyable {
public:
    virtual ~GcwCertificate() = default;

    virtual const GBuffer& GetID() const = 0;
    virtual GADoc GetDocument() const = 0;
    virtual const GcwCertificateType& GetType() const = 0;
    virtual void SetTypeVersion(const GBuffer& version) = 0;
    virtual void SetTypeDescription(const GString& description) = 0;
    virtual void GetImplDescription(GString& out) = 0;
    virtual GcwSession* GetSession() = 0;
    virtual void SetState(int32_t state) = 0;
    virtual int32_t GetState() = 0;
    virtual void GetStateDescription(GString& out) = 0;
    virtual void SetStateDescription(const GString& text) = 0;
    virtual bool IsInvalidated() = 0;
    virtual bool HasProperty(const GName& name) = 0;
    virtual void SetProperty(const GName& name, const GBuffer& bytes, int32_t kind) = 0;
    // A missing name empties `bytes` and leaves `kind` as it was.
    virtual void GetProperty(const GName& name, GBuffer& bytes, int32_t& kind) = 0;
    virtual void RemoveProperty(const GName& name) = 0;
    virtual void ClearProperties() = 0;
    virtual void SetDataDescription(const GString& text) = 0;
    virtual void GetDataDescription(GString& out) = 0;
    virtual void SetFingerprint(const GBuffer& fingerprint) = 0;
    virtual void GetFingerprint(GBuffer& out) = 0;
    virtual void CopyPropertiesTo(GcwCertificate& target) = 0;
    virtual void SetZones(uint32_t mask) = 0;
    virtual void GetZones(uint32_t& mask) = 0;
    virtual void GetStatementDescription(GString& out) = 0;
    virtual void SetStatementDescription(const GString& text) = 0;
    // False when the certificate has no time.
    virtual bool GetTime(GDate& out) = 0;

    // The contents of `source` into `target`: its state (unknown when the
    // source is invalidated), state text, properties (after clearing the
    // target's when asked), data description, fingerprint, zones and
    // statement, in this order.
    static void CopyTo(GcwCertificate& source, GcwCertificate& target, bool clearTarget);
};
