#pragma once

// Window tests of shop stations: copies of the demo shop in the service's database and a station
// started against the service.

#include "SettingsTestSupport.h"
#include "ShopTerminal.h"

#include <RunningCentral.h>
#include <TestSupport.h>

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

namespace terminal::testing {

using Settings = std::vector<std::pair<std::string, std::string>>;

// One statement on the service's database; the first column of the first row, as text.
inline std::string sql(const central::testing::RunningCentral &central, const std::string &statement)
{
    sqlite3 *db = nullptr;
    std::string result;
    if (sqlite3_open(central.databasePath().c_str(), &db) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, statement.c_str(), -1, &s, nullptr) == SQLITE_OK) {
            if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
                result = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
        } else {
            result = std::string("SQL error: ") + sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

// The demo shop (220100) copied as project `project` with its own station SHOP<project> and
// settings overrides; the cards named move to it.
inline void copyDemoShop(const central::testing::RunningCentral &central, const std::string &project, const Settings &overrides,
                  const std::string &cards)
{
    sql(central, "INSERT INTO projects (code, name) VALUES ('" + project + "', 'Test shop')");
    sql(central, "INSERT INTO project_settings (project, position, key, value) SELECT '" + project
                     + "', position, key, value FROM project_settings WHERE project = '220100'");
    sql(central, "INSERT INTO terminals (code, project, name) VALUES ('SHOP" + project.substr(1) + "', '" + project
                     + "', 'Test station')");
    for (const auto &[key, value] : overrides)
        sql(central, "UPDATE project_settings SET value = '" + value + "' WHERE project = '" + project + "' AND key = '"
                         + key + "'");
    if (!cards.empty())
        sql(central, "UPDATE cards SET project = '" + project + "' WHERE card_number IN (" + cards + ")");
}

// A station of `project` started in `folder` against the service, or against the relay in front
// of it when one is given: receipts to a PDF file (the shop's printer choice at start needs a
// printer), sounds on, `extra` lines added to the station's file.
inline std::unique_ptr<TfrmMain> startStation(ProgramFolderFixture &folder, const central::testing::RunningCentral &central,
                                              const protocol::testing::HoldingProxy *relay, const std::string &project,
                                              const std::string &terminal, std::shared_ptr<const mainloop::Clock> clock,
                                              const std::string &extra = {},
                                              const std::function<void(MainWindowEnvironment &)> &adjust = {})
{
    const QString receipt = folder.root() + QStringLiteral("/receipt.pdf");
    folder.writeSettings("ProjectCode=" + project + "\r\nTerminalCode=" + terminal + "\r\nsound=1\r\nprinter="
                         + receipt.toStdString() + "\r\n" + extra);
    std::string deployment = central.deploymentText();
    if (relay)
        deployment.replace(deployment.find(central.host()), central.host().size(), relay->host());
    protocol::testing::writeDeploymentFile(ProgramFolder(folder.root()).deploymentFile().toStdString(), deployment);
    return startShopTerminal(folder.root(), std::move(clock), {}, adjust);
}

} // namespace terminal::testing
