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
    timer_.setInterval(10000);
    connect(&timer_, &QTimer::timeout, this, &ProcessingTitle::pickMessage);
}

bool ProcessingTitle::isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

void ProcessingTitle::setGivenTitle(const QVariant& title)
{
    if (title == givenTitle_)
        return;
    givenTitle_ = title;
    emit givenTitleChanged();
    emit titleChanged();
}

void ProcessingTitle::setInterval(int milliseconds)
{
    if (milliseconds == timer_.interval())
        return;
    timer_.setInterval(milliseconds);
    emit intervalChanged();
}

QVariant ProcessingTitle::title() const
{
    if (!isAbsent(givenTitle_))
        return givenTitle_.toString();
    if (message_.isEmpty())
        return {};
    return message_;
}

void ProcessingTitle::componentComplete()
{
    if (!isAbsent(givenTitle_))
        return;
    pickMessage();
    timer_.start();
    emit rotatingChanged();
}

void ProcessingTitle::pickMessage()
{
    message_ = randomActivityMessage();
    emit titleChanged();
}
