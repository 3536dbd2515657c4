#pragma once

#include <cstdio>

namespace customers {

// `stampwise --hash-secret`: reads one secret (the trace password or the technician PIN) from
// `in` - without echo when it is a terminal - and writes the line to put into
// Settings/Deployment.ini ("pbkdf2-sha256$..."). The secret never appears on a command line.
// Returns the program's exit code.
int hashSecretCommand(std::FILE *in, std::FILE *out, std::FILE *err);

} // namespace customers
