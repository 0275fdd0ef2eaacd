/*
 * Turns an encryption dictionary into plain values: password entries, permission bits, revision,
 * version, crypt methods and key length. GAReadEncryptDict reads the simple entries, refuses
 * revisions 5 and 6 of the standard filter, then calls GAReadCryptFilters and finally
 * GAGetEncryptionKeyLength, which needs the V read before. Failures leave as exceptions, and by
 * then some of the outputs may already be set.
 */
#include "GAReadEncryptDict.h"

#include "GABool.h"
#include "GADict.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayerConstants.h"
#include "GAStandardSecurityHandler.h"
#include "GAString.h"
#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GName.h"
#include "GString.h"

namespace {

constexpr int32_t kUnknownVersion = 1000121;
constexpr int32_t kTrailerError = 1000124;
constexpr int32_t kAES256Revision5 = 1000302;
constexpr int32_t kAES256Revision6 = 1000303;

const GName kKeyO("O");
const GName kKeyU("U");
const GName kKeyP("P");
const GName kKeyR("R");
const GName kKeyV("V");
const GName kKeyEncryptMetadata("EncryptMetadata");
const GName kKeyCF("CF");
const GName kKeyStdCF("StdCF");
const GName kKeyCFM("CFM");
const GName kKeyStmF("StmF");
const GName kKeyStrF("StrF");

// The method of a "StmF" or "StrF" entry; `named` tells whether it names
// the crypt filter "StdCF".
int32_t FilterMethod(const GADict& encrypt, const GName& key, int32_t stdCFMethod, bool& named) {
    named = false;
    if (!encrypt.Has(key)) return GAStandardSecurityHandler::kGACryptIdentity;
    GAName name;
    encrypt.GetName(name, key);
    if (name.Equals("StdCF")) {
        // The method is returned even if the dictionary defines no StdCF; the flag lets
        // GAReadCryptFilters reject that case once both entries are read.
        named = true;
        return stdCFMethod;
    }
    if (name.Equals("Identity")) return GAStandardSecurityHandler::kGACryptIdentity;
    throw GAExLowLevel(kTrailerError);
}

}  // namespace

void GAReadEncryptDict(const GADict& encrypt, GString& filter, GBuffer& O, GBuffer& U, int32_t& P, int32_t& R,
                       int32_t& V, bool& encryptMetadata, int32_t& streamMethod, int32_t& stringMethod,
                       int32_t& keyLength) {
    GAName filterName;
    encrypt.GetName(filterName, kGAKeyFilter);
    GBuffer bytes;
    filterName.GetString(bytes);
    filter = GString(bytes, GASCIIEncoding::Instance());

    GAString string;
    if (encrypt.Has(kKeyO)) {
        encrypt.GetString(string, kKeyO);
        string.GetBytes(O);
    }
    if (encrypt.Has(kKeyU)) {
        encrypt.GetString(string, kKeyU);
        string.GetBytes(U);
    }
    GANumber number;
    if (encrypt.Has(kKeyP)) {
        encrypt.GetNumber(number, kKeyP);
        // Going through unsigned types keeps the low 32 bits: 4294967292 and -4 both end up as -4,
        // the same flag bits.
        P = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(number.GetInt64())));
    }
    if (encrypt.Has(kKeyR)) {
        encrypt.GetNumber(number, kKeyR);
        R = number.GetLong();
    }
    // Unlike P and R, V does not keep the caller's value when its entry is absent; the 0 then
    // makes GAGetEncryptionKeyLength throw 1000121.
    V = 0;
    if (encrypt.Has(kKeyV)) {
        encrypt.GetNumber(number, kKeyV);
        V = number.GetLong();
    }
    encryptMetadata = true;
    if (encrypt.Has(kKeyEncryptMetadata)) {
        GABool flag;
        encrypt.GetBool(flag, kKeyEncryptMetadata);
        encryptMetadata = flag.GetValue();
    }
    // AES-256 keys come from SHA-2 hashes of the password (ISO 32000-2,
    // 7.6.4.3.3), which the standard handler does not compute: the file is
    // refused for what it is before its crypt filters are read.
    if (filterName.Equals("Standard") && (R == 5 || R == 6))
        throw GAExLowLevel(R == 5 ? kAES256Revision5 : kAES256Revision6);
    // This runs whatever V is; a dictionary without StmF and StrF gives the identity method for
    // both.
    GAReadCryptFilters(encrypt, streamMethod, stringMethod);
    keyLength = GAGetEncryptionKeyLength(encrypt, V);
}

