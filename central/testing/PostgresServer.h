#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace central::testing {

// A PostgreSQL server of the test's own: a cluster made with initdb in a temporary folder, run by
// an unprivileged user (`nobody` when the test runs as root), on 127.0.0.1 and a free port,
// stopped and removed at the end. Its role "central" owns the databases the tests create, as an
// operator's service account would (no superuser rights). Without fsync: the tests check what
// the service does, not the disk (bench/cluster_bench.sh makes a durable server).
class PostgresServer {
public:
    // Throws std::runtime_error when the server binaries are missing or the server does not start.
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // The server's binaries are installed (Debian's postgresql package).
    static bool available();
    // The shared server of this test process, started at the first call.
    static PostgresServer &shared();
    // A port of 127.0.0.1 that nothing listens on right now.
    static int freePort();

    int port() const { return m_port; }
    // A new, empty database owned by "central"; its conninfo.
    std::string createDatabase();
    std::string conninfo(const std::string &database, const std::string &user = "central") const;
    // Stops the server at once (as a crash would) and starts it again on the same port.
    void stop();
    void start();

private:
    void initialise();
    // Stops the server (when running) and removes its folder.
    void removeAll();
    std::string asServerUser(const std::string &command) const;
    void psql(const std::string &sql) const;

    std::filesystem::path m_folder;
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
};

} // namespace central::testing
