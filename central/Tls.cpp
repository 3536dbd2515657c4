/*
 * Runs server-side TLS through OpenSSL on memory buffers. load builds one SSL_CTX (TLS 1.2 or
 * newer, no renegotiation, server cipher preference), loads the certificate chain and PEM key and
 * checks that they match, answering either the shared context or a message. Each TlsSession makes
 * an SSL from that context with an input and an output memory BIO: receive feeds socket bytes in
 * and drains SSL_read, which also drives the handshake, while send and close write records to the
 * output BIO that takeOutput empties for the socket. The error queue is cleared around each
 * OpenSSL call so a stale error never colours a later result.
 */
#include "Tls.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <array>
#include <climits>

namespace central {
namespace {

// Stack buffer size for each SSL_read; 16 KiB is the largest plaintext a single TLS record
// carries.
constexpr std::size_t kPlainChunk = 16 * 1024;

// The first queued OpenSSL error as text, or the fallback.
std::string openSslError(std::string_view fallback)
{
    // ERR_get_error removes the earliest queued error; the rest are dropped so they cannot leak
    // into the next call on this thread.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return std::string(fallback);
    std::array<char, 256> text{};
    // ERR_error_string_n truncates to the buffer and terminates it, so text.data() is a valid C
    // string.
    ERR_error_string_n(code, text.data(), text.size());
    return text.data();
}

// A key file with a pass phrase would otherwise ask for it on the terminal and hang the start.
int noPassPhrase(char *, int, int, void *)
{
    // Reporting a pass phrase of length zero makes an encrypted key fail to load with an error
    // instead of prompting.
    return 0;
}

} // namespace

// Owns the SSL_CTX; because load holds it in a unique_ptr, every early error return frees the
// context as well.
struct TlsContext::Impl {
    SSL_CTX *ctx = nullptr;
    ~Impl()
    {
        if (ctx)
            SSL_CTX_free(ctx);
    }
};

TlsContext::TlsContext(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
TlsContext::~TlsContext() = default;

std::variant<std::shared_ptr<const TlsContext>, std::string> TlsContext::load(const std::string &certificateFile,
                                                                              const std::string &keyFile)
{
    // The queue is per thread; clearing it first means only errors from the calls below are
    // reported.
    ERR_clear_error();
    auto impl = std::make_unique<Impl>();
    impl->ctx = SSL_CTX_new(TLS_server_method());
    if (!impl->ctx)
        return openSslError("cannot create the TLS context");
    SSL_CTX *ctx = impl->ctx;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_default_passwd_cb(ctx, &noPassPhrase);
    if (SSL_CTX_use_certificate_chain_file(ctx, certificateFile.c_str()) != 1)
        return "cannot load the certificate " + certificateFile + ": " + openSslError("unreadable");
    // Built once because two failure paths below return it.
    const std::string mismatch = "the key " + keyFile + " does not belong to the certificate " + certificateFile;
    if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        // ERR_peek_last_error reads the newest error without removing it, which tells a key for
        // another certificate apart from an unreadable file.
        if (ERR_GET_REASON(ERR_peek_last_error()) == X509_R_KEY_VALUES_MISMATCH) {
            ERR_clear_error();
            return mismatch;
        }
        return "cannot load the key " + keyFile + ": " + openSslError("unreadable");
    }
    if (SSL_CTX_check_private_key(ctx) != 1) {
        ERR_clear_error();
        return mismatch;
    }
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<const TlsContext>(new TlsContext(std::move(impl)));
}

struct TlsSession::Impl {
    SSL *ssl = nullptr;
    BIO *in = nullptr;  // encrypted bytes from the socket, owned by ssl
    BIO *out = nullptr; // encrypted bytes for the socket, owned by ssl
    ~Impl()
    {
        // Once SSL_set_bio has run, SSL_free also frees both BIOs.
        if (ssl)
            SSL_free(ssl);
    }
};

TlsSession::TlsSession(const TlsContext &context) : m_impl(std::make_unique<Impl>())
{
    m_impl->ssl = SSL_new(context.m_impl->ctx);
    m_impl->in = BIO_new(BIO_s_mem());
    m_impl->out = BIO_new(BIO_s_mem());
    // The BIOs are freed here because they were never handed to ssl; leaving in null is the sign
    // that receive, send and close test.
    if (!m_impl->ssl || !m_impl->in || !m_impl->out) {
        BIO_free(m_impl->in);
        BIO_free(m_impl->out);
        m_impl->in = m_impl->out = nullptr;
        return; // every later call fails
    }
    // An empty input buffer means "more to come", not the end of the connection.
    BIO_set_mem_eof_return(m_impl->in, -1);
    // From here ssl owns both BIOs.
    SSL_set_bio(m_impl->ssl, m_impl->in, m_impl->out);
    // Server role: the first SSL_read starts the handshake.
    SSL_set_accept_state(m_impl->ssl);
}

TlsSession::~TlsSession() = default;

TlsSession::Status TlsSession::receive(std::string_view encrypted, std::string &plain)
{
    if (!m_impl->in)
        return Status::Failed;
    ERR_clear_error();
    while (!encrypted.empty()) {
        // BIO_write takes an int length, so large input goes in pieces of at most INT_MAX; a short
        // write counts as failure.
        const int part = static_cast<int>(std::min<std::size_t>(encrypted.size(), INT_MAX));
        if (BIO_write(m_impl->in, encrypted.data(), part) != part)
            return Status::Failed;
        encrypted.remove_prefix(static_cast<std::size_t>(part));
    }
    std::array<char, kPlainChunk> chunk{};
    while (true) {
        // Keeps reading until no plaintext is left; one receive may carry several records, and
        // during the handshake SSL_read writes handshake messages to the output BIO instead.
        const int n = SSL_read(m_impl->ssl, chunk.data(), static_cast<int>(chunk.size()));
        if (n > 0) {
            plain.append(chunk.data(), static_cast<std::size_t>(n));
            continue;
        }
        const int error = SSL_get_error(m_impl->ssl, n);
        ERR_clear_error();
        // WANT_READ means the input BIO ran dry (its EOF return is -1): wait for more socket
        // bytes. ZERO_RETURN is the client's close_notify; every other error is Failed.
        if (error == SSL_ERROR_WANT_READ)
            return Status::Open;
        return error == SSL_ERROR_ZERO_RETURN ? Status::Closed : Status::Failed;
    }
}

bool TlsSession::send(std::string_view plain)
{
    if (!m_impl->in)
        return false;
    ERR_clear_error();
    while (!plain.empty()) {
        const int part = static_cast<int>(std::min<std::size_t>(plain.size(), INT_MAX));
        // Any result of zero or less, including a write before the handshake can proceed, makes
        // send return false; a partial write continues from where it stopped.
        const int n = SSL_write(m_impl->ssl, plain.data(), part);
        if (n <= 0) {
            ERR_clear_error();
            return false;
        }
        plain.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void TlsSession::close()
{
    if (!m_impl->in)
        return;
    ERR_clear_error();
    // Only queues close_notify in the output BIO; the client's answer is not awaited, and the
    // caller still has to takeOutput and send those bytes.
    SSL_shutdown(m_impl->ssl);
    ERR_clear_error();
}

bool TlsSession::handshakeDone() const
{
    // False as well when the constructor could not create the SSL.
    return m_impl->ssl && SSL_is_init_finished(m_impl->ssl);
}

std::string TlsSession::takeOutput()
{
    std::string bytes;
    if (!m_impl->out)
        return bytes;
    char *data = nullptr;
    // BIO_get_mem_data points into the BIO's buffer without copying; after the copy, BIO_reset
    // empties it so the next call returns only newer bytes.
    const long size = BIO_get_mem_data(m_impl->out, &data);
    if (size > 0)
        bytes.assign(data, static_cast<std::size_t>(size));
    (void)BIO_reset(m_impl->out);
    return bytes;
}

} // namespace central
