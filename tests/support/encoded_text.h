// Test texts in the encodings Japanese files come in, made from the UTF-8
// the tests are written in by the system's converter.
#pragma once

#include <string>
#include <string_view>

// `utf8` in the iconv encoding `name` ("EUC-JP", "ISO-2022-JP",
// "UTF-16LE", ...). Throws std::runtime_error when it cannot be converted.
std::string EncodeText(std::string_view utf8, const char* name);
