/*
 * Renders a sine tone at half amplitude as 16-bit little-endian mono PCM, with linear fades at
 * both ends.
 */
#include "WaveTone.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace framework {

QByteArray sineTonePcm(int frequency, int milliseconds, int sampleRate)
{
    const qsizetype count = std::max<qsizetype>(0, qint64(sampleRate) * milliseconds / 1000);
    // The fade is the shorter of a quarter of the tone and sampleRate/500 samples, but at least 1
    // so the division holds. At 22050 Hz, 100 ms gives 2205 samples and a fade of 44.1.
    const double fade = std::max<double>(1.0, std::min<double>(count / 4.0, sampleRate / 500.0));
    QByteArray pcm(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double value = std::sin(2.0 * std::numbers::pi * frequency * double(i) / sampleRate);
        // Half of full scale, so peaks reach about ±16384.
        const auto sample = static_cast<qint16>(std::lround(value * envelope * 0.5 * 32767.0));
        qToLittleEndian(sample, pcm.data() + i * 2);
    }
    return pcm;
}

} // namespace framework
