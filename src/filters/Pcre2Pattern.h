#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// A compiled PCRE2 pattern over UTF-8 text with Unicode character classes (\w, \d match
// every script). Subjects must already be valid UTF-8: matching skips PCRE2's own check,
// which would otherwise rescan the rest of the text on every call.
class Pcre2Pattern
{
public:
    enum class Option { none, dotMatchesLineBreaks };
    using Groups = std::vector<std::string_view>;

    explicit Pcre2Pattern(std::string_view pattern, Option option = Option::none);
    ~Pcre2Pattern();
    Pcre2Pattern(const Pcre2Pattern&) = delete;
    Pcre2Pattern& operator=(const Pcre2Pattern&) = delete;

    // Calls `onMatch` with the capture groups (index 0 is the whole match) of every
    // non-overlapping match in order, until there is none left or the engine gives up
    // (its match and memory limits bound the work on hostile input).
    void forEachMatch(std::string_view subject, const std::function<void(const Groups&)>& onMatch) const;
    bool firstMatch(std::string_view subject, Groups& groups) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> m_compiled;

    // Matches from `offset`; false when there is no match or the engine gave up.
    bool matchAt(std::string_view subject, std::size_t offset, Groups& groups) const;
};
