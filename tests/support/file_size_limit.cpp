/*
 * Lowers the soft file-size limit while keeping the hard one, and ignores SIGXFSZ meanwhile; the
 * destructor puts back the saved limit when it was set.
 */
#include "file_size_limit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_set)
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
    if (m_savedHandler != SIG_ERR)
        std::signal(SIGXFSZ, m_savedHandler);
}
