// The names a journal (--format ledger, --format beancount) writes: its
// accounts and its commodity, checked against what each format reads.
#pragma once

#include <string>

// Whether name is an account the format reads: 0, else 1 with why (the
// name quoted and what is wrong with it).
// ledger (and hledger): components parted by colons, none empty; no tab or
// other control character, no two spaces running, no space at either end;
// not beginning with "(", "[" (virtual postings), "*" or "!" (a status).
int check_ledger_account(const std::string& name, std::string& why);
// beancount: Assets, Liabilities, Equity, Income or Expenses, then one or
// more components each of a capital letter or digit followed by letters,
// digits and hyphens (ASCII).
int check_beancount_account(const std::string& name, std::string& why);

// Whether code can be the commodity of every amount in both formats: 3 to
// 24 capital letters A to Z (ISO 4217 codes among them). 0, else 1 with why.
int check_currency(const std::string& code, std::string& why);

// The commodity of a journal whose command line names none: ISO 4217's
// code for no currency, as the calculator knows none.
inline constexpr const char* JOURNAL_CURRENCY = "XXX";
