#include "services/KeychainStorage.h"

#include "models/AppConfig.h"
#include "models/SharedSlot.h"

#include <QFutureWatcher>
#include <QPromise>

#include <QCoroSignal>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs calls one after another on a thread of its own. The thread is never waited for: a call
// stuck on a bus that does not answer must hold up neither the caller nor the end of the program.
class KeychainStorage::CallQueue
{
public:
    using Clock = std::chrono::steady_clock;

    static std::shared_ptr<CallQueue> started()
    {
        auto queue = std::make_shared<CallQueue>();
        std::thread([queue] { queue->run(); }).detach();
        return queue;
    }

    void post(std::function<void()> call)
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        m_wake.notify_one();
    }

    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_calls.clear();
        m_wake.notify_one();
    }

    // Whether the running call has gone unanswered for longer than a read waits, or a read
    // gave up waiting behind it.
    bool stuck() const
    {
        const std::lock_guard lock(m_mutex);
        return m_running != 0 && (m_running == m_givenUp || Clock::now() - m_runningSince > answerTimeout);
    }

    void giveUpOnRunningCall()
    {
        const std::lock_guard lock(m_mutex);
        m_givenUp = m_running;
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> call;
            {
                std::unique_lock lock(m_mutex);
                m_running = 0;
                m_wake.wait(lock, [this] { return m_closed || !m_calls.empty(); });
                if (m_closed)
                    return;
                call = std::move(m_calls.front());
                m_calls.pop_front();
                m_running = ++m_lastCall;
                m_runningSince = Clock::now();
            }
            call();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls;
    bool m_closed = false;
    // Calls are numbered from 1; 0 is none.
    quint64 m_lastCall = 0;
    quint64 m_running = 0;
    quint64 m_givenUp = 0;
    Clock::time_point m_runningSince;
};

namespace
{

const QString unansweredMessage = QStringLiteral("The keychain did not answer in time");

SharedSlot<KeychainStorage>& sharedSlot()
{
    static SharedSlot<KeychainStorage> slot;
    return slot;
}

} // namespace

KeychainStorage::KeychainStorage(std::shared_ptr<Keychain> keychain, QString service)
    : m_keychain(std::move(keychain))
    , m_service(std::move(service))
    , m_calls(CallQueue::started())
{
}

KeychainStorage::KeychainStorage(std::shared_ptr<Keychain> keychain)
    : KeychainStorage(std::move(keychain), AppConfig::shared()->string("keychainService"))
{
}

KeychainStorage::~KeychainStorage()
{
    m_calls->close();
}

std::shared_ptr<KeychainStorage> KeychainStorage::shared()
{
    return sharedSlot().get();
}

void KeychainStorage::setShared(std::shared_ptr<KeychainStorage> instance)
{
    sharedSlot().set(std::move(instance));
}

void KeychainStorage::installDefault(std::function<std::shared_ptr<KeychainStorage>()> makeDefault)
{
    sharedSlot().installDefault(std::move(makeDefault));
}

QCoro::Task<std::optional<QByteArray>> KeychainStorage::storedData(QString key) const
{
    // Once a call hangs, reads fail at once instead of each waiting its full time behind it.
    const std::shared_ptr<CallQueue> calls = m_calls;
    if (calls->stuck()) {
        printLine(unansweredMessage);
        co_return std::nullopt;
    }
    auto answer = std::make_shared<QPromise<KeychainRead>>();
    answer->start();
    const QFuture<KeychainRead> answered = answer->future();
    QFutureWatcher<KeychainRead> watcher;
    watcher.setFuture(answered);
    calls->post([keychain = m_keychain, service = m_service, key = std::move(key), answer] {
        answer->addResult(keychain->read(service, key));
        answer->finish();
    });
    if (!answered.isFinished()) {
        auto finishing = qCoro(&watcher, &QFutureWatcher<KeychainRead>::finished, answerTimeout);
        co_await finishing;
    }
    if (!answered.isFinished() || answered.resultCount() == 0) {
        calls->giveUpOnRunningCall();
        printLine(unansweredMessage);
        co_return std::nullopt;
    }
    KeychainRead read = answered.result();
    if (read.error)
        printLine(*read.error);
    co_return std::move(read.data);
}

void KeychainStorage::storeData(const QString& key, QByteArray bytes)
{
    // As without a keychain, a write that cannot be made now is dropped.
    if (m_calls->stuck())
        return;
    m_calls->post([keychain = m_keychain, service = m_service, key, bytes = std::move(bytes)] {
        keychain->write(service, key, bytes);
    });
}
