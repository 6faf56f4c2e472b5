#include "support/StandinBackend.h"
#include "models/UploadEncoding.h"

#include "models/AppConfig.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>

namespace
{

class StandinEnvironment : public testing::Environment
{
public:
    void SetUp() override { StandinBackend::shared().start(); }
    void TearDown() override { StandinBackend::shared().stop(); }
};

// Registration at static initialisation makes gtest call start before the first test and stop
// after the last.
[[maybe_unused]] const auto* environment = testing::AddGlobalTestEnvironment(new StandinEnvironment);

} // namespace

StandinBackend::StandinBackend() = default;
StandinBackend::~StandinBackend() = default;

StandinBackend& StandinBackend::shared()
{
    static StandinBackend instance;
    return instance;
}

void StandinBackend::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(QStringLiteral(QUENDRA_STANDIN_BACKEND));
    // Port 0 lets the process pick a free port, which it then reports.
    m_process->setArguments({ QStringLiteral("--port"), QStringLiteral("0") });
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Ends with the test even when the test crashes.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start();
    // Waits in 10-second steps until a whole line has arrived; 10 seconds of silence throws.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(10000))
            throw std::runtime_error("the stand-in backend did not start");
    }
    const QByteArray line = m_process->readLine().trimmed(); // "Listening on http://127.0.0.1:<port>"
    m_port = line.mid(line.lastIndexOf(':') + 1).toInt();
    qputenv("QUENDRA_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1").arg(m_port).toUtf8());
    // Must follow qputenv, because the configuration is read from the environment.
    AppConfig::setShared(AppConfig::fromEnvironment());
}

void StandinBackend::stop()
{
    // Does nothing when start never ran or when stop already ran.
    if (!m_process)
        return;
    m_process->terminate();
    m_process->waitForFinished(5000);
    m_process.reset();
}

qint64 StandinBackend::pid() const
{
    return m_process ? m_process->processId() : 0;
}

QString StandinBackend::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void StandinBackend::control(const nlohmann::json& command) const
{
    httplib::Client client("127.0.0.1", m_port);
    const auto result = client.Post("/control", command.dump(), "application/json");
    // No answer, or any status other than 200, throws, so a test stops at the first command the
    // backend did not take.
    if (!result || result->status != 200)
        throw std::runtime_error("the stand-in backend refused a control command");
}

void StandinBackend::answerNextWith(const char* mode)
{
    control({ { "mode", mode }, { "once", true } });
}

void StandinBackend::answerAllWith(const char* mode)
{
    control({ { "mode", mode } });
}

void StandinBackend::delayAnswers(int milliseconds)
{
    control({ { "delay_ms", milliseconds } });
}

void StandinBackend::reset()
{
    control({ { "reset", true } });
}

nlohmann::json StandinBackend::requests() const
{
    httplib::Client client("127.0.0.1", m_port);
    const auto result = client.Get("/requests");
    if (!result)
        throw std::runtime_error("the stand-in backend did not list its requests");
    // A body that is not JSON makes parse throw.
    return nlohmann::json::parse(result->body);
}

nlohmann::json StandinBackend::lastRequest() const
{
    const auto all = requests();
    // An empty list gives a null JSON value instead of throwing.
    return all.empty() ? nlohmann::json() : all.back();
}

QByteArray bodyOf(const nlohmann::json& request)
{
    return QByteArray::fromStdString(request.at("body").get<std::string>());
}

QImage filledImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray pngBase64(int width, int height, QColor color)
{
    return pngData(filledImage(width, height, color)).toBase64();
}
