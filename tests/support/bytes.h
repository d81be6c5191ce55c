// Whole files as bytes, for tests that compare what programs wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
// The same as text, byte for byte.
std::string ReadText(const std::filesystem::path& path);
// Replaces the file with the bytes.
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace test_support
