#pragma once
// Reads a signer's certificate and private key from a PKCS#12 file.
#include "GPair.h"
#include "GPrivateKey.h"
#include "GX509Certificate.h"

class GBuffer;
class GPathName;

// The certificate and key of the file, opened with `password`. Every
// failure throws an engine exception (message 2450) whose text names the
// file: "could not open <path>", "<path> did not contain a valid pkcs12
// structure", "error while parsing <path> : <library error>" (a wrong
// password, for one), "<path> did not contain a private key", "<path> did
// not contain a public key certificate".
GPair<GX509Certificate, GPrivateKey> LoadPKCS12File(const GPathName& path, const GBuffer& password);
