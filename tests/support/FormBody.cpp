/*
 * Parses form-encoded bodies for tests: formPairs splits on '&', keeps parts that have '=', and
 * percent-decodes key and value; the other functions build on its pairs.
 */
#include "support/FormBody.h"

FormPairs formPairs(const QByteArray& body)
{
    FormPairs pairs;
    for (const auto& field : body.split('&')) {
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
        const auto separator = field.indexOf('=');
        if (separator < 0)
            continue;
        pairs.append({ QByteArray::fromPercentEncoding(field.left(separator)),
            QByteArray::fromPercentEncoding(field.mid(separator + 1)) });
    }
    return pairs;
}

std::map<QByteArray, QByteArray> formFields(const QByteArray& body)
{
    std::map<QByteArray, QByteArray> fields;
    // A later duplicate overwrites: "k=1&k=2" keeps "2".
    for (const auto& [key, value] : formPairs(body))
        fields[key] = value;
    return fields;
}

QList<QByteArray> formValues(const FormPairs& form, const QByteArray& key)
{
    QList<QByteArray> values;
    for (const auto& [name, value] : form) {
        if (name == key)
            values.append(value);
    }
    return values;
}

QImage sentPhoto(const QByteArray& body)
{
    const auto fields = formFields(body);
    const auto image = fields.find("image");
    // A missing field, or data QImage cannot decode, yields a null image.
    return image == fields.end() ? QImage() : QImage::fromData(QByteArray::fromBase64(image->second));
}
