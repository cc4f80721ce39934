#pragma once

// Rows of a parameterised test that carry their own label: gtest prints a
// row as its label and names each instance after it.
//
//     struct SizeCase : test::Labelled { int size; };
//     INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest,
//                              ::testing::Values(SizeCase{"Empty", 0}), test::byLabel);

#include <ostream>
#include <string>

namespace zelko::test {

struct Labelled {
    const char* label;
};

// Found through the row's base class, so every row type prints this way.
inline std::ostream& operator<<(std::ostream& out, const Labelled& row) {
    return out << row.label;
}

inline constexpr auto byLabel = [](const auto& info) { return std::string(info.param.label); };

}  // namespace zelko::test
