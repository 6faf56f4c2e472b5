#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <map>
#include <utility>

// The key/value pairs of a form body (application/x-www-form-urlencoded), in order, as a
// server's parser reads them; a part without "=" is no field.
using FormPairs = QList<std::pair<QByteArray, QByteArray>>;
FormPairs formPairs(const QByteArray& body);

// The fields of a form body by key; of a repeated key, the last value.
std::map<QByteArray, QByteArray> formFields(const QByteArray& body);

// Every value of `key` in `form`, in order.
QList<QByteArray> formValues(const FormPairs& form, const QByteArray& key);

// The photo a generation request's form body carries in its "image" field (base64); a null
// image when it carries none.
QImage sentPhoto(const QByteArray& body);
