// The about box on screen: its labels by name, the links and the ways it closes.
#include "ModalDriver.h"

#include <TfrmAbout.h>
#include <frame/ModalResult.h>

#include <QLabel>
#include <QtTest>

using namespace about;

// Qt Test driver; QTEST_MAIN creates the application and runs each private slot.
class AboutTest : public QObject {
    Q_OBJECT

private slots:
    // Checks texts by object name, and checks that clicks on the two link labels pass mailto: and
    // http: URLs to the opener in click order.
    void showsTheViewAndOpensItsLinks()
    {
        AboutView view;
        view.lblProgram = QStringLiteral("Stampwise");
        view.lblBuildinfo = QStringLiteral("1.0.0.1");
        view.lblFreeSpace = QStringLiteral("999,9 Mb");
        view.contact = {QStringLiteral("info@linden.example"), QStringLiteral("+31"), QStringLiteral("www.linden.example")};
        TfrmAbout about(view);
        QList<QUrl> opened;
        about.setLinkOpener([&opened](const QUrl &url) {
            opened.append(url);
            // The opener records each URL instead of launching a handler.
            return false; // a failing handler changes nothing
        });
        // View fields left unset stay empty; only the four filled ones are compared.
        for (const auto &[name, text] : {std::pair{"lblProgram", "Stampwise"}, std::pair{"lblBuildinfo", "1.0.0.1"},
                                         std::pair{"lblFreeSpace", "999,9 Mb"}, std::pair{"lblPhone", "+31"}})
            QCOMPARE(about.findChild<QLabel *>(QString::fromLatin1(name))->text(), QString::fromUtf8(text));
        QTest::mouseClick(about.findChild<QLabel *>(QStringLiteral("lblEmailAddress")), Qt::LeftButton);
        QTest::mouseClick(about.findChild<QLabel *>(QStringLiteral("lblUrl")), Qt::LeftButton);
        // The URL list proves the scheme prefixes that eventFilter adds.
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:info@linden.example")),
                                      QUrl(QStringLiteral("http://www.linden.example"))}));
    }

    // Runs once with Escape and once with Return, each on a fresh, empty view.
    void closesWithOkEnterOrEscapeButNotTheWindowManager()
    {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            TfrmAbout about(AboutView{});
            framework::testing::whenShown<TfrmAbout>([key](TfrmAbout *window) {
                window->close(); // the window manager's close (Alt+F4) is ignored
                QVERIFY(window->isVisible());
                QTest::keyPress(window, key);
                QTest::keyRelease(window, key);
            });
            // Both keys must end exec with mrOk, since escapePressed presses the Ok button rather
            // than cancelling.
            QCOMPARE(about.exec(), int(framework::mrOk));
        }
    }
};

QTEST_MAIN(AboutTest)
#include "tst_About.moc"
