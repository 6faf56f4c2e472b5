// Wraps PCRE2's 8-bit API. The constructor compiles the pattern in UTF mode with Unicode
// properties and prepares a match context carrying work and heap limits; on a bad pattern it
// throws invalid_argument with the engine's message. matchAt runs one match from an offset and
// turns the output vector into views into the subject, and forEachMatch and firstMatch are built
// on it. The compiled code and the context sit behind one pointer and are freed by their deleters.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "Pcre2Pattern.h"

#include <pcre2.h>

#include <stdexcept>
#include <string>

namespace
{

// Bounds for one match call; enough for tone curves of many thousands of points.
constexpr uint32_t kMatchLimit = 50'000'000;
// The heap limit is given in kibibytes, so this is 256 MiB.
constexpr uint32_t kHeapLimitKiB = 256 * 1024;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct ContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

} // namespace

struct Pcre2Pattern::Compiled {
    std::unique_ptr<pcre2_code, CodeDeleter> code;
    std::unique_ptr<pcre2_match_context, ContextDeleter> context;
};

Pcre2Pattern::Pcre2Pattern(std::string_view pattern, Option option)
    : m_compiled(std::make_unique<Compiled>())
{
    uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (option == Option::dotMatchesLineBreaks)
        flags |= PCRE2_DOTALL;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    m_compiled->code.reset(pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode, &errorOffset, nullptr));
    if (!m_compiled->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        throw std::invalid_argument(std::string("bad pattern: ") + reinterpret_cast<const char*>(message));
    }
    m_compiled->context.reset(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(m_compiled->context.get(), kMatchLimit);
    pcre2_set_heap_limit(m_compiled->context.get(), kHeapLimitKiB);
}

Pcre2Pattern::~Pcre2Pattern() = default;

bool Pcre2Pattern::matchAt(std::string_view subject, std::size_t offset, Groups& groups) const
{
    // Match data is made on each call and sized from the pattern's group count, so const calls
    // share no mutable match state.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(m_compiled->code.get(), nullptr), &pcre2_match_data_free);
    const int count = pcre2_match(m_compiled->code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
        offset, PCRE2_NO_UTF_CHECK, data.get(), m_compiled->context.get());
    // Zero would mean the output vector was too small, which pattern-sized match data rules out;
    // negative values cover both no match and the engine hitting its limits.
    if (count <= 0)
        return false;
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
    // Groups that took no part stay as empty views, so a caller cannot tell them apart from groups
    // that matched empty text.
    groups.assign(static_cast<std::size_t>(count), std::string_view());
    for (int i = 0; i < count; ++i) {
        const PCRE2_SIZE start = vector[2 * i];
        if (start != PCRE2_UNSET)
            groups[static_cast<std::size_t>(i)] = subject.substr(start, vector[2 * i + 1] - start);
    }
    return true;
}

void Pcre2Pattern::forEachMatch(std::string_view subject, const std::function<void(const Groups&)>& onMatch) const
{
    Groups groups;
    std::size_t offset = 0;
    while (offset <= subject.size() && matchAt(subject, offset, groups)) {
        onMatch(groups);
        const std::size_t end = static_cast<std::size_t>(groups[0].data() - subject.data()) + groups[0].size();
        // An empty match would repeat forever; the patterns in use never produce one.
        if (groups[0].empty())
            break;
        offset = end;
    }
}

bool Pcre2Pattern::firstMatch(std::string_view subject, Groups& groups) const
{
    return matchAt(subject, 0, groups);
}
