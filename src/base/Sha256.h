#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace klonar {

// SHA-256 (FIPS 180-4) over bytes fed in any number of pieces. The installer's checksum
// list and the install manifest record files by it.
class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  void update(const void* data, std::size_t size);
  // The digest of everything fed so far as 64 lower-case hex digits. The object must not
  // be fed again afterwards.
  std::string hexDigest();

  // The digest of one text, in hex.
  static std::string of(std::string_view bytes);

 private:
  void block(const unsigned char* p);
  std::array<std::uint32_t, 8> h_;
  unsigned char buffer_[64];
  std::size_t used_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace klonar
