#pragma once
#include <cstddef>
#include <string>

namespace mr::server {

// Bytes from the operating system's generator (OpenSSL's RAND_bytes); throws when it cannot give
// them, since a guessable token is worse than no token.
std::string RandomBytes(std::size_t count);
// Lower-case hexadecimal of the bytes.
std::string Hex(const std::string& bytes);
// SHA-256 of the bytes, in lower-case hexadecimal.
std::string Sha256Hex(const std::string& bytes);
// A fresh secret: 32 random bytes in base64url without padding (43 characters).
std::string NewToken();
// `length` characters drawn uniformly from `alphabet` (rejection sampling, no modulo bias).
std::string RandomCode(std::size_t length, const std::string& alphabet);
// Compares two texts in time independent of where they differ.
bool ConstantTimeEqual(const std::string& a, const std::string& b);

}  // namespace mr::server
