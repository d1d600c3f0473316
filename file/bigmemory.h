#pragma once
// Memory for buffers of megabytes, such as a report file and its decoded text.

#include <cstddef>

namespace zindral {

// Asks the kernel to back the 2 MiB-aligned part of [data, data + bytes) with huge pages when
// it is first touched. A fresh 4 KiB page costs a fault each, and a report of 8 MB decodes into
// 32 MB: some 10,000 faults, most of zindral-cli's time on such a file. Only advice: where
// transparent huge pages are off or none are free, nothing changes. Buffers below 4 MiB are
// left alone.
void AdviseHugePages(const void* data, std::size_t bytes) noexcept;

}  // namespace zindral
