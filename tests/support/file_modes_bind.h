#pragma once

#include <cstdint>

// While it lives, file modes bind the calling thread even when it runs as the superuser:
// the capabilities that override them (reading, writing and searching regardless of mode)
// leave its effective set, and come back at its end. A read-only folder is then refused
// to the superuser as to anyone. Threads started meanwhile inherit the reduced set.
class FileModesBind
{
public:
    FileModesBind();
    ~FileModesBind();
    FileModesBind(const FileModesBind &) = delete;
    FileModesBind &operator=(const FileModesBind &) = delete;

    // The modes bind now (the capabilities are gone, or were never held).
    bool holds() const { return m_holds; }

private:
    std::uint32_t m_savedEffective[2]{};
    bool m_dropped = false;
    bool m_holds = false;
};
