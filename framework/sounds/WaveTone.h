#pragma once

#include <QByteArray>

namespace framework {

// 16-bit signed little-endian mono samples of a sine tone, faded in and out over a few
// milliseconds so that short beeps do not click.
QByteArray sineTonePcm(int frequency, int milliseconds, int sampleRate);

} // namespace framework
