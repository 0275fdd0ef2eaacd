#pragma once
// A file-backed stream: a direct dictionary plus a byte range of the file
// (or of the document's temporary object store) holding the stored, still
// encoded data. Readers are independent clones of that range, so the stream
// never holds its data in memory.
//
// A dictionary with F keeps its data in an external file. Reading it is off
// unless the process allows it (SetExternalDataAccess): an external name
// can point anywhere on the machine. Saving and cloning take the stream's
// own stored bytes, never the external file's.
#include <cstdint>

#include "GAObjectNativeImp.h"
#include "GAStreamImp.h"

class GADictNativeImp;
class GAString;
class GPartialInStream;
class GPathName;

// Where external stream data may be read from.
enum GAExternalDataAccess : int32_t {
    kGAExternalDataRefused = 0,         // never (the default)
    kGAExternalDataBesideDocument = 1,  // relative names inside the document's folder, no ".."
    kGAExternalDataAnywhere = 2         // any name, absolute ones and ".." included
};

class GAStreamNativeImp : public GAStreamImp, public GAObjectNativeImp {
public:
    // The parser's form: no id and no document yet. Takes over the source
    // and a reference to the dictionary.
    GAStreamNativeImp(GADictNativeImp* dict, GPartialInStream* source);
    // The factory's form: the dictionary becomes the stream's own element
    // (1000103 when it already belongs to another container; the source is
    // deleted then).
    GAStreamNativeImp(const GAObjectId& id, GADictNativeImp* dict, GPartialInStream* source);
    ~GAStreamNativeImp() override;

    void GetDict(GADict& out) const override;
    // The whole decoded data, read in chunks of 4096 bytes. A decoder that
    // ended early on damaged data raises its data error (GSimpleException).
    void GetData(GBuffer& out) const override;
    GAObjectImp* GetObjectImp() override { return this; }
    // A new reader (the caller deletes it) over the decoded data, or over the
    // stored bytes (decrypted when the file is encrypted) when `decode` is
    // false. External data that may not be read: GASimpleException 1000116.
    GInStream* GetInStream(bool decode) const override;
    void GetFilters(GTable<GAFilter>& out) const override;

    int32_t GetType() const override { return kGAStream; }
    GAStreamImp* AsStream() const override { return const_cast<GAStreamNativeImp*>(this); }
    // Streams have no in-memory form: GAExWrongObjectType.
    GAObjectImp* CopyTo(int32_t mode, const GADoc& target, GACopyTable& visited) const override;
    GAObjectImp* Clone(GACloneStrategy& strategy, const GADoc& target) const override;
    bool IsEquivalent(const GAObject& other, GAEquivalenceStrategy& strategy) const override;
    int32_t Hash(GAHashingStrategy& strategy) const override;
    void Accept(GAVisitor& visitor, GAProcessingStrategy& strategy) const override;
    // A stream is never stored in an object stream.
    void SetCompressed(bool) override {}

    void SetId(const GAObjectId& id) override;
    void SetIdKeepFlags(const GAObjectId& id) override;
    void SetDoc(GADocImp* doc) override;
    // Wraps the stored bytes in the handler's decrypting reader (external
    // data are never decrypted) and decrypts the dictionary's strings.
    void Decrypt(GAStandardSecurityHandler* securityHandler) override;
    bool CanUnload() const override;
    // The dictionary, "\rstream\n", the stored bytes (encrypted with the
    // handler when one is given) and "\rendstream". When the bytes written
    // are not the bytes read (encrypted now, or decrypted at load) their
    // count replaces a Length that differs from it.
    int64_t WriteBody(GOutStream& out, const GARenumbering* renumbering,
                      GAStandardSecurityHandler* securityHandler) const override;

    // The length of the stored data: the one RecoverLength found, else the
    // dictionary's Length (references resolved; 0 when it is absent, not a
    // number, negative or unreadable).
    int64_t GetLength() const;
    // For a stream just read from the file, before anything reads its data:
    // when Length is missing, unusable or does not end the data (see
    // GANativeStreamEnd.h), the data's real length is taken instead and the
    // problem recorded. The dictionary keeps the file's Length until the
    // stream is written, which writes the length found.
    void RecoverLength();
    // 0, or the object-syntax code (ObjectSyntaxChecker) of the Length
    // problem RecoverLength found.
    int32_t GetLengthProblem() const { return fLengthProblem; }
    GADictNativeImp* GetDictImp() const { return fDict; }

    // Process-wide; kGAExternalDataRefused until changed.
    static void SetExternalDataAccess(int32_t access);
    static int32_t GetExternalDataAccess();

private:
    // A reader of the stored bytes: a clone of the source, limited to the
    // cached length and rewound.
    GInStream* OpenStored() const;
    GInStream* OpenExternal() const;
    int64_t DictLength() const;
    // The path of a file-specification string of the given kind (0 a file,
    // 1 a URL, 2 another file system); empty when none.
    GPathName ResolveFileSpec(const GAString& fileSpec, int32_t kind) const;

    GADictNativeImp* fDict;     // counted
    GPartialInStream* fSource;  // owned
    mutable int64_t fCachedLength;
    // The source delivers other bytes than the file holds (decrypted).
    bool fTransformed;
    int32_t fLengthProblem = 0;
    int64_t fRecoveredLength = 0;
};
