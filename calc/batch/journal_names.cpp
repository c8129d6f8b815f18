#include "calc/batch/journal_names.h"

#include <vector>

namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::vector<std::string> components(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t colon; (colon = name.find(':', at)) != std::string::npos; at = colon + 1)
        parts.push_back(name.substr(at, colon - at));
    parts.push_back(name.substr(at));
    return parts;
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_alnum(char c) { return is_upper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

int fail(const std::string& name, const char* format, const std::string& what, std::string& why) {
    why = quoted(name) + " is not " + format + " account: " + what;
    return 1;
}

}  // namespace

int check_ledger_account(const std::string& name, std::string& why) {
    const char* const format = "a ledger";
    if (name.empty()) return fail(name, format, "it is empty", why);
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return fail(name, format, c == '\t' ? "it holds a tab" : "it holds a control character", why);
    }
    if (name.front() == ' ' || name.back() == ' ') return fail(name, format, "it begins or ends with a space", why);
    if (name.find("  ") != std::string::npos)
        return fail(name, format, "two spaces end an account name there", why);
    if (std::string("([*!").find(name.front()) != std::string::npos)
        return fail(name, format, std::string("a posting's account cannot begin with '") + name.front() + "'", why);
    for (const std::string& part : components(name))
        if (part.empty()) return fail(name, format, "a component between colons is empty", why);
    return 0;
}

int check_beancount_account(const std::string& name, std::string& why) {
    const char* const format = "a beancount";
    const std::vector<std::string> parts = components(name);
    const std::string root = parts.front();
    if (parts.size() < 2 || (root != "Assets" && root != "Liabilities" && root != "Equity" && root != "Income" &&
                             root != "Expenses"))
        return fail(name, format, "it begins with Assets, Liabilities, Equity, Income or Expenses and a colon", why);
    for (std::size_t k = 1; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        bool good = !part.empty() && (is_upper(part[0]) || (part[0] >= '0' && part[0] <= '9'));
        for (const char c : part) good = good && (is_alnum(c) || c == '-');
        if (!good)
            return fail(name, format,
                        quoted(part) + " does not begin with a capital letter or a digit followed by letters, digits "
                                       "and hyphens",
                        why);
    }
    return 0;
}

int check_currency(const std::string& code, std::string& why) {
    bool good = code.size() >= 3 && code.size() <= 24;
    for (const char c : code) good = good && is_upper(c);
    if (good) return 0;
    why = quoted(code) + " is not a currency code (3 to 24 capital letters A to Z, as EUR or USD)";
    return 1;
}
