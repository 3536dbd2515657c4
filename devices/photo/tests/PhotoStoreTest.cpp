// Photo files and the square photo without a screen.
#include "PhotoTestSupport.h"

#include <PhotoStore.h>
#include <PhotoTexts.h>
#include <SettingsTestSupport.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace devices;
using terminal::testing::ProgramFolderFixture;

namespace {

using devices::photo_testing::filled;

// Each case checks two things: the longer side times the scale stays within 200, with 1e-9 of
// slack for floating point, and the rounded scaled sides match. For example, 400 x 300 scales by
// 0.5 to 200 x 150, and 201 x 50 scales by about 0.995 to 200 x 50. A picture of 120 x 80 keeps
// its size, so smaller pictures are not enlarged.
TEST(PhotoScale, LongerSideAtMost200InSteps)
{
    const struct {
        QSize picture;
        QSize scaled;
    } cases[] = {
        {{400, 300}, {200, 150}}, {{300, 400}, {150, 200}}, {{200, 100}, {200, 100}},
        {{120, 80}, {120, 80}},   {{201, 50}, {200, 50}},   {{4000, 4000}, {200, 200}},
    };
    for (const auto &c : cases) {
        const double scale = photoScale(c.picture);
        EXPECT_LE(std::max(c.picture.width(), c.picture.height()) * scale, 200.0 + 1e-9) << c.picture.width();
        EXPECT_EQ(QSize(qRound(c.picture.width() * scale), qRound(c.picture.height() * scale)), c.scaled)
            << c.picture.width() << "x" << c.picture.height();
    }
}

// A 400 x 300 picture scales to 200 x 150 and sits centred, leaving (200 - 150) / 2 = 25 white
// rows above and below. Rows 10 and 190 are therefore white. The picture fills the full width,
// which the red pixel at column 0 of row 30 confirms.
TEST(ComposePhoto, PictureCentredOnWhite)
{
    const QImage photo = composePhoto(filled({400, 300}, Qt::red));
    ASSERT_EQ(photo.size(), QSize(200, 200));
    // 200 x 150 from row 25 to row 174.
    EXPECT_EQ(photo.pixelColor(100, 10), QColor(Qt::white));
    EXPECT_EQ(photo.pixelColor(100, 190), QColor(Qt::white));
    EXPECT_EQ(photo.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_EQ(photo.pixelColor(0, 30), QColor(Qt::red));
}

// The photo of project 123456, card 42 is images/img123456__42.jpg under the program folder, and a
// taken picture waits in Temp/temp.jpg. Keeping a picture creates the images folder, and the kept
// file gives no read permission to group or others.
TEST(PhotoStore, FilesPerProjectAndCardOwnerOnly)
{
    ProgramFolderFixture folder;
    const PhotoStore store{terminal::ProgramFolder(folder.root())};
    const QString photo = store.photoFile("123456", 42);
    EXPECT_EQ(photo, folder.root() + QStringLiteral("/images/img123456__42.jpg"));
    EXPECT_EQ(store.captureFile(), folder.root() + QStringLiteral("/Temp/temp.jpg"));

    ASSERT_TRUE(store.keep(filled({200, 200}, Qt::blue), photo)) << "the images folder is made";
    EXPECT_EQ(QFileInfo(photo).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // A taken picture replaces the photo; the capture file goes.
    ASSERT_TRUE(store.saveCapture(filled({200, 200}, Qt::green)));
    // Keeping the capture replaces the photo and removes the capture file, so a second keepCapture
    // has nothing to keep and fails. JPEG changes colours slightly, so the checks use thresholds
    // instead of exact values.
    ASSERT_TRUE(store.keepCapture(photo));
    EXPECT_FALSE(QFileInfo::exists(store.captureFile()));
    const QColor kept = QImage(photo).pixelColor(100, 100);
    EXPECT_GT(kept.green(), 200);
    EXPECT_LT(kept.blue(), 60);
    EXPECT_FALSE(store.keepCapture(photo)) << "nothing taken";

    // A capture that cannot be read leaves the photo as it was.
    ASSERT_TRUE(QDir().mkpath(store.captureFile()));
    // A directory at the capture path cannot be read as a picture, so keepCapture fails and the
    // earlier green photo survives. The directory is removed afterwards so that it cannot affect
    // the removal check below.
    EXPECT_FALSE(store.keepCapture(photo));
    EXPECT_GT(QImage(photo).pixelColor(100, 100).green(), 200) << "the earlier photo is kept";
    ASSERT_TRUE(QDir().rmdir(store.captureFile()));

    EXPECT_TRUE(store.remove(photo));
    EXPECT_FALSE(QFileInfo::exists(photo));
}

// The error names only the file name, in Dutch for language 0 and English for 1. A missing file
// gets the same message as a file that is no picture, and a real PNG loads with no error at its
// own size.
TEST(LoadPicture, AFileThatIsNoPictureSaysSo)
{
    ProgramFolderFixture folder;
    const QString text = folder.root() + QStringLiteral("/notes.jpg");
    ProgramFolderFixture::writeFile(text, "not a picture");
    EXPECT_EQ(loadPicture(text, 0).error, QStringLiteral("Dit bestand is geen afbeelding: notes.jpg"));
    EXPECT_EQ(loadPicture(folder.root() + QStringLiteral("/missing.png"), 1).error,
              QStringLiteral("This file is no picture: missing.png"));
    const QString png = folder.root() + QStringLiteral("/p.png");
    ASSERT_TRUE(filled({30, 20}, Qt::red).save(png));
    const LoadedPicture loaded = loadPicture(png, 1);
    EXPECT_TRUE(loaded.error.isEmpty());
    EXPECT_EQ(loaded.picture.size(), QSize(30, 20));
}

// Languages 0, 2 and 3 have their own hints. Language 6 has no row and falls back to the panel's
// own Dutch text.
TEST(PhotoTexts, HintsPerLanguage)
{
    EXPECT_EQ(photoHints(0).capture, QStringLiteral("Afbeelding maken..."));
    EXPECT_EQ(photoHints(0).remove, QStringLiteral("Afbeelding verwijderen...")) << "Dutch keeps the panel's own";
    EXPECT_EQ(photoHints(3).save, QStringLiteral("Save image..."));
    EXPECT_EQ(photoHints(2).remove, QStringLiteral("Obrisati sliku..."));
    EXPECT_EQ(photoHints(6).browse, QStringLiteral("Bladeren naar afbeelding...")) << "no row: the panel's own";
    EXPECT_EQ(deletePhotoQuestion(0), QStringLiteral("Afbeelding verwijderen?"));
    EXPECT_EQ(deletePhotoQuestion(4), QStringLiteral("Delete picture?"));
}

} // namespace
