#include "models/UploadEncoding.h"
#include "models/JpegWriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <functional>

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
        // Enough detail that the output outgrows the first buffer several times.
        JpegCase { "large", [] { return picture(1500, 1100, QImage::Format_RGB32); } },
        JpegCase {
            "dotsPerCentimetre", [] { return withResolution(picture(40, 30, QImage::Format_RGB32), 2000, 4000); } },
        JpegCase { "dotsPerInch", [] { return withResolution(picture(40, 30, QImage::Format_RGB32), 11811, 3937); } },
        JpegCase { "colourProfile",
            [] { return withColorSpace(picture(40, 30, QImage::Format_RGB32), QColorSpace::DisplayP3); } }),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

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

} // namespace
