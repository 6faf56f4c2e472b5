#include "models/PixelReduction.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

QImage reducedWhole(const QImage& image, QSize size)
{
    PixelReduction reduction(image.size(), size);
    QImage reduced(size, image.format());
    for (int y = 0; y < size.height(); ++y)
        reduction.reduceRow(image, y, reinterpret_cast<quint32*>(reduced.scanLine(y)));
    return reduced;
}

// The exact mean of the area an output pixel covers, in doubles, for one byte of the pixels.
double exactMean(const QImage& image, QSize size, int x, int y, int byte)
{
    const double scaleX = double(image.width()) / size.width();
    const double scaleY = double(image.height()) / size.height();
    const double left = x * scaleX, right = (x + 1) * scaleX, top = y * scaleY, bottom = (y + 1) * scaleY;
    double sum = 0;
    for (int row = int(top); row < std::ceil(bottom); ++row) {
        const double height = std::min<double>(bottom, row + 1) - std::max<double>(top, row);
        const uchar* bytes = image.constScanLine(row);
        for (int column = int(left); column < std::ceil(right); ++column) {
            const double width = std::min<double>(right, column + 1) - std::max<double>(left, column);
            sum += width * height * bytes[column * 4 + byte];
        }
    }
    return sum / (scaleX * scaleY);
}

QImage noise(QSize size, QImage::Format format)
{
    QImage image(size, format);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* pixels = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            pixels[x]
                = format == QImage::Format_RGB32 ? random.generate() | 0xFF000000 : qPremultiply(random.generate());
    }
    return image;
}

struct Reduction {
    QSize from;
    QSize to;
    QImage::Format format;
};

class PixelReductionSizes : public testing::TestWithParam<Reduction>
{
};

// Each byte is the exact area mean rounded, give or take what the 14-bit weights round away;
// opaque pixels stay opaque.
TEST_P(PixelReductionSizes, IsTheRoundedAreaMeanOfEachOutputPixel)
{
    const auto [from, to, format] = GetParam();
    const QImage image = noise(from, format);
    const QImage reduced = reducedWhole(image, to);
    for (int y = 0; y < to.height(); ++y) {
        const uchar* bytes = reduced.constScanLine(y);
        for (int x = 0; x < to.width(); ++x) {
            for (int byte = 0; byte < 4; ++byte) {
                const double exact = exactMean(image, to, x, y, byte);
                ASSERT_LE(std::abs(bytes[x * 4 + byte] - exact), 0.55) << "pixel " << x << "," << y << " byte " << byte;
            }
            if (format == QImage::Format_RGB32) {
                ASSERT_EQ(qAlpha(reduced.pixel(x, y)), 255);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PixelReductionSizes,
    testing::Values(Reduction { { 96, 72 }, { 64, 48 }, QImage::Format_RGB32 },
        Reduction { { 101, 67 }, { 81, 54 }, QImage::Format_ARGB32_Premultiplied },
        Reduction { { 50, 40 }, { 50, 13 }, QImage::Format_RGB32 },
        Reduction { { 64, 30 }, { 48, 30 }, QImage::Format_ARGB32_Premultiplied },
        Reduction { { 37, 29 }, { 1, 1 }, QImage::Format_RGB32 }));

double byteDifference(const QImage& a, const QImage& b, int* largest)
{
    double sum = 0;
    *largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* left = a.constScanLine(y);
        const uchar* right = b.constScanLine(y);
        for (int at = 0; at < a.width() * 4; ++at) {
            const int difference = std::abs(left[at] - right[at]);
            *largest = std::max(*largest, difference);
            sum += difference;
        }
    }
    return sum / (double(a.width()) * a.height() * 4);
}

QImage photoLike(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 60, 200));
    gradient.setColorAt(1, QColor(240, 180, 40));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(Qt::white, 3));
    for (int x = 0; x < size.width(); x += 37)
        painter.drawLine(x, 0, size.width() - x, size.height());
    return image;
}

// Qt's smooth scaling is no exact area mean either: it derives its weights from fixed-point steps
// summed over the whole picture, in private code with SIMD variants, and offers no way to scale
// a band of rows with the whole picture's weights, so a reduction made strip by strip cannot
// repeat its bytes. The two differ by rounding: a few levels at most on noise, less on a photo.
TEST(PixelReduction, LooksLikeQtsSmoothScaling)
{
    for (const auto& [from, to] : { std::pair { QSize(2016, 1512), QSize(1344, 1008) },
             std::pair { QSize(1999, 1501), QSize(1599, 1201) }, std::pair { QSize(3001, 2001), QSize(1501, 1001) } }) {
        for (const QImage& image : { photoLike(from), noise(from, QImage::Format_RGB32) }) {
            SCOPED_TRACE(testing::Message()
                << from.width() << "x" << from.height() << " to " << to.width() << "x" << to.height());
            const QImage qts = image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            int largest = 0;
            EXPECT_LT(byteDifference(reducedWhole(image, to), qts, &largest), 0.5);
            EXPECT_LE(largest, 3);
        }
    }
}

} // namespace
