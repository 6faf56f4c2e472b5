#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <map>
#include <variant>

// One value of a form-encoded request body: a UTF-8 text, an integer, or a list of texts
// (written as repeated "key[]" fields). Texts stay as bytes so that large uploads are not
// widened to UTF-16 on their way into the body.
using FormValue = std::variant<QByteArray, int, QByteArrayList>;

// Form fields by key, kept in ascending byte order of the keys, which is the body's order.
using FormFields = std::map<QByteArray, FormValue>;
