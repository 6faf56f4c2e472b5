#include "models/AppError.h"
#include "models/UploadEncoding.h"
#include "services/GenerationAnswer.h"
#include "support/TaskRunner.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace
{

// The user-visible text of the body's failure, or "image WxH".
QString outcome(const QByteArray& body)
{
    try {
        const QImage image = runTask(answeredResultImage(body));
        return QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
    } catch (const std::exception& error) {
        return localizedDescription(error);
    }
}

// A picture of noise, so its PNG is as large as its pixels: 1200 × 1100 makes a 4 MB answer.
QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        random->fillRange(line, width);
    }
    return pngData(image);
}

QByteArray answerWithPicture(const QByteArray& picture)
{
    return QByteArray(R"({"base64":")") + picture.toBase64() + "\"}";
}

// The longest gap between the ticks of a 1 ms timer on the UI thread while `work` runs there.
template <class Work> qint64 longestGapDuring(Work work)
{
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QElapsedTimer clock;
    qint64 longest = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] { longest = std::max(longest, clock.restart()); });
    clock.start();
    ticks.start();
    work();
    return std::max(longest, clock.elapsed());
}

qint64 millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.elapsed();
}

const QString general = QStringLiteral("Something went wrong. Try again later.");

} // namespace

TEST(AnsweredResultImage, DecodesAsTheAnswerDoes)
{
    const QByteArray png = noisePng(7, 5);
    const struct {
        QByteArray body;
        QString expected;
    } cases[] = {
        { answerWithPicture(png), QStringLiteral("image 7x5") },
        { R"({"error":"No faces","base64":")" + png.toBase64() + "\"}", QStringLiteral("No faces") },
        { R"({"base64":"not*base64!"})", general },
        { R"({"base64":""})", general },
        { answerWithPicture("plain text"), general },
        { R"({"base64":12})", general },
        { R"({"base64":null,"url":"file:///etc/hostname"})", general },
        { "{}", general },
        { "null", general },
        { "[1,2]", general },
        { "<html>", general },
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(outcome(body), expected) << body.left(60).toStdString();
}

// A 4 MB answer is parsed and decoded off the UI thread: the UI thread's longest gap while it
// is decoded stays near its gap at rest, far below the time the JSON parse alone takes. Each
// figure is the least of a few tries, so that a busy machine does not decide.
TEST(AnsweredResultImage, FourMegabyteAnswerNeverStallsTheUiThread)
{
    const QByteArray body = answerWithPicture(noisePng(1200, 1100));
    ASSERT_GT(body.size(), 4'000'000);
    constexpr int tries = 3;
    qint64 parse = std::numeric_limits<qint64>::max();
    qint64 rest = parse;
    qint64 decoding = parse;
    for (int i = 0; i < tries; ++i) {
        parse = std::min(
            parse, millisecondsOf([&] { EXPECT_TRUE(nlohmann::json::parse(body.cbegin(), body.cend()).is_object()); }));
        rest = std::min(rest, longestGapDuring([] {
            QEventLoop loop;
            QTimer::singleShot(200ms, &loop, &QEventLoop::quit);
            loop.exec();
        }));
        decoding = std::min(
            decoding, longestGapDuring([&] { EXPECT_EQ(runTask(answeredResultImage(body)).width(), 1200); }));
    }
    EXPECT_LT(decoding, rest + parse / 2) << "parse alone " << parse << " ms, at rest " << rest << " ms";
}