void GAReadCryptFilters(const GADict& encrypt, int32_t& streamMethod, int32_t& stringMethod) {
    int32_t method = GAStandardSecurityHandler::kGACryptNone;
    bool haveStdCF = false;
    if (encrypt.Has(kKeyCF)) {
        GADict filters;
        encrypt.GetDict(filters, kKeyCF);
        // Other filters defined in CF are not looked at here; one that StmF or StrF names is
        // refused by FilterMethod.
        if (filters.Has(kKeyStdCF)) {
            haveStdCF = true;
            GADict stdCF;
            filters.GetDict(stdCF, kKeyStdCF);
            if (stdCF.Has(kKeyCFM)) {
                GAName cfm;
                stdCF.GetName(cfm, kKeyCFM);
                if (cfm.Equals("V2")) {
                    method = GAStandardSecurityHandler::kGACryptRC4;
                } else if (cfm.Equals("AESV2")) {
                    method = GAStandardSecurityHandler::kGACryptAES;
                } else if (!cfm.Equals("None")) {
                    // An unknown method is refused as soon as StdCF declares it, even if neither
                    // StmF nor StrF names that filter.
                    throw GAExLowLevel(kTrailerError);
                }
            }
        }
    }
    bool streamNamesStdCF = false;
    bool stringNamesStdCF = false;
    streamMethod = FilterMethod(encrypt, kKeyStmF, method, streamNamesStdCF);
    stringMethod = FilterMethod(encrypt, kKeyStrF, method, stringNamesStdCF);
    // Without this check a StdCF that is named but not defined would pass as kGACryptNone, the
    // initial value of the method.
    if ((streamNamesStdCF || stringNamesStdCF) && !haveStdCF) throw GAExLowLevel(kTrailerError);
}

int32_t GAGetEncryptionKeyLength(const GADict& encrypt, int32_t V) {
    GANumber length;
    switch (V) {
        case 1:
            return 5;
        case 2:
        case 3:
            if (!encrypt.Has(kGAKeyLength)) return 5;
            encrypt.GetNumber(length, kGAKeyLength);
            // Here the entry counts bits, so 128 gives 16 bytes.
            return length.GetLong() / 8;
        case 4: {
            if (!encrypt.Has(kKeyCF)) return 16;
            GADict filters;
            encrypt.GetDict(filters, kKeyCF);
            if (!filters.Has(kKeyStdCF)) return 16;
            GADict stdCF;
            filters.GetDict(stdCF, kKeyStdCF);
            if (!stdCF.Has(kGAKeyLength)) return 16;
            stdCF.GetNumber(length, kGAKeyLength);
            // Most writers give the crypt filter's length in bytes, but the
            // format's own wording asks for bits, and files that follow it
            // must open too: a value no byte count can be is read as bits.
            const int32_t value = length.GetLong();
            // For example 128 becomes 16 and 40 becomes 5, while 16 and 5 are returned as they
            // stand. The bound is 16 because that is the longest key taken as a byte count here.
            if (value > 16 && value % 8 == 0) return value / 8;
            return value;
        }
        default:
            // V 0, which stands for an absent entry, ends here too.
            throw GAExLowLevel(kUnknownVersion);
    }
}

GAEncryptDictEntries GAReadEncryptDict(const GADict& encrypt) {
    // The member initialisers supply the defaults, since the call below leaves O, U, P and R
    // untouched when their entries are absent.
    GAEncryptDictEntries e;
    GAReadEncryptDict(encrypt, e.filter, e.O, e.U, e.P, e.R, e.V, e.encryptMetadata, e.streamMethod, e.stringMethod,
                      e.keyLength);
    return e;
}
