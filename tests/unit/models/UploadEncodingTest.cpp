#include "models/UploadEncoding.h"
#include "models/ImageHelpers.h"
#include "models/JpegWriter.h"
#include "models/PixelReduction.h"
#include "support/Noise.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

QByteArray qtJpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Gradients with fine texture and, where the format has it, varying alpha.
QImage picture(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x * 7 + y * 13) & 255, (x + y) & 255));
    }
    return image.convertToFormat(format);
}

struct JpegCase {
    const char* name;
    std::function<QImage()> image;
};

class JpegMatchesQtWriter : public testing::TestWithParam<JpegCase>
{
};

TEST_P(JpegMatchesQtWriter, ByteForByteAtEveryQuality)
{
    const QImage image = GetParam().image();
    ASSERT_TRUE(jpegFromRgb32(image, 80)) << "the direct path must take this image";
    for (int quality : { -1, 0, 1, 50, 80, 100, 150 }) {
        const QByteArray expected = qtJpeg(image, quality);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(jpegFromRgb32(image, quality), expected) << "quality " << quality;
    }
}

QImage withResolution(QImage image, int dotsPerMeterX, int dotsPerMeterY)
{
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    return image;
}

QImage withColorSpace(QImage image, QColorSpace::NamedColorSpace space)
{
    image.setColorSpace(QColorSpace(space));
    return image;
}

