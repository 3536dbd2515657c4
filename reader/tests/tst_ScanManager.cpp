// What the reader reads from camera frames drawn by the decoder's own encoder: the four
// symbologies it is meant for, one it must not read, and frames a hand-held camera spoils.
#include <CodeFrames.h>
#include <TScanManager.h>

#include <QTest>

using reader::ScanResult;
using reader::TScanManager;
using reader::frames::CodeFrame;

class tst_ScanManager : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatACameraShows_data();
    void readsWhatACameraShows();
    void luminanceWeighsTheChannels();
};

// Each row gives the text, the symbology, the module size in pixels, the tilt in degrees, the blur
// and whether the code must be read.
void tst_ScanManager::readsWhatACameraShows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("module");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<int>("blur");
    QTest::addColumn<bool>("read");

    const QString card = QStringLiteral("6001234567890");
    QTest::newRow("QR card") << card << "QRCode" << 3 << 0.0 << 0 << true;
    QTest::newRow("QR text") << QStringLiteral("https://example.org/c?id=42&v=1") << "QRCode" << 3 << 0.0 << 0 << true;
    QTest::newRow("Code 128") << QStringLiteral("CARD-00042") << "Code128" << 2 << 0.0 << 0 << true;
    QTest::newRow("Code 93") << QStringLiteral("VOUCHER93") << "Code93" << 2 << 0.0 << 0 << true;
    QTest::newRow("ITF") << QStringLiteral("12345678901231") << "ITF" << 3 << 0.0 << 0 << true;
    // An EAN-13 frame is drawn correctly but gives no result, since that symbology is not among
    // those read.
    QTest::newRow("EAN-13 is not read") << QStringLiteral("5901234123457") << "EAN13" << 3 << 0.0 << 0 << false;
    QTest::newRow("QR blurred") << card << "QRCode" << 4 << 0.0 << 1 << true;
    // Blur 3 at module 3 is too much, while blur 1 at module 4 still reads; module 2 with blur 1
    // fails as well.
    QTest::newRow("QR badly blurred") << card << "QRCode" << 3 << 0.0 << 3 << false;
    QTest::newRow("QR one pixel a module") << card << "QRCode" << 1 << 0.0 << 0 << true;
    QTest::newRow("QR small and soft") << card << "QRCode" << 2 << 0.0 << 1 << false;
    QTest::newRow("QR tilted") << card << "QRCode" << 4 << 25.0 << 0 << true;
    QTest::newRow("Code 128 slightly tilted") << QStringLiteral("CARD-00042") << "Code128" << 3 << 10.0 << 0 << true;
    // Without the harder look only rows across the middle are scanned: a steep code is missed,
    // and nothing is turned to read a code standing upright.
    QTest::newRow("Code 128 steeply tilted") << QStringLiteral("CARD-00042") << "Code128" << 3 << 25.0 << 0 << false;
    QTest::newRow("Code 128 upright") << QStringLiteral("CARD-00042") << "Code128" << 2 << 90.0 << 0 << false;
}

void tst_ScanManager::readsWhatACameraShows()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(int, module);
    QFETCH(double, tilt);
    QFETCH(int, blur);
    QFETCH(bool, read);

    // codeFrame draws the frame; on failure it gives a null image and fills in the error.
    CodeFrame recipe{text, format, module, tilt, blur};
    QString error;
    const QImage frame = reader::frames::codeFrame(recipe, &error);
    QVERIFY2(!frame.isNull(), qPrintable(error));

    // Scan gives nullopt when nothing is read, and otherwise the text with the name of its
    // symbology.
    const std::optional<ScanResult> result = TScanManager().Scan(frame);
    if (read) {
        QVERIFY(result.has_value());
        QCOMPARE(result->text, text);
        QCOMPARE(result->format, format);
    } else {
        // On an unexpected read, the text that was read is shown.
        QVERIFY2(!result.has_value(), result ? qPrintable(result->text) : "");
    }
}

void tst_ScanManager::luminanceWeighsTheChannels()
{
    QImage rgb(4, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(255, 0, 0));
    rgb.setPixel(1, 0, qRgb(0, 255, 0));
    rgb.setPixel(2, 0, qRgb(0, 0, 255));
    rgb.setPixel(3, 0, qRgb(255, 255, 255));
    // These match the common 0.299, 0.587 and 0.114 weights: 255 × 0.299 ≈ 76, 255 × 0.587 ≈ 150,
    // 255 × 0.114 ≈ 29, and white stays 255.
    const std::vector<std::uint8_t> expected{76, 150, 29, 255};
    QCOMPARE(reader::luminanceOf(rgb), expected);
    // Other layouts (a camera's 24-bit frames) give the same.
    QCOMPARE(reader::luminanceOf(rgb.convertToFormat(QImage::Format_RGB888)), expected);
    QCOMPARE(reader::luminanceOf(rgb.convertToFormat(QImage::Format_ARGB32_Premultiplied)), expected);

    // A null image and the empty frame both give no result.
    QVERIFY(!TScanManager().Scan(QImage()).has_value());
    QVERIFY(!TScanManager().Scan(reader::frames::emptyFrame()).has_value());
}

QTEST_MAIN(tst_ScanManager)
#include "tst_ScanManager.moc"
