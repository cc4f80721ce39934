#include <gtest/gtest.h>

#include <string>

#include "fileio/Digest.h"

namespace zelko {
namespace {

struct Vector {
    DigestKind kind;
    const char* input;
    const char* hex;
};

// Published test vectors of each algorithm.
const Vector kVectors[] = {
    {DigestKind::Crc32, "", "00000000"},
    {DigestKind::Crc32, "123456789", "cbf43926"},
    {DigestKind::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {DigestKind::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {DigestKind::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {DigestKind::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {DigestKind::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
};

class DigestVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(DigestVectors, WholeAndInStepsGiveThePublishedHash) {
    const Vector& v = GetParam();
    const std::string input = v.input;
    Digest whole(v.kind);
    whole.update(input.data(), input.size());
    const std::string hex = whole.finishHex();
    EXPECT_EQ(hex, v.hex);
    EXPECT_EQ(hex.size(), Digest::hexLength(v.kind));

    // After finishHex the digest starts again, and steps of any size add up.
    for (std::size_t i = 0; i < input.size(); ++i) {
        whole.update(input.data() + i, 1);
    }
    EXPECT_EQ(whole.finishHex(), v.hex);
}

INSTANTIATE_TEST_SUITE_P(Published, DigestVectors, ::testing::ValuesIn(kVectors));

TEST(DigestTest, MovedDigestKeepsItsState) {
    Digest first(DigestKind::Sha256);
    first.update("ab", 2);
    Digest second = std::move(first);
    second.update("c", 1);
    EXPECT_EQ(second.finishHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace zelko
