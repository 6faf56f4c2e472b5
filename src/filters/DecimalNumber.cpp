#include "DecimalNumber.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// The grammar is checked here so that the conversion only ever sees plain decimal text.
bool hasDecimalSyntax(std::string_view text)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t integerEnd = skipDigits(text, at);
    std::size_t digits = integerEnd - at;
    at = integerEnd;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = skipDigits(text, at + 1);
        digits += fractionEnd - at - 1;
        at = fractionEnd;
    }
    if (digits == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponentEnd = skipDigits(text, at);
        if (exponentEnd == at)
            return false;
        at = exponentEnd;
    }
    return at == text.size();
}

} // namespace

// Parsed in the "C" locale, so that the decimal point is always ".". The text is rounded once,
// straight to float: values past the float range become infinities and those below its
// smallest subnormal zeros, as any float reading of the text gives.
std::optional<float> parseDecimalNumber(std::string_view text)
{
    if (!hasDecimalSyntax(text))
        return std::nullopt;
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t {});
    const std::string terminated(text);
    return strtof_l(terminated.c_str(), nullptr, cLocale);
}
