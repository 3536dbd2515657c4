/*
 * Works out whether error reports are sent. loadReaderErrorReport checks that the deployment file
 * exists, checks its permissions, then loads it. Any fault leaves reports off with a note. A
 * loaded file goes to readerErrorReportFor, which takes the common settings and overrides product,
 * host and key from the [Reader] section. The key enables reports only when it is exactly 15
 * letters.
 */
#include "ReaderErrorReport.h"

#include <DeploymentConfig.h>
#include <ProgramFolder.h>

#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace reader {
namespace {

constexpr std::size_t kAccessCodeLength = 15;

bool isAccessCode(const std::string &code)
{
    // Each char is cast to unsigned char because std::isalpha needs a value in that range; any
    // digit or sign fails the code.
    return code.size() == kAccessCodeLength
           && std::all_of(code.begin(), code.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

} // namespace

ReaderReportSetup readerErrorReportFor(const protocol::DeploymentConfig &deployment, std::string programFolder)
{
    ReaderReportSetup setup;
    setup.config = protocol::errorReportConfigFor(deployment, std::move(programFolder));
    setup.config.product = kProduct;
    // Without a [Reader] host, the deployment's service host is used.
    setup.config.serviceHost = deployment.file.value("Reader", "ErrorReportHost").value_or(deployment.serviceHost);
    setup.config.apiKey = deployment.file.value("Reader", "ErrorReportCode").value_or("");
    setup.config.enabled = isAccessCode(setup.config.apiKey);
    // A note is made only for a code that is present but wrong. No code at all turns reports off
    // quietly.
    if (!setup.config.apiKey.empty() && !setup.config.enabled)
        setup.note = QStringLiteral("[Reader] ErrorReportCode must be 15 letters; error reports are off");
    if (!setup.config.enabled)
        setup.config.apiKey.clear();
    return setup;
}

ReaderReportSetup loadReaderErrorReport(const terminal::ProgramFolder &folder)
{
    // The early returns hand back this config: reports off, only the program folder filled in.
    ReaderReportSetup off;
    off.config.programFolder = folder.root().toStdString();
    const std::string path = folder.deploymentFile().toStdString();
    if (!QFileInfo::exists(folder.deploymentFile()))
        return off;
    // File permissions are checked before the file is read at all.
    if (const auto open = protocol::secretFilePermissionError(path)) {
        off.note = QString::fromStdString(open->message) + QStringLiteral("; error reports are off");
        return off;
    }
    auto loaded = protocol::loadDeploymentConfig(path);
    if (const auto *error = std::get_if<protocol::DeploymentError>(&loaded)) {
        off.note = QString::fromStdString(error->message) + QStringLiteral("; error reports are off");
        return off;
    }
    return readerErrorReportFor(std::get<protocol::DeploymentConfig>(loaded), off.config.programFolder);
}

} // namespace reader
