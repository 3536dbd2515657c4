#pragma once

// A private CA and a server certificate for 127.0.0.1, made at test time in a folder of the test:
// nothing secret is kept in the source tree.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

namespace central::testing {

// Paths only; each file exists once makeTestCertificates has returned.
struct TestCertificates {
    std::string caFile;          // the CA certificate, for the client
    std::string certificateFile; // the server's certificate
    std::string keyFile;         // the server's key, owner-only
    std::string otherKeyFile;    // a key that belongs to no certificate here
    std::string lockedKeyFile;   // the server's key under a pass phrase
};

namespace detail {

// Deleters for unique_ptr, so a key or certificate made before a throw is still freed.
struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509 *cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// EVP_EC_gen makes an EC key on the P-256 curve; a null result becomes an exception, so callers
// always get a key.
inline Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    if (!key)
        throw std::runtime_error("cannot make a test key");
    return key;
}

// Adds one extension given in OpenSSL's config text, such as "critical,CA:TRUE"; `issuer` may be
// the certificate itself when it is self-signed.
inline void addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    // The extension is copied into the certificate by X509_add_ext, so the local one is freed
    // right after.
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!extension)
        throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Signed by issuerKey; self-signed when issuer is null.
inline Cert newCertificate(const char *commonName, EVP_PKEY *key, X509 *issuer, EVP_PKEY *issuerKey, long serial,
                           bool ca)
{
    Cert cert(X509_new());
    // The version field counts from zero: 2 marks an X.509 v3 certificate, which the extensions
    // below need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago to one day ahead, so a small clock difference does not make a fresh
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    // The public key must be set before the extensions: subject_key_identifier "hash" is taken
    // from it.
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                               0);
    // A self-signed certificate names itself as issuer: for the CA the issuer name is its own
    // subject name.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    // The signer in the extension context is the certificate itself when there is no issuer.
    X509 *signer = issuer ? issuer : cert.get();
    if (ca) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (!X509_sign(cert.get(), issuerKey, EVP_sha256()))
        throw std::runtime_error("cannot sign a test certificate");
    return cert;
}

inline void writePem(const std::string &path, X509 *cert, EVP_PKEY *key, const char *passPhrase = nullptr)
{
    // The file is set to owner-only right after it is opened and before any key is written into
    // it.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    ::chmod(path.c_str(), 0600);
    // A certificate is written when one is given, else the key; with a pass phrase the key is
    // encrypted with AES-128-CBC, without one it is stored plain.
    const bool ok = cert ? PEM_write_X509(file, cert) == 1
                         : PEM_write_PrivateKey(file, key, passPhrase ? EVP_aes_128_cbc() : nullptr, nullptr, 0,
                                                nullptr, const_cast<char *>(passPhrase))
                               == 1;
    // The file is closed before the check, so a failed write does not leave it open.
    std::fclose(file);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

} // namespace detail

// Writes ca.pem, server.pem, server.key, other.key and locked.key into folder.
inline TestCertificates makeTestCertificates(const std::string &folder)
{
    using namespace detail;
    // Serial 1 for the CA and 2 for the server keep the two certificates apart.
    const Key caKey = newKey();
    const Cert ca = newCertificate("Stampwise test CA", caKey.get(), nullptr, caKey.get(), 1, true);
    const Key serverKey = newKey();
    const Cert server = newCertificate("127.0.0.1", serverKey.get(), ca.get(), caKey.get(), 2, false);
    // This key signs nothing and is in no certificate, for the case of a key that does not match.
    const Key otherKey = newKey();

    TestCertificates files{folder + "/ca.pem", folder + "/server.pem", folder + "/server.key", folder + "/other.key",
                           folder + "/locked.key"};
    writePem(files.caFile, ca.get(), nullptr);
    writePem(files.certificateFile, server.get(), nullptr);
    writePem(files.keyFile, nullptr, serverKey.get());
    writePem(files.otherKeyFile, nullptr, otherKey.get());
    // The same server key as server.key, only encrypted, so it matches the certificate but cannot
    // be loaded without the phrase.
    writePem(files.lockedKeyFile, nullptr, serverKey.get(), "pass phrase");
    return files;
}

} // namespace central::testing
