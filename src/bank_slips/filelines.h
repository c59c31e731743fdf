#pragma once

#include <QLatin1StringView>

#include <memory>
#include <vector>

namespace bank_slips {

// The lines of a return file as views of its bytes, one character per byte
// (the banks write in an 8-bit code page), without their line ends. The
// bytes live in buffers this object owns and shares with its copies and
// with whoever holds keeper(): a title made later from a line keeps reading
// the file's own bytes.
class FileLines
{
public:
    FileLines();

    qsizetype size() const { return qsizetype(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    QLatin1StringView at(qsizetype i) const { return m_lines[size_t(i)]; }
    QLatin1StringView first() const { return m_lines.front(); }
    QLatin1StringView last() const { return m_lines.back(); }

    // A new buffer of `size` bytes owned by the lines, for the bytes of
    // lines to come; valid as long as this object, a copy or a keeper.
    char *addBuffer(qsizetype size);
    // Appends a line whose bytes lie in one of the buffers.
    void append(QLatin1StringView line) { m_lines.push_back(line); }
    void reserve(qsizetype lines) { m_lines.reserve(size_t(lines)); }

    // Holding it keeps the lines' bytes.
    std::shared_ptr<const void> keeper() const { return m_buffers; }

private:
    std::shared_ptr<std::vector<std::unique_ptr<char[]>>> m_buffers;
    std::vector<QLatin1StringView> m_lines;
};

} // namespace bank_slips
