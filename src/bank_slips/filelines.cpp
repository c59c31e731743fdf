/*
 * Allocates each byte block separately, so adding another never moves the bytes that earlier lines
 * view.
 */
#include "filelines.h"

namespace bank_slips {

FileLines::FileLines()
    : m_buffers(std::make_shared<std::vector<std::unique_ptr<char[]>>>())
{
}

char *FileLines::addBuffer(qsizetype size)
{
    m_buffers->push_back(std::make_unique_for_overwrite<char[]>(size_t(size)));
    return m_buffers->back().get();
}

} // namespace bank_slips
