/*
 * Uses the file-system type that statfs reports to tell whether a folder lies on a kernel pseudo
 * file system. From that it picks a dialog's start folder and decides whether a last choice may
 * still be offered.
 */
#include "app/dialogfolder.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>

namespace zindral {

namespace {

// The pseudo file systems of the kernel, as statfs reports them.
constexpr std::array<unsigned long, 16> kVirtual = {
    PROC_SUPER_MAGIC,   SYSFS_MAGIC,    DEBUGFS_MAGIC,      TRACEFS_MAGIC,
    SECURITYFS_MAGIC,   SELINUX_MAGIC,  SMACK_MAGIC,        PSTOREFS_MAGIC,
    EFIVARFS_MAGIC,     CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,
    DEVPTS_SUPER_MAGIC, BINFMTFS_MAGIC, NSFS_MAGIC,         0x62656570 /* configfs */};

}  // namespace

bool VirtualFolder(const std::filesystem::path& folder) {
  struct statfs fs {};
  // An empty path or a failed statfs (missing folder, no permission) counts as not virtual, so
  // DialogStartFolder hands such a folder back unchanged.
  if (folder.empty() || statfs(folder.c_str(), &fs) != 0) return false;
  const auto type = static_cast<unsigned long>(fs.f_type);
  return std::find(kVirtual.begin(), kVirtual.end(), type) != kVirtual.end();
}

bool OrdinaryFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // The error_code overload keeps is_directory from throwing; on an error it yields false.
  return std::filesystem::is_directory(folder, ec) && !VirtualFolder(folder);
}

QString DialogStartFolder(const std::filesystem::path& folder) {
  if (VirtualFolder(folder)) return QDir::homePath();
  return QString::fromStdU32String(folder.u32string());
}

QString OfferedFileName(const QString& lastChoice) {
  if (lastChoice.isEmpty()) return {};
  // For "/proc/1/status" the folder is "/proc/1", which is virtual, so nothing is offered.
  const QString folder = QFileInfo(lastChoice).absolutePath();
  return OrdinaryFolder(std::filesystem::path(folder.toStdU32String())) ? lastChoice : QString();
}

}  // namespace zindral
