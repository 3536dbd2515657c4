#pragma once

namespace central {

// The whole program: options, configuration, database, demo data, serving until SIGINT or
// SIGTERM. Returns the exit code (0 after a clean stop, 1 on a failure, 2 on bad usage).
int runStampcentral(int argc, char **argv);

} // namespace central
