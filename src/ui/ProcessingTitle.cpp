/*
 * Picks the title shown while processing runs. If a title was given before QML finished creating
 * the object, that title is shown. Otherwise componentComplete picks a random activity message and
 * starts the timer, which replaces the message on each tick.
 */
#include "ProcessingTitle.h"

#include "models/StyleOptions.h"

#include <QRandomGenerator>

namespace
{

QString randomActivityMessage()
{
    const auto& cases = allCases<AcitvityText>();
    const auto index = QRandomGenerator::global()->bounded(static_cast<int>(cases.size()));
    return message(cases[static_cast<std::size_t>(index)]);
}

} // namespace

ProcessingTitle::ProcessingTitle(QObject* parent)
    : QObject(parent)
{
    // Ten seconds between messages unless QML sets interval.
    m_timer.setInterval(10000);
    connect(&m_timer, &QTimer::timeout, this, &ProcessingTitle::pickMessage);
}

bool ProcessingTitle::isAbsent(const QVariant& value)
{
    // An unset QVariant and a null QVariant both mean no title was given.
    return !value.isValid() || value.isNull();
}

void ProcessingTitle::setGivenTitle(const QVariant& title)
{
    // The title is taken once, when the screen is made; later changes are not shown.
    if (title == m_givenTitle || m_complete)
        return;
    m_givenTitle = title;
    emit givenTitleChanged();
    emit titleChanged();
}

void ProcessingTitle::setInterval(int milliseconds)
{
    if (milliseconds == m_timer.interval())
        return;
    m_timer.setInterval(milliseconds);
    emit intervalChanged();
}

QVariant ProcessingTitle::title() const
{
    if (!isAbsent(m_givenTitle))
        return m_givenTitle.toString();
    if (m_message.isEmpty())
        return {};
    return m_message;
}

void ProcessingTitle::componentComplete()
{
    m_complete = true;
    if (!isAbsent(m_givenTitle))
        return;
    pickMessage();
    m_timer.start();
    // rotating turns true here, once the timer runs.
    emit rotatingChanged();
}

void ProcessingTitle::pickMessage()
{
    m_message = randomActivityMessage();
    emit titleChanged();
}
