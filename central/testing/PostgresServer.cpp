/*
 * Runs a throwaway PostgreSQL cluster for tests by starting the binaries in a fixed folder through
 * the shell. The constructor makes a temporary folder, and initialise creates the cluster, appends
 * loopback-only settings, picks a port, starts the server and creates the login role central.
 * createDatabase and conninfo then hand out numbered databases and connection strings on that
 * port, while stop and start restart the same cluster and keep m_running up to date. removeAll,
 * called by the destructor and by a failing constructor, stops a running server and deletes the
 * folder. Server commands run as nobody when the process is root.
 */
#include "PostgresServer.h"

#include <fstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

namespace central::testing {
namespace {

const std::filesystem::path kBinaries = "/usr/lib/postgresql/15/bin";

} // namespace

// Binding port 0 on loopback lets the kernel choose a port, which getsockname reads back before
// the socket is closed; the port is only known to be free at that moment. Any failure leaves port
// at 0, which throws.
int PostgresServer::freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    if (port == 0)
        throw std::runtime_error("no free port for PostgreSQL");
    return port;
}

namespace {

// std::system returns nonzero both when the shell cannot run and when the command fails; either
// case throws with the command text.
void run(const std::string &command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

bool PostgresServer::available()
{
    return std::filesystem::exists(kBinaries / "initdb") && std::filesystem::exists(kBinaries / "pg_ctl");
}

PostgresServer &PostgresServer::shared()
{
    static PostgresServer server;
    return server;
}

PostgresServer::PostgresServer()
{
    if (!available())
        throw std::runtime_error("PostgreSQL is not installed (" + kBinaries.string() + ")");
    // mkdtemp rewrites the six X characters in place, so pattern holds the created folder's path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "pgtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
    // A constructor that throws gets no destructor call, so the catch stops the server if it
    // started and removes the folder before rethrowing.
    try {
        initialise();
    } catch (...) {
        removeAll();
        throw;
    }
}

void PostgresServer::initialise()
{
    // initdb refuses to run as root, so the folder is handed to nobody, which then runs the server
    // commands through asServerUser.
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(m_folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw std::runtime_error("cannot hand the folder to nobody");
    }
    run(asServerUser(kBinaries.string() + "/initdb -D " + (m_folder / "data").string()
                     + " -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >" + (m_folder / "initdb.log").string()
                     + " 2>&1"));
    // These settings are appended to the end of postgresql.conf, where they override earlier
    // lines; the Unix socket lives in the test folder.
    const std::string settings = "listen_addresses = '127.0.0.1'\nunix_socket_directories = '" + m_folder.string()
        + "'\nmax_connections = 200\nshared_buffers = 32MB\nfsync = off\nfull_page_writes = off\n";
    std::ofstream((m_folder / "data/postgresql.conf").string(), std::ios::app) << settings;
    m_port = freePort();
    start();
    // psql is not wrapped in asServerUser: it connects over TCP as postgres, which trust
    // authentication admits.
    psql("CREATE ROLE central LOGIN");
}

PostgresServer::~PostgresServer()
{
    removeAll();
}

void PostgresServer::removeAll()
{
    // The result is ignored here because removeAll runs from the destructor and must not throw.
    if (m_running)
        std::system(asServerUser(kBinaries.string() + "/pg_ctl -D " + (m_folder / "data").string()
                                 + " -m immediate -w stop >/dev/null 2>&1")
                        .c_str());
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string PostgresServer::asServerUser(const std::string &command) const
{
    return ::geteuid() == 0 ? "runuser -u nobody -- " + command : command;
}

void PostgresServer::start()
{
    run(asServerUser(kBinaries.string() + "/pg_ctl -D " + (m_folder / "data").string() + " -o '-p "
                     + std::to_string(m_port) + "' -l " + (m_folder / "server.log").string() + " -w -t 60 start"
                     + " >/dev/null"));
    // Set only after pg_ctl succeeded, because run throws otherwise.
    m_running = true;
}

void PostgresServer::stop()
{
    run(asServerUser(kBinaries.string() + "/pg_ctl -D " + (m_folder / "data").string()
                     + " -m immediate -w stop >/dev/null"));
    m_running = false;
}

void PostgresServer::psql(const std::string &sql) const
{
    run(kBinaries.string() + "/psql -q -X -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " + std::to_string(m_port)
        + " -U postgres -d postgres -c \"" + sql + "\" >/dev/null");
}

std::string PostgresServer::createDatabase()
{
    // Names count up per server: store1, store2, and so on.
    const std::string name = "store" + std::to_string(++m_databases);
    psql("CREATE DATABASE " + name + " OWNER central");
    return conninfo(name);
}

std::string PostgresServer::conninfo(const std::string &database, const std::string &user) const
{
    // No password is needed because the cluster was created with trust authentication.
    return "host=127.0.0.1 port=" + std::to_string(m_port) + " user=" + user + " dbname=" + database;
}

} // namespace central::testing
