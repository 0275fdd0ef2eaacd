#include "GAStringNativeImp.h"

#include "GADoc.h"
#include "GAEquivalenceStrategy.h"
#include "GAObjectFactory.h"
#include "GAStandardSecurityHandler.h"
#include "GAString.h"
#include "GATextDecoding.h"

GAStringNativeImp::GAStringNativeImp(const GBuffer& bytes, bool hex) : fBytes(bytes), fHex(hex ? 1 : 0), fUnicode(0) {}

GAStringNativeImp::GAStringNativeImp(const GAObjectId& id, const GBuffer& bytes)
    : GAObjectNativeImp(id), fBytes(bytes), fHex(0), fUnicode(0) {}

void GAStringNativeImp::GetStoredBytes(GBuffer& out) const {
    if (!fUnicode) {
        out = fBytes;
        return;
    }
    out.Clear();
    out.Reserve(fBytes.Length() + 2);
    out.AppendByte(0xFE);
    out.AppendByte(0xFF);
    const int32_t pairs = fBytes.Length() / 2;
    for (int32_t i = 0; i < pairs; ++i) {
        out.AppendByte(fBytes[2 * i + 1]);
        out.AppendByte(fBytes[2 * i]);
    }
    // An odd last byte has no partner: it stays as it is.
    if (fBytes.Length() % 2) out.AppendByte(fBytes[fBytes.Length() - 1]);
}

void GAStringNativeImp::GetText(GString& out) const {
    GBuffer stored;
    GetStoredBytes(stored);
    DecodeStringText(stored, out);
}

void GAStringNativeImp::SetHex(bool hex) {
    fHex = hex ? 1 : 0;
    MarkChanged();
}

GAObjectImp* GAStringNativeImp::CopyTo(int32_t, const GADoc& target, GACopyTable& visited) const {
    CheckNotCopied(visited);
    // In-memory strings have no Unicode flag: they get the bytes that the
    // flag stands for.
    GBuffer stored;
    GetStoredBytes(stored);
    GAObjectImp* copy = target.GetObjectFactory()->CreateInlineString(stored);
    copy->AddRef();
    copy->AsString()->SetHex(IsHex());
    visited.Set(this, copy);
    return copy;
}

GAObjectImp* GAStringNativeImp::Clone(GACloneStrategy& strategy, const GADoc& target) const {
    if (GAObjectImp* existing = ExistingClone(strategy, target)) return existing;
    GAObjectImp* clone = target.GetObjectFactory()->CreateString(fBytes, GetCreationMode());
    clone->AddRef();
    clone->AsString()->SetHex(IsHex());
    if (fUnicode && !clone->IsInline()) static_cast<GAStringNativeImp*>(clone->AsString())->SetUnicode(true);
    if (IsIndirect()) RecordClone(strategy, clone);
    return clone;
}

bool GAStringNativeImp::IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const {
    return strategy.CompareString(GAString(AsString()), other);
}

int32_t GAStringNativeImp::Hash(GAHashingStrategy& strategy) const { return GAString(AsString()).Hash(strategy); }

void GAStringNativeImp::Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const {
    GAString(AsString()).Accept(visitor, strategy);
}

void GAStringNativeImp::Decrypt(GAStandardSecurityHandler* securityHandler) {
    if (!securityHandler) return;
    securityHandler->DecryptString(fBytes, fId.GetNumber(), fId.GetGeneration());
}

int64_t GAStringNativeImp::WriteBody(GOutStream& out, const GARenumbering* renumbering,
                                     GAStandardSecurityHandler* securityHandler) const {
    const GAObjectId saved = SavedId(fId, renumbering);
    GBuffer bytes;
    GetStoredBytes(bytes);
    if (securityHandler && saved.GetNumber() != 0)
        securityHandler->EncryptString(bytes, saved.GetNumber(), saved.GetGeneration());

    static const char kHexDigits[] = "0123456789abcdef";
    GBuffer text;
    const int32_t n = bytes.Length();
    if (fHex) {
        text.Reserve(2 * n + 3);
        text.Append(" <");
        for (int32_t i = 0; i < n; ++i) {
            text.AppendByte(static_cast<uint8_t>(kHexDigits[bytes[i] >> 4]));
            text.AppendByte(static_cast<uint8_t>(kHexDigits[bytes[i] & 0x0F]));
        }
        text.Append(">");
    } else {
        text.Reserve(n + n / 8 + 3);
        text.Append(" (");
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t b = bytes[i];
            if (b == '\r') {
                text.Append("\\r");
            } else {
                if (b == '(' || b == ')' || b == '\\') text.AppendByte('\\');
                text.AppendByte(b);
            }
        }
        text.Append(")");
    }
    return WriteBytes(out, text);
}
