#pragma once

// TLS for the event loop: OpenSSL works on memory buffers only, so the loop keeps doing all
// socket reads and writes itself and never blocks in the TLS layer.

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace central {

// The service's certificate chain and private key, loaded once and shared by every connection.
class TlsContext {
public:
    // The context, or a message naming the file at fault (never any key material).
    static std::variant<std::shared_ptr<const TlsContext>, std::string> load(const std::string &certificateFile,
                                                                             const std::string &keyFile);
    ~TlsContext();
    TlsContext(const TlsContext &) = delete;
    TlsContext &operator=(const TlsContext &) = delete;

private:
    friend class TlsSession;
    struct Impl;
    explicit TlsContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The server side of one TLS connection: encrypted bytes from the socket go in, request bytes
// come out; reply bytes go in, encrypted bytes for the socket come out. The handshake runs
// inside receive(). One thread at a time.
class TlsSession {
public:
    enum class Status {
        Open,
        Closed, // the client ended the session
        Failed, // handshake or record error: the connection is of no further use
    };

    explicit TlsSession(const TlsContext &context);
    ~TlsSession();
    TlsSession(const TlsSession &) = delete;
    TlsSession &operator=(const TlsSession &) = delete;

    // Takes bytes read from the socket; the request bytes they carry are appended to plain.
    Status receive(std::string_view encrypted, std::string &plain);
    // Encrypts reply bytes (after the handshake).
    bool send(std::string_view plain);
    // Ends the session after the last reply (close_notify).
    void close();
    bool handshakeDone() const;
    // The bytes the socket has to carry (handshake, replies, alerts), taken out.
    std::string takeOutput();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace central
