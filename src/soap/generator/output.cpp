/*
 * Writes the collected file contents to disk and turns plain text into C++ literals and XML text.
 * Output::flush() takes the paths in map order, skips files whose bytes already match and replaces
 * the rest through a temporary file. It stops at the first failure, so files handled before that
 * stay written.
 */
#include "output.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace soapgen {

bool Output::flush() const
{
    namespace fs = std::filesystem;
    for (const auto &[path, content] : m_files) {
        const fs::path target = fs::path(m_root) / path;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        {
            std::ifstream in(target, std::ios::binary);
            if (in) {
                std::stringstream old;
                old << in.rdbuf();
                if (old.str() == content)
                    continue;
            }
        }
        // Writing beside the target and renaming afterwards keeps the old file whole when the
        // write fails.
        const fs::path temp = target.string() + ".tmp";
        {
            std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
            outFile << content;
            if (!outFile) {
                std::cerr << "soapgen: cannot write " << temp << "\n";
                return false;
            }
        }
        fs::rename(temp, target, ec);
        if (ec) {
            std::cerr << "soapgen: cannot write " << target << ": " << ec.message() << "\n";
            return false;
        }
    }
    return true;
}

std::string cppString(const std::string &s)
{
    std::string out = "\"";
    // Unsigned bytes make the range tests and the octal output right for UTF-8: 0xC3 becomes \303.
    // The question mark is escaped so that no trigraph can form.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7F || c == '?') {
            // octal escapes stop after three digits, so the next character is safe
            char buf[6];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string xmlEscape(const std::string &s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace soapgen
