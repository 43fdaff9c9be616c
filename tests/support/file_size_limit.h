#pragma once

#include <sys/resource.h>

// While it lives, no file of this process grows past `bytes`: a write beyond fails with
// EFBIG, as on a full disk, and binds the superuser too (SIGXFSZ is ignored meanwhile,
// so the write fails instead of ending the process). Restored at its end.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
    bool m_set = false;
};
