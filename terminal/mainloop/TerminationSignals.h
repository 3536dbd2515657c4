#pragma once

namespace terminal::mainloop {

// SIGTERM, SIGINT and SIGHUP (a session that logs out, a service manager, Ctrl+C) end the
// event loop normally instead of killing the process, so that the program end still writes the
// station's settings. Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace terminal::mainloop
