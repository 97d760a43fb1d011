#pragma once

#include <string>

// Windows' wide texts and UTF-8, both ways.
namespace platform {

std::string utf8Of(const std::wstring& wide);
std::wstring wideOf(const std::string& utf8);

}  // namespace platform
