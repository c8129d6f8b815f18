// Parameterised tests whose cases are records with a name: the name is the
// test's (CaseName) and what gtest prints for the case (PrintTo), in place
// of a dump of the record's bytes. A test file brings PrintTo into the
// namespace of its case records with "using named_cases::PrintTo;".
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace named_cases {

template <class Case>
    requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace named_cases

struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
