/*
 * Lowers the calling thread's effective capabilities through the raw capget and capset system
 * calls, clearing the three that override file modes and putting the saved effective words back at
 * destruction.
 */
#include "file_modes_bind.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

FileModesBind::FileModesBind()
{
    __user_cap_data_struct data[2]{};
    if (!capabilities(data))
        return;
    // Holding none of the three already means the modes bind, so nothing is dropped and the
    // destructor restores nothing.
    if ((data[0].effective & kOverrides) == 0) {
        m_holds = true;
        return;
    }
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    // Only the first word is masked, because all three capability bits are below 32.
    data[0].effective &= ~kOverrides;
    m_dropped = m_holds = setCapabilities(data);
}

FileModesBind::~FileModesBind()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2]{};
    if (!capabilities(data))
        return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    setCapabilities(data);
}
