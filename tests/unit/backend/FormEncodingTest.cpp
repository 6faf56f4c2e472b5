#include "services/FormEncoding.h"
#include "support/Noise.h"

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

// Long texts are encoded sixteen bytes at a time: every byte value at every place in a block,
// and runs that end inside one, must come out as the byte-by-byte encoding.
TEST(FormEncoding, LongTextsMatchTheByteByByteEncoding)
{
    const QByteArray kept = "-./?_~";
    for (int value = 0; value < 256; ++value) {
        for (const int at : { 0, 5, 15, 16, 31, 40 }) {
            QByteArray text(41, 'a');
            text[at] = char(value);
            EXPECT_EQ(formPercentEncoded(text), text.toPercentEncoding(kept)) << "byte " << value << " at " << at;
        }
    }
    // A base64 upload ('+', '/', '=' among letters and digits) and random bytes, neither a whole
    // number of blocks long.
    const QByteArray noise = Noise().bytes(100'003);
    for (const QByteArray& text : { noise.toBase64(), noise }) {
        const QByteArray expected = text.toPercentEncoding(kept);
        EXPECT_EQ(formPercentEncoded(text), expected);
        EXPECT_EQ(formEncodedBody({ { "image", text }, { "style", QByteArray("babe") } }),
            "image=" + expected + "&style=babe");
    }
}
