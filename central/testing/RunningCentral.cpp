/*
 * Starts a seeded central service inside the test process. The constructor seeds a fresh database
 * in a temporary folder, builds the service configuration from the test constants and from its own
 * deployment text, binds a server to a free loopback port and runs it on a thread. Impl holds the
 * pool, the optional mail delivery, the server and that thread. stop ends the server, joins the
 * thread and drops the delivery; the destructor also deletes the folder.
 */
#include "RunningCentral.h"

#include "CentralServer.h"
#include "DemoData.h"
#include "DeploymentConfig.h"
#include "MailDelivery.h"
#include "Store.h"
#include "StorePool.h"

#include <stdexcept>
#include <thread>

#include <stdlib.h>

namespace central::testing {

struct RunningCentral::Impl {
    std::filesystem::path folder;
    std::unique_ptr<StorePool> pool;
    std::unique_ptr<MailDelivery> delivery;
    std::unique_ptr<CentralServer> server;
    std::thread thread;
    int port = 0;
};

RunningCentral::RunningCentral(int smtpPort) : m_impl(std::make_unique<Impl>())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "central-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_impl->folder = pattern;
    {
        Store store(databasePath());
        store.createSchema();
        seedDemoData(store, protocol::Timestamp::now());
    }
    m_impl->pool = std::make_unique<StorePool>(databasePath());
    ServiceConfig config;
    config.scrambler = kConstants;
    // The card key comes from the same deployment text a terminal receives, so both sides share
    // it; std::get throws if parsing yields the other alternative.
    config.cardKey = std::get<protocol::DeploymentConfig>(protocol::parseDeploymentConfig(deploymentText(), "test")).cardKey;
    config.mailSender = "app@stampcentral.test";
    if (smtpPort > 0) {
        // Mail delivery exists only with an SMTP port; mailQueued wakes it each time the service
        // queues mail.
        m_impl->delivery = std::make_unique<MailDelivery>(*m_impl->pool, SmtpRelay{"127.0.0.1", smtpPort}, config.clock);
        config.mailQueued = [mail = m_impl->delivery.get()] { mail->wake(); };
    }
    m_impl->server = std::make_unique<CentralServer>(*m_impl->pool, config);
    // Port 0 lets the system choose; bind returns the port it got, or 0 or less on failure.
    m_impl->port = m_impl->server->bind("127.0.0.1", 0);
    if (m_impl->port <= 0)
        throw std::runtime_error("cannot bind the reference service on 127.0.0.1");
    // The thread reaches the server through this, so it must be joined before Impl goes away,
    // which stop does.
    m_impl->thread = std::thread([this] { m_impl->server->run(); });
}

RunningCentral::~RunningCentral()
{
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_impl->folder, ignored);
}

void RunningCentral::stop()
{
    m_impl->server->stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
    // The delivery is dropped only after the server thread has ended, so no request can still wake
    // it.
    m_impl->delivery.reset();
}

std::string RunningCentral::host() const
{
    return "127.0.0.1:" + std::to_string(m_impl->port);
}

int RunningCentral::port() const
{
    return m_impl->port;
}

std::string RunningCentral::databasePath() const
{
    return (m_impl->folder / "central.db").string();
}

std::string RunningCentral::deploymentText() const
{
    // During construction this runs before binding, so Host carries port 0; only the card key is
    // read from it at that point.
    return "[Service]\nHost=" + host() + "\n[Scrambler]\nStart=" + std::to_string(kConstants.start)
        + "\nMultiplier=" + std::to_string(kConstants.multiplier) + "\nAddend=" + std::to_string(kConstants.addend)
        + "\n[Barcode]\nCardKey=739150284617302958416029375184\nVoucherKey=3A9F0C27E15B84D6F2A03C9E71B5D4\n"
          "[ErrorReport]\nEnabled=0\n";
}

} // namespace central::testing
