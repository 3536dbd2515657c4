/*
 * Tests that window placement is stored in and restored from QSettings under the group
 * FormStorage/<owner object name>_<class name>, using a window that is movable and sizable.
 * initTestCase points user-scope native settings at a temporary directory, and init clears the
 * store, so each test starts empty. A window writes its placement when closed with a result and
 * reads it back when shown. storePlacement and loadPlacement are also called directly.
 */
#include "frame/MainWindow.h"
#include "frame/ModalResult.h"
#include "frame/TPWindowBar.h"
#include "frame/TfrmBasic.h"
#include "placement/WidgetPlacement.h"
#include "placement/WindowPlacement.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace framework;

namespace {

// Sets both flags, since a window that is not sizable has no placement stored.
class TfrmPlaced : public TfrmBasic {
    Q_OBJECT
public:
    explicit TfrmPlaced(QWidget *owner = nullptr) : TfrmBasic(owner)
    {
        windowBar()->setMovable(true);
        windowBar()->setSizable(true);
        resize(300, 200);
    }
};

QSettings storedSettings()
{
    // Opens the settings that the placement keys are read back from, named by the program file
    // name.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Linden"), programFileName());
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    }

    void init() { storedSettings().clear(); }

    void movableSizableWindowsRoundTrip()
    {
        QWidget owner;
        owner.setObjectName(QStringLiteral("frmMain"));
        {
            // The inner scope destroys the window before the settings are read.
            TfrmPlaced window(&owner);
            window.show();
            window.setGeometry(70, 90, 420, 260);
            window.closeWithResult(mrOk);
        }
        QSettings settings = storedSettings();
        settings.beginGroup(QStringLiteral("FormStorage/frmMain_TfrmPlaced"));
        QCOMPARE(settings.value(QStringLiteral("Maximized")).toBool(), false);
        QCOMPARE(settings.value(QStringLiteral("Left")).toInt(), 70);
        QCOMPARE(settings.value(QStringLiteral("Width")).toInt(), 420);
        settings.endGroup();

        TfrmPlaced again(&owner);
        again.show();
        // A new window with the same owner gets the stored geometry when shown.
        QCOMPARE(again.geometry(), QRect(70, 90, 420, 260));
    }

    void maximizedIsStoredWithoutGeometry()
    {
        // With maximized set and no geometry, only the maximized flag is stored; an empty owner
        // name gives the group FormStorage/_TfrmPlaced.
        storePlacement(QString(), QStringLiteral("TfrmPlaced"), {true, std::nullopt});
        const auto placement = loadPlacement(QString(), QStringLiteral("TfrmPlaced"));
        QVERIFY(placement && placement->maximized && !placement->geometry);
        QCOMPARE(placementGroup(QString(), QStringLiteral("TfrmPlaced")), QStringLiteral("FormStorage/_TfrmPlaced"));

        TfrmPlaced window;
        window.show();
        QVERIFY(window.isMaximized());
    }

    void placementsOffEveryScreenOrUnreadableAreIgnored()
    {
        // A rectangle at 5000, 5000 lies off every screen, so it is ignored and the window keeps
        // the position it was moved to.
        storePlacement(QString(), QStringLiteral("TfrmPlaced"), {false, QRect(5000, 5000, 300, 200)});
        TfrmPlaced window;
        window.move(15, 25);
        window.show();
        QCOMPARE(window.pos(), QPoint(15, 25));
        window.hide();

        QSettings settings = storedSettings();
        // A non-numeric Width makes the whole stored placement unreadable, so loadPlacement
        // returns nothing; sync writes the value before the read.
        settings.setValue(QStringLiteral("FormStorage/_TfrmPlaced/Width"), QStringLiteral("wide"));
        settings.sync();
        QVERIFY(!loadPlacement(QString(), QStringLiteral("TfrmPlaced")));
    }

    void onlyMovableSizableWindowsOtherThanTheMainOneAreStored()
    {
        TfrmPlaced fixedSize;
        fixedSize.windowBar()->setSizable(false);
        fixedSize.show();
        fixedSize.closeWithResult(mrOk);

        TfrmPlaced main;
        setMainWindow(&main);
        main.show();
        main.closeWithResult(mrOk);
        setMainWindow(nullptr);

        // Neither the window that is not sizable nor the registered main window wrote any key.
        QVERIFY(storedSettings().allKeys().isEmpty());
    }

private:
    // Temporary directory that holds the settings for this run and is removed with the test
    // object.
    QTemporaryDir m_home;
};

QTEST_MAIN(PlacementTest)
#include "tst_Placement.moc"
