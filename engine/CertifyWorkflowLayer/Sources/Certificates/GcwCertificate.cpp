/*
 * Copies one certificate into another purely through their virtual getters and setters, so the two
 * may be of different classes.
 */
#include "GcwCertificate.h"

void GcwCertificate::CopyTo(GcwCertificate& source, GcwCertificate& target, bool clearTarget) {
    target.SetState(source.IsInvalidated() ? 0 : source.GetState());
    GString text;
    source.GetStateDescription(text);
    target.SetStateDescription(text);
    // Without this, target properties whose names the source lacks survive the copy.
    if (clearTarget) target.ClearProperties();
    source.CopyPropertiesTo(target);
    source.GetDataDescription(text);
    target.SetDataDescription(text);
    GBuffer fingerprint;
    source.GetFingerprint(fingerprint);
    target.SetFingerprint(fingerprint);
    uint32_t zones = 0;
    source.GetZones(zones);
    target.SetZones(zones);
    source.GetStatementDescription(text);
    target.SetStatementDescription(text);
}
