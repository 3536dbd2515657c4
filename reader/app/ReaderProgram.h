#pragma once

namespace reader {

class ReaderApplication;
struct ReaderOptions;

// The whole camera reader after its options: error report, frame source, messenger, settings,
// window; returns the program's exit code.
int runReader(ReaderApplication &app, const ReaderOptions &options);

} // namespace reader
