#include "services/FormEncoding.h"

#include <gtest/gtest.h>

TEST(FormEncoding, KeepsOnlyLettersDigitsAndUnreservedMarks)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        { "AZaz09-._~/?", "AZaz09-._~/?" },
        { "a b", "a%20b" },
        { "x+y=z", "x%2By%3Dz" },
        { "Spider web,Bat", "Spider%20web%2CBat" },
        { "#F6F6F6", "%23F6F6F6" },
        { "images[]", "images%5B%5D" },
        { "a&b:c@d!*'()", "a%26b%3Ac%40d%21%2A%27%28%29" },
        { "\xC3\xBC", "%C3%BC" }, // "ü" byte by byte
        { QByteArray("\x00\x7F\xFF", 3), "%00%7F%FF" },
        { "", "" },
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(formPercentEncoded(text), encoded) << text.toStdString();
}

TEST(FormEncoding, BodyOrdersKeysAndExpandsListsAndIntegers)
{
    const FormFields fields {
        { "prompt", QByteArray("a cat") },
        { "number_of_gens", 12 },
        { "images", QByteArrayList { "A+", "B=" } },
        { "Zeta", QByteArray("upper case sorts first") },
    };
    EXPECT_EQ(formEncodedBody(fields),
        "Zeta=upper%20case%20sorts%20first&images%5B%5D=A%2B&images%5B%5D=B%3D&number_of_gens=12&prompt=a%20cat");
}

TEST(FormEncoding, EmptyValuesListsAndFields)
{
    EXPECT_EQ(formEncodedBody({}), "");
    EXPECT_EQ(
        formEncodedBody({ { "items", QByteArray() }, { "images", QByteArrayList {} }, { "n", -3 } }), "items=&n=-3");
}
