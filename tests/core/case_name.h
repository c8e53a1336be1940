#pragma once

// Names each row of a parameter table after its `name` member, so a failure says which row.

#include <gtest/gtest.h>

#include <string>

namespace orvel::testing {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
        return row.param.name;
    }
};

}  // namespace orvel::testing
