#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace klonar {

// SHA-256 (FIPS 180-4) over bytes fed in any number of pieces. The installer's checksum
// list and the install manifest record files by it, so it must keep pace with a copy: on a
// processor with the SHA extensions the blocks go through them.
class Sha256 {
 public:
  enum class Engine {
    Fastest,   // the SHA extensions where the processor has them, else Portable
    Portable,  // plain C++ on every processor
  };
  explicit Sha256(Engine engine = Engine::Fastest);
  void update(std::string_view bytes);
  void update(const void* data, std::size_t size);
  // The digest of everything fed so far as 64 lower-case hex digits. The object must not
  // be fed again afterwards.
  std::string hexDigest();

  // The digest of one text, in hex.
  static std::string of(std::string_view bytes);

 private:
  // Runs the compression over whole 64-byte blocks.
  void blocks(const unsigned char* p, std::size_t count);
  std::array<std::uint32_t, 8> h_;
  bool hardware_;
  unsigned char buffer_[64];
  std::size_t used_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace klonar
