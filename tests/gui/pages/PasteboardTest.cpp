/*
 * Checks that pasteboardImage finds a picture on the clipboard in each supported form and returns
 * nothing for anything else. Each case builds fresh QMimeData, puts it on the system clipboard,
 * runs the task to completion and compares presence, size and one pixel's colour with the expected
 * result. A temporary folder holds a text file named like a PNG, two real PNGs and a path that
 * does not exist.
 */
#include "PagesFixture.h"

#include "platform/Pasteboard.h"
#include "support/TaskRunner.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Gives the raw encoded bytes another program would place on the clipboard under an image MIME
// type.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(Pasteboard, ReadsAPictureEncodedDataOrTheFirstImageFileAndNothingElse)
{
    QTemporaryDir folder;
    // The .png name on a text file checks that an extension alone does not make a file count as a
    // picture.
    const QString text = QDir(folder.path()).filePath("notes.png");
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    const QString picture = writePng(folder.path(), "photo.png", filledImage(30, 20, Qt::green));
    // A second picture after the first one checks that only the first image file is read: green is
    // expected, not blue.
    const QString secondPicture = writePng(folder.path(), "second.png", filledImage(30, 20, Qt::blue));

    struct Case {
        const char* what;
        std::function<QMimeData*()> content;
        std::optional<QColor> expected;
    };
    const QList<Case> cases {
        { "picture copied in this program",
            [] {
                auto* data = new QMimeData;
                data->setImageData(filledImage(30, 20, Qt::red));
                return data;
            },
            QColor(Qt::red) },
        { "another program's PNG bytes",
            [] {
                auto* data = new QMimeData;
                data->setData("image/png", encoded(filledImage(30, 20, Qt::yellow), "PNG"));
                return data;
            },
            QColor(Qt::yellow) },
        { "copied files: the first that is a picture",
            [&] {
                auto* data = new QMimeData;
                // The text file and the non-local URL come first, so the expected green shows both
                // are passed over and the search stops at the first real picture.
                data->setUrls({ QUrl::fromLocalFile(text), QUrl("https://example.com/a.png"),
                    QUrl::fromLocalFile(picture), QUrl::fromLocalFile(secondPicture) });
                return data;
            },
            QColor(Qt::green) },
        { "copied files without a picture",
            [&] {
                auto* data = new QMimeData;
                data->setUrls({ QUrl::fromLocalFile(text), QUrl::fromLocalFile(folder.path() + "/missing.png") });
                return data;
            },
            std::nullopt },
        { "text only",
            [] {
                auto* data = new QMimeData;
                data->setText("hello");
                return data;
            },
            std::nullopt },
        { "empty", [] { return new QMimeData; }, std::nullopt },
    };
    for (const Case& entry : cases) {
        // The clipboard takes ownership of the mime data, so content() makes a new object for each
        // case and nothing is deleted here.
        QGuiApplication::clipboard()->setMimeData(entry.content());
        const std::optional<QImage> image = runTask(pasteboardImage());
        ASSERT_EQ(image.has_value(), entry.expected.has_value()) << entry.what;
        if (image) {
            EXPECT_EQ(image->size(), QSize(30, 20)) << entry.what;
            // Pixel (1, 1) lies inside the uniform fill, so its colour tells which source was
            // read.
            EXPECT_EQ(image->pixelColor(1, 1), *entry.expected) << entry.what;
        }
    }
    // An empty clipboard also yields nothing, and no data is left behind for later tests.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(runTask(pasteboardImage()).has_value());
}
