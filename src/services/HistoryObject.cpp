/*
 * Makes a new record: a braceless random UUID as its id, a null file name and the current UTC
 * time.
 */
#include "services/HistoryObject.h"

#include <QUuid>

HistoryObject HistoryObject::make()
{
    return { QUuid::createUuid().toString(QUuid::WithoutBraces), QString(), QDateTime::currentDateTimeUtc() };
}
