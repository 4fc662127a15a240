#include "json.h"

#include <cmath>
#include <cstdio>

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Runs of characters that stand as they are go in at once.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '"' && c != '\\' && c >= 0x20) continue;
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += text[i];
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
    }
    out.append(text.substr(plain));
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no infinity and no NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}
