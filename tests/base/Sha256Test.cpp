#include <gtest/gtest.h>

#include "base/Sha256.h"

using namespace klonar;

// The FIPS 180-4 examples, and messages fed in pieces that cut across the 64-byte blocks
// and the padding boundary (55, 56 and 64 bytes), by both engines (the SHA extensions of
// the processor, where it has them, and plain C++).
TEST(Sha256, KnownDigestsWholeAndInPieces) {
  struct Case {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.size());
    EXPECT_EQ(Sha256::of(c.message), c.digest);
    for (Sha256::Engine engine : {Sha256::Engine::Fastest, Sha256::Engine::Portable})
      for (size_t piece : {1, 7, 63, 65, 4096}) {
        Sha256 s(engine);
        for (size_t at = 0; at < c.message.size(); at += piece)
          s.update(std::string_view(c.message).substr(at, piece));
        EXPECT_EQ(s.hexDigest(), c.digest)
            << "pieces of " << piece << (engine == Sha256::Engine::Portable ? ", portable" : "");
      }
  }
}

TEST(Sha256, BothEnginesAgreeOnEveryByteValue) {
  std::string data;
  for (int i = 0; i < 300000; ++i)
    data += static_cast<char>((i * 2654435761u) >> 13);
  for (size_t size : {size_t{0}, size_t{64}, size_t{1000}, data.size()}) {
    Sha256 fast, portable(Sha256::Engine::Portable);
    fast.update(std::string_view(data).substr(0, size));
    portable.update(std::string_view(data).substr(0, size));
    EXPECT_EQ(fast.hexDigest(), portable.hexDigest()) << size;
  }
}
