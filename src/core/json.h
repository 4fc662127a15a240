#pragma once

#include <string>
#include <string_view>

// JSON for the page's script: a string (UTF-8 passed through, quotes, backslashes and control
// characters escaped) and a number (every double that is finite, to its last digit).
void AppendJsonString(std::string& out, std::string_view text);
void AppendJsonNumber(std::string& out, double value);
