#pragma once

#include <map>
#include <string>

namespace soapgen {

/// The files a run produces, kept in memory until every check has passed;
/// flush() writes only those whose content changed, so an unchanged
/// description does not rebuild its namespace.
class Output
{
public:
    explicit Output(std::string root) : m_root(std::move(root)) {}
    std::string &file(const std::string &relativePath) { return m_files[relativePath]; }
    /// Returns false (with a message on stderr) when a file cannot be written.
    bool flush() const;

private:
    std::string m_root;
    std::map<std::string, std::string> m_files;
};

/// A C++ string literal holding the UTF-8 bytes of `s` exactly.
std::string cppString(const std::string &s);
/// Text escaped for an XML attribute value or character data.
std::string xmlEscape(const std::string &s);

} // namespace soapgen
