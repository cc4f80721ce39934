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
    {DigestKind::Sha224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {DigestKind::Sha384, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c8"
     "25a7"},
    {DigestKind::Sha512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877e"
     "ec2f63b931bd47417a81a538327af927da3e"},
    {DigestKind::Sha512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3fe"
     "ebbd454d4423643ce80e2a9ac94fa54ca49f"},
    // RFC 7693's example, and the empty input.
    {DigestKind::Blake2b512, "abc",
     "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533"
     "cc9518d38aa8dbf1925ab92386edd4009923"},
    {DigestKind::Blake2b512, "",
     "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419d25e1031afee585313896444934e"
     "b04b903a685b1448b755d56f701afe9be2ce"},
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