INSTANTIATE_TEST_SUITE_P(Images, JpegMatchesQtWriter,
    testing::Values(JpegCase { "rgb32", [] { return picture(301, 203, QImage::Format_RGB32); } },
        JpegCase { "argb32", [] { return picture(64, 48, QImage::Format_ARGB32); } },
        JpegCase { "premultiplied", [] { return picture(33, 17, QImage::Format_ARGB32_Premultiplied); } },
        JpegCase { "onePixel", [] { return picture(1, 1, QImage::Format_RGB32); } },
        // Just too few pixels for strips; at high quality the output outgrows the first buffer.
        JpegCase { "belowStrips", [] { return picture(1000, 999, QImage::Format_RGB32); } },
        // Plenty of pixels but a single MCU row, which cannot be split.
        JpegCase { "oneMcuRow", [] { return picture(65000, 16, QImage::Format_RGB32); } },
        JpegCase {
            "dotsPerCentimetre", [] { return withResolution(picture(40, 30, QImage::Format_RGB32), 2000, 4000); } },
        JpegCase { "dotsPerInch", [] { return withResolution(picture(40, 30, QImage::Format_RGB32), 11811, 3937); } },
        JpegCase { "colourProfile",
            [] { return withColorSpace(picture(40, 30, QImage::Format_RGB32), QColorSpace::DisplayP3); } }),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

// Where the decoded images first differ, in words; empty when they are the same.
std::string differenceBetween(const QByteArray& actual, const QByteArray& expected)
{
    const QImage actualImage = QImage::fromData(actual);
    const QImage expectedImage = QImage::fromData(expected);
    if (actualImage.isNull() || actualImage.size() != expectedImage.size()
        || actualImage.format() != expectedImage.format())
        return "not decodable to an image of the same size and format";
    for (int y = 0; y < actualImage.height(); ++y) {
        for (int x = 0; x < actualImage.width(); ++x) {
            if (actualImage.pixel(x, y) != expectedImage.pixel(x, y))
                return "first different pixel at " + std::to_string(x) + ", " + std::to_string(y);
        }
    }
    return {};
}

// What the strip encoder shapes in a JPEG file.
struct JpegLayout {
    // SOI up to and including SOS, less any DRI segment.
    QByteArray headers;
    QSize frame;
    int mcusAcross = 0;
    int mcusDown = 0;
    int restartInterval = 0;
    // The n of each RSTn marker in the entropy-coded data, in order.
    std::vector<int> restarts;
};

std::optional<JpegLayout> layoutOf(const QByteArray& jpeg)
{
    const auto byte = [&jpeg](qsizetype at) { return static_cast<uchar>(jpeg[at]); };
    const auto word = [&byte](qsizetype at) { return byte(at) << 8 | byte(at + 1); };
    JpegLayout layout;
    layout.headers = jpeg.left(2);
    qsizetype at = 2;
    for (int marker = 0; marker != 0xDA; at += 2 + word(at + 2)) {
        if (at + 4 > jpeg.size() || byte(at) != 0xFF)
            return std::nullopt;
        marker = byte(at + 1);
        if (marker == 0xDD) {
            layout.restartInterval = word(at + 4);
            continue;
        }
        layout.headers += jpeg.mid(at, 2 + word(at + 2));
        if (marker == 0xC0) {
            layout.frame = QSize(word(at + 7), word(at + 5));
            int across = 1;
            int down = 1;
            for (int component = 0; component < byte(at + 9); ++component) {
                across = std::max(across, byte(at + 11 + 3 * component) >> 4);
                down = std::max(down, byte(at + 11 + 3 * component) & 15);
            }
            layout.mcusAcross = (layout.frame.width() + 8 * across - 1) / (8 * across);
            layout.mcusDown = (layout.frame.height() + 8 * down - 1) / (8 * down);
        }
    }
    // Entropy-coded data stuffs a zero after each 0xFF byte, so these can only be markers.
    for (; at + 1 < jpeg.size(); ++at) {
        if (byte(at) == 0xFF && byte(at + 1) >= 0xD0 && byte(at + 1) <= 0xD7)
            layout.restarts.push_back(byte(at + 1) - 0xD0);
    }
    return layout;
}

// Large images are encoded in strips: the same pixels and headers as Qt's output, joined by
// restart markers.
class JpegStripsMatchQtWriter : public testing::TestWithParam<JpegCase>
{
};

TEST_P(JpegStripsMatchQtWriter, DecodeToTheSamePixels)
{
    const QImage image = GetParam().image();
    for (int quality : { -1, 1, 80, 100 }) {
        SCOPED_TRACE(testing::Message() << "quality " << quality);
        const QByteArray expected = qtJpeg(image, quality);
        const auto encoded = jpegFromRgb32(image, quality);
        ASSERT_TRUE(encoded);
        const auto layout = layoutOf(*encoded);
        const auto qtLayout = layoutOf(expected);
        ASSERT_TRUE(layout && qtLayout);
        EXPECT_EQ(layout->headers, qtLayout->headers) << "density, profile, tables and frame as Qt writes them";
        EXPECT_EQ(std::pair(layout->frame.width(), layout->frame.height()), std::pair(image.width(), image.height()));
        EXPECT_TRUE(encoded->endsWith("\xFF\xD9"));
        EXPECT_EQ(differenceBetween(*encoded, expected), "");

        if (QThread::idealThreadCount() < 2)
            continue;
        ASSERT_GT(layout->restartInterval, 0);
        EXPECT_EQ(layout->restartInterval % layout->mcusAcross, 0) << "strips of whole MCU rows";
        const int mcus = layout->mcusAcross * layout->mcusDown;
        const int strips = (mcus + layout->restartInterval - 1) / layout->restartInterval;
        EXPECT_GE(strips, 2);
        EXPECT_LE(strips, 8);
        std::vector<int> inTurn;
        for (int restart = 0; restart < strips - 1; ++restart)
            inTurn.push_back(restart % 8);
        EXPECT_EQ(layout->restarts, inTurn);
    }
}

INSTANTIATE_TEST_SUITE_P(Images, JpegStripsMatchQtWriter,
    testing::Values(JpegCase { "upload", [] { return picture(2016, 1512, QImage::Format_RGB32); } },
        // Enough detail that at high quality the output outgrows each strip's first buffer.
        JpegCase { "large", [] { return picture(1500, 1100, QImage::Format_RGB32); } },
        // Partial MCUs along the right edge and in the last strip.
        JpegCase { "ragged", [] { return picture(1999, 1001, QImage::Format_ARGB32_Premultiplied); } },
        JpegCase { "tallNarrow", [] { return picture(45, 24007, QImage::Format_ARGB32); } },
        JpegCase {
            "dotsPerCentimetre", [] { return withResolution(picture(1100, 1000, QImage::Format_RGB32), 2000, 4000); } },
        JpegCase { "colourProfile",
            [] { return withColorSpace(picture(1200, 900, QImage::Format_RGB32), QColorSpace::DisplayP3); } }),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

TEST(JpegStrips, FinishWhenEveryPoolThreadIsBusy)
{
    const QImage image = picture(1500, 1100, QImage::Format_RGB32);
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore release;
    for (int thread = 0; thread < pool.maxThreadCount(); ++thread)
        pool.start([&release] { release.acquire(); });
    auto encoded = std::async(std::launch::async, [&image] { return jpegFromRgb32(image, 80); });
    const bool finished = encoded.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    release.release(pool.maxThreadCount());
    pool.waitForDone();
    ASSERT_TRUE(finished);
    const auto bytes = encoded.get();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(differenceBetween(*bytes, qtJpeg(image, 80)), "");
}

TEST(UploadEncoding, OtherImagesGoThroughQtsWriterUnchanged)
{
    QImage described = picture(20, 10, QImage::Format_RGB32);
    described.setText(QStringLiteral("Description"), QStringLiteral("a note"));
    for (const QImage& image :
        { picture(20, 10, QImage::Format_RGB888), picture(20, 10, QImage::Format_Grayscale8), described }) {
        EXPECT_FALSE(jpegFromRgb32(image, 80));
        EXPECT_EQ(jpegData(image, 0.8), qtJpeg(image, 80));
    }
    EXPECT_TRUE(jpegData(QImage(), 0.8).isEmpty());
    EXPECT_EQ(jpegData(picture(20, 10, QImage::Format_RGB32), 0.8), qtJpeg(picture(20, 10, QImage::Format_RGB32), 80));
}

// How the encoder gets the reduced photo's rows.
enum class Rows { qtScaled, halved, reduced };

struct UploadCase {
    const char* name;
    std::function<QImage()> image;
    Rows rows;
};

class UploadJpeg : public testing::TestWithParam<UploadCase>
{
};

// The whole picture PixelReduction makes, row by row, with the image's metadata.
QImage reducedWhole(const QImage& image, QSize size)
{
    PixelReduction reduction(image.size(), size);
    QImage reduced(size, image.format());
    for (int y = 0; y < size.height(); ++y)
        reduction.reduceRow(image, y, reinterpret_cast<quint32*>(reduced.scanLine(y)));
    reduced.setColorSpace(image.colorSpace());
    reduced.setDotsPerMeterX(image.dotsPerMeterX());
    reduced.setDotsPerMeterY(image.dotsPerMeterY());
    return reduced;
}

// The upload's JPEG is the reduced photo's JPEG, byte for byte, whichever way it is made: the
// strips reduced as the encoder takes them join into the picture reduced whole.
TEST_P(UploadJpeg, IsTheJpegOfTheReducedPhoto)
{
    const QImage image = GetParam().image();
    const QImage qtReduced = downscaledForUpload(image);
    const QImage reduced = GetParam().rows == Rows::reduced ? reducedWhole(image, qtReduced.size()) : qtReduced;
    for (const double quality : { 0.8, 1.0 }) {
        SCOPED_TRACE(testing::Message() << "quality " << quality);
        const QByteArray expected = jpegData(reduced, quality);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(uploadJpegData(image, quality), expected);
        if (GetParam().rows == Rows::halved) {
            EXPECT_EQ(halvedJpegFromRgb32(image, int(quality * 100)), expected);
        }
    }
}

QImage atScale(QImage image, qreal devicePixelRatio)
{
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

INSTANTIATE_TEST_SUITE_P(Images, UploadJpeg,
    testing::Values(
        UploadCase { "stripsOfHalvedRows", [] { return picture(3008, 2016, QImage::Format_RGB32); }, Rows::halved },
        // Partial MCUs along the right edge and in the last strip of the halved picture.
        UploadCase { "ragged", [] { return picture(3010, 2006, QImage::Format_RGB32); }, Rows::halved },
        // Too few halved pixels for strips; alpha averaged as stored.
        UploadCase { "onePassPremultiplied", [] { return picture(3000, 1000, QImage::Format_ARGB32_Premultiplied); },
            Rows::halved },
        UploadCase { "profileAndDensity",
            [] {
                return withResolution(
                    withColorSpace(picture(3200, 2400, QImage::Format_RGB32), QColorSpace::DisplayP3), 2000, 4000);
            },
            Rows::halved },
        // Reduced as the strips take their rows: an odd size, a divisor other than 2, a profile.
        UploadCase { "oddSize", [] { return picture(3001, 2001, QImage::Format_RGB32); }, Rows::reduced },
        UploadCase { "byOneAndAHalf", [] { return picture(2400, 1800, QImage::Format_RGB32); }, Rows::reduced },
        UploadCase { "byOneAndAQuarterWithProfile",
            [] {
                return withResolution(
                    withColorSpace(picture(1999, 1501, QImage::Format_ARGB32_Premultiplied), QColorSpace::DisplayP3),
                    2000, 4000);
            },
            Rows::reduced },
        // Fewer points than pixels: reduced from all the pixels to the points' upload size.
        UploadCase {
            "pickedForUpload", [] { return atScale(picture(2016, 1512, QImage::Format_RGB32), 2.0); }, Rows::reduced },
        // Reduced by Qt's scaling: alpha to weigh.
        UploadCase { "unpremultiplied", [] { return picture(3000, 2000, QImage::Format_ARGB32); }, Rows::qtScaled }),
    [](const testing::TestParamInfo<UploadCase>& info) { return std::string(info.param.name); });

} // namespace

// Every tail length (no padding, "==", "="), every byte value, and a JPEG-sized run.
TEST(Base64Text, MatchesStandardBase64WithPadding)
{
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value)
        everyByte.append(char(value));
    for (const qsizetype size : { 0, 1, 2, 3, 4, 5, 6, 255, 256, 257 })
        EXPECT_EQ(base64Text(everyByte.left(size)), everyByte.left(size).toBase64()) << size;
    const QByteArray large = Noise().bytes(1'000'001);
    EXPECT_EQ(base64Text(large), large.toBase64());
}
