#pragma once

#include "models/FormFields.h"

// The application/x-www-form-urlencoded body of the fields: keys in ascending byte order,
// list values as "key[]" fields in list order, integers in decimal, and every byte except
// ASCII letters, digits and "-._~/?" percent-encoded with upper-case hex digits.
QByteArray formEncodedBody(const FormFields& fields);

// The percent-encoding of one key or value, as used in the body.
QByteArray formPercentEncoded(const QByteArray& text);
