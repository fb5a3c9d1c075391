#include "host/PendingFile.h"

#include "host/InterruptGuard.h"

#include <acl/libacl.h>
#include <sys/acl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Links followed before a path counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;
// Temporary names tried beside one target before giving up.
constexpr int kMaxTemporaryNames = 100;
// A temporary name is this prefix and kRandomLetters letters and digits: short, so that a target
// whose name is as long as a name may be still has room beside it, and hidden.
constexpr char kTemporaryPrefix[] = ".partial-";
constexpr int kRandomLetters = 8;

// The folder part of a path with its final slash, "" for a bare name.
std::string FolderOf(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Reason(int code) { return std::strerror(code); }

std::string RandomLetters()
{
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomLetters] = {};
  if (getentropy(bytes, sizeof(bytes)) != 0)
  {
    // Unpredictable names only keep others from guessing them; O_EXCL keeps the file ours anyway.
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
    for (int i = 0; i < kRandomLetters; ++i)
      bytes[i] = static_cast<unsigned char>(seed >> (i * 4));
  }
  std::string letters;
  for (const unsigned char byte : bytes)
    letters += kLetters[byte % (sizeof(kLetters) - 1)];
  return letters;
}

// The temporary files that could not be removed, as TakeLeftBehind says them.
std::string sLeftBehind;

// A folder as the messages name it.
std::string FolderText(const std::string& folder) { return folder.empty() ? "the working folder" : folder; }

// A name in an open folder as a path of a few bytes, however long the folder's own path is: the
// calls that take only a path (the access list's) reach the file through it.
std::string PathThrough(int folder, const std::string& name)
{
  return "/proc/self/fd/" + std::to_string(folder) + "/" + name;
}

} // namespace

PendingFile::Target::~Target()
{
  if (mFolder >= 0)
    close(mFolder);
}

PendingFile::Target& PendingFile::Target::operator=(Target&& other) noexcept
{
  if (this != &other)
  {
    if (mFolder >= 0)
      close(mFolder);
    mFolder = other.mFolder;
    other.mFolder = -1;
    mFolderName = std::move(other.mFolderName);
    mName = std::move(other.mName);
    mFolderDevice = other.mFolderDevice;
    mFolderInode = other.mFolderInode;
    mExists = other.mExists;
    mDevice = other.mDevice;
    mInode = other.mInode;
    mMode = other.mMode;
    mOwner = other.mOwner;
    mGroup = other.mGroup;
  }
  return *this;
}

bool PendingFile::Target::SamePlace(const Target& other) const
{
  return mFolderDevice == other.mFolderDevice && mFolderInode == other.mFolderInode && mName == other.mName;
}

PendingFile::~PendingFile()
{
  CloseDescriptor();
  // Only a file this object made is removed: the name may belong to someone else otherwise.
  if (!mTemporary.empty() && !mCommitted && mPlace == EPlace::kWritten)
    RemoveTemporary(mTemporary);
}

void PendingFile::RemoveTemporary(const std::string& name) const
{
  if (unlinkat(mTarget.mFolder, name.c_str(), 0) == 0 || errno == ENOENT)
    return;
  const int code = errno;
  const std::string& folder = mTarget.mFolderName;
  const std::string path = folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
  sLeftBehind += (sLeftBehind.empty() ? "" : "; ") + path +
                 " is left behind (cannot remove it: " + Reason(code) + "); it is safe to delete";
}

std::string PendingFile::TakeLeftBehind()
{
  std::string left;
  left.swap(sLeftBehind);
  return left;
}

void PendingFile::CloseDescriptor()
{
  if (mDescriptor >= 0)
    close(mDescriptor);
  mDescriptor = -1;
}

bool PendingFile::Fail(const std::string& reason, std::string& error) const
{
  error = Error(reason);
  return false;
}

bool PendingFile::Resolve(Target& target, std::string& error) const
{
  target = Target();
  // The path still to follow, relative to the folder reached so far, and that folder as the path
  // and the links name it.
  std::string path = mPath;
  std::string shown;
  struct stat status = {};
  for (int links = 0;; ++links)
  {
    const std::string folder = FolderOf(path);
    shown = !folder.empty() && folder[0] == '/' ? folder : shown + folder;
    const int opened = openat(target.mFolder >= 0 ? target.mFolder : AT_FDCWD,
                              folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
      return Fail(Reason(errno), error);
    if (target.mFolder >= 0)
      close(target.mFolder);
    target.mFolder = opened;
    target.mName = NameOf(path);
    if (target.mName.empty() || target.mName == "." || target.mName == "..")
      return Fail(Reason(EISDIR), error);
    if (fstatat(opened, target.mName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
      if (errno != ENOENT)
        return Fail(Reason(errno), error);
      // As cp does, a link that leads nowhere is not written through: it could lead anywhere.
      if (links > 0)
        return Fail("it is a link to " + shown + target.mName + ", which does not exist", error);
      break;
    }
    if (!S_ISLNK(status.st_mode))
    {
      target.mExists = true;
      break;
    }
    if (links == kMaxLinks)
      return Fail(Reason(ELOOP), error);
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = readlinkat(opened, target.mName.c_str(), link.data(), link.size());
    if (length < 0)
      return Fail(Reason(errno), error);
    link.resize(static_cast<std::size_t>(length));
    path = link;
  }
  target.mFolderName = shown.size() > 1 && shown.back() == '/' ? shown.substr(0, shown.size() - 1) : shown;

  struct stat folderStatus = {};
  if (fstat(target.mFolder, &folderStatus) != 0)
    return Fail(Reason(errno), error);
  target.mFolderDevice = folderStatus.st_dev;
  target.mFolderInode = folderStatus.st_ino;
  if (target.mExists)
  {
    if (S_ISDIR(status.st_mode))
      return Fail(Reason(EISDIR), error);
    // A device, a pipe or a socket would be replaced by a regular file, not written to.
    if (!S_ISREG(status.st_mode))
      return Fail("it is not a regular file", error);
    if (faccessat(target.mFolder, target.mName.c_str(), W_OK, AT_EACCESS) != 0)
      return Fail(Reason(errno), error);
    target.mDevice = status.st_dev;
    target.mInode = status.st_ino;
    target.mMode = status.st_mode;
    target.mOwner = status.st_uid;
    target.mGroup = status.st_gid;
  }
  // The temporary file is made in the target's folder and renamed there.
  if (faccessat(target.mFolder, ".", W_OK | X_OK, AT_EACCESS) != 0)
    return Fail("cannot create files in " + FolderText(target.mFolderName) + ": " + Reason(errno), error);
  // In a folder with the sticky bit (/tmp) only a file's owner, the folder's owner and root may
  // replace it, whatever its permissions say.
  const uid_t user = geteuid();
  if (target.mExists && (folderStatus.st_mode & S_ISVTX) != 0 && user != 0 && target.mOwner != user &&
      folderStatus.st_uid != user)
    return Fail("it belongs to another user, and in " + FolderText(target.mFolderName) +
                    " (a folder with the sticky bit) only its owner may replace it",
                error);
  return true;
}

bool PendingFile::Prepare(const std::string& path, std::string& error)
{
  mPath = path;
  // Elsewhere "-" often stands for the standard output, which this program does not write to: a
  // file of that name would only surprise.
  if (path == "-")
    return Fail("name a file (the program does not write to the standard output)", error);
  return Resolve(mTarget, error);
}

bool PendingFile::CheckApart(const std::vector<std::string>& inputs,
                             const std::vector<const PendingFile*>& outputs, std::string& error)
{
  for (std::size_t i = 0; i < outputs.size(); ++i)
  {
    const Target& target = outputs[i]->mTarget;
    for (const std::string& input : inputs)
    {
      struct stat status = {};
      if (target.mExists && stat(input.c_str(), &status) == 0 && status.st_dev == target.mDevice &&
          status.st_ino == target.mInode)
        return outputs[i]->Fail("it is the same file as the input " + input, error);
    }
    for (std::size_t j = 0; j < i; ++j)
    {
      const Target& other = outputs[j]->mTarget;
      if (other.SamePlace(target) || (target.mExists && other.mExists && other.mDevice == target.mDevice &&
                                      other.mInode == target.mInode))
        return outputs[i]->Fail("it is the same file as the output " + outputs[j]->mPath, error);
    }
  }
  return true;
}

bool PendingFile::CreateTemporary(int flags, mode_t mode, std::string& name, int& descriptor,
                                  std::string& error) const
{
  // Always a new file, never one found under the name (left by a killed run, or put there by
  // someone else).
  for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt)
  {
    name = kTemporaryPrefix + RandomLetters();
    descriptor = openat(mTarget.mFolder, name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0)
      return true;
    if (errno != EEXIST)
      return Fail(Reason(errno), error);
  }
  return Fail(Reason(EEXIST), error);
}

bool PendingFile::Create(std::string& error)
{
  // A new target gets the usual permissions (umask or the folder's default access list applied), a
  // replaced one its own.
  std::string name;
  if (!CreateTemporary(O_RDWR, mTarget.mExists ? S_IRUSR | S_IWUSR : 0666, name, mDescriptor, error))
    return false;
  mTemporary = name;
  return KeepAccess(error);
}

bool PendingFile::KeepAccess(std::string& error) const
{
  if (!mTarget.mExists)
    return true;
  // Root replacing another user's file leaves it theirs; a file that cannot be given its owner is a
  // failure before anything is put in place, unless it has that owner anyway (a file system that
  // keeps none: every file shows the mount's).
  if ((mTarget.mOwner != geteuid() || mTarget.mGroup != getegid()) &&
      fchown(mDescriptor, mTarget.mOwner, mTarget.mGroup) != 0)
  {
    const int code = errno;
    struct stat made = {};
    const bool owned =
        fstat(mDescriptor, &made) == 0 && made.st_uid == mTarget.mOwner && made.st_gid == mTarget.mGroup;
    // An ordinary user cannot give a file away: the replacement is theirs, as any file they make.
    if (!owned && !(code == EPERM && geteuid() != 0))
      return Fail("cannot keep its owner: " + Reason(code), error);
  }
  if (fchmod(mDescriptor, mTarget.mMode & 0777) != 0)
    return Fail(Reason(errno), error);

  // The access list grants what the permissions alone cannot (user:nobody:rw); its mask stands in
  // the group permissions, so without it the group would gain what the list's entries had.
  acl_t acl = acl_get_file(PathThrough(mTarget.mFolder, mTarget.mName).c_str(), ACL_TYPE_ACCESS);
  if (!acl)
    return errno == ENOTSUP || errno == ENOSYS ? true
                                               : Fail("cannot read its access list: " + Reason(errno), error);
  const bool kept = acl_equiv_mode(acl, nullptr) != 1 || acl_set_fd(mDescriptor, acl) == 0;
  const int code = errno;
  acl_free(acl);
  return kept ? true : Fail("cannot keep its access list: " + Reason(code), error);
}

bool PendingFile::WriteAll(const void* data, std::size_t bytes, std::string& error)
{
  const auto* at = static_cast<const unsigned char*>(data);
  while (bytes > 0)
  {
    const ssize_t written = write(mDescriptor, at, bytes);
    if (written < 0 && errno == EINTR)
    {
      if (!InterruptGuard::Interrupted())
        continue;
      error = InterruptGuard::Describe();
      return false;
    }
    if (written <= 0)
      return Fail(Reason(written < 0 ? errno : EIO), error);
    at += written;
    bytes -= static_cast<std::size_t>(written);
  }
  return true;
}

bool PendingFile::Finish(std::string& error)
{
  if (mDescriptor < 0)
    return Fail("the file was not made", error);
  // On the disk before it replaces anything, so that a crash cannot leave an empty file in the
  // target's place.
  int synced = -1;
  do
    synced = fsync(mDescriptor);
  while (synced != 0 && errno == EINTR);
  const int syncError = errno;
  const bool closed = close(mDescriptor) == 0;
  const int closeError = errno;
  mDescriptor = -1;
  if (synced != 0 || !closed)
    return Fail(Reason(synced != 0 ? syncError : closeError), error);
  mFinished = true;
  return true;
}

bool PendingFile::Place(const Target& now, std::string& error)
{
  const int folder = mTarget.mFolder;
  const char* name = mTarget.mName.c_str();
  if (!now.mExists)
  {
    // Nothing is there: nothing that appears meanwhile is replaced either.
    int renamed = renameat2(folder, mTemporary.c_str(), folder, name, RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS))
      renamed = renameat(folder, mTemporary.c_str(), folder, name);
    if (renamed != 0)
      return Fail(Reason(errno), error);
    mPlace = EPlace::kAdded;
    return true;
  }
  // The two names swap their files in one step: the target is never missing, and the file it held
  // stays under the temporary name, to be given back should a later file fail.
  if (renameat2(folder, mTemporary.c_str(), folder, name, RENAME_EXCHANGE) == 0)
  {
    mKept = mTemporary;
    mPlace = EPlace::kReplaced;
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS)
    return SetAsideAndPlace(error);
  return Fail(Reason(errno), error);
}

bool PendingFile::SetAsideAndPlace(std::string& error)
{
  const int folder = mTarget.mFolder;
  const char* name = mTarget.mName.c_str();
  // A name of our own to rename the replaced file onto, so that no one else's file is replaced.
  std::string kept;
  int descriptor = -1;
  if (!CreateTemporary(O_WRONLY, S_IRUSR | S_IWUSR, kept, descriptor, error))
    return false;
  close(descriptor);
  if (renameat(folder, name, folder, kept.c_str()) != 0)
  {
    const int code = errno;
    RemoveTemporary(kept);
    return Fail(Reason(code), error);
  }
  if (renameat(folder, mTemporary.c_str(), folder, name) != 0)
  {
    const int code = errno;
    if (renameat(folder, kept.c_str(), folder, name) != 0)
      return Fail(Reason(code) + "; its old contents are kept in " + FolderText(mTarget.mFolderName) + "/" +
                      kept,
                  error);
    return Fail(Reason(code), error);
  }
  mKept = kept;
  mPlace = EPlace::kReplaced;
  return true;
}

bool PendingFile::Restore(std::string& error)
{
  const int folder = mTarget.mFolder;
  const char* name = mTarget.mName.c_str();
  const bool restored = mPlace == EPlace::kAdded ? unlinkat(folder, name, 0) == 0
                                                 : renameat(folder, mKept.c_str(), folder, name) == 0;
  if (!restored)
  {
    // The replaced file stays where it was kept, said, and never removed.
    mCommitted = true;
    return Fail(mPlace == EPlace::kAdded
                    ? "the new file could not be removed again: " + Reason(errno)
                    : "its old contents could not be put back: " + Reason(errno) + "; they are kept in " +
                          FolderText(mTarget.mFolderName) + "/" + mKept,
                error);
  }
  // The file written is gone (replaced, or removed), and with it the temporary name.
  mPlace = EPlace::kWritten;
  mTemporary.clear();
  mKept.clear();
  return true;
}

bool PendingFile::PutInPlace(const std::vector<PendingFile*>& files, std::string& error)
{
  // A run that was asked to stop leaves the targets as they were.
  if (InterruptGuard::Interrupted())
  {
    error = InterruptGuard::Describe();
    return false;
  }
  // Every target may have been replaced (by a link, a folder, ...) while the files were written.
  std::vector<Target> now(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
  {
    const PendingFile& file = *files[i];
    if (!file.mFinished)
      return file.Fail("the file was not finished", error);
    if (!file.Resolve(now[i], error))
      return false;
    if (!now[i].SamePlace(file.mTarget))
      return file.Fail("it changed while it was being written (a link now leads elsewhere)", error);
  }

  bool placed = true;
  for (std::size_t i = 0; i < files.size() && placed; ++i)
    placed = files[i]->Place(now[i], error);
  if (placed && InterruptGuard::Interrupted())
  {
    placed = false;
    error = InterruptGuard::Describe();
  }
  // The new names on the disk, so that a crash right after the run keeps them.
  for (std::size_t i = 0; i < files.size() && placed; ++i)
    if (fsync(files[i]->mTarget.mFolder) != 0 && errno != EINVAL)
      placed = files[i]->Fail("cannot flush its folder to the disk: " + Reason(errno), error);
  if (!placed)
  {
    for (std::size_t i = files.size(); i-- > 0;)
    {
      std::string restoreError;
      if (files[i]->mPlace != EPlace::kWritten && !files[i]->Restore(restoreError))
        error += "; " + restoreError;
    }
    return false;
  }
  for (PendingFile* file : files)
  {
    if (!file->mKept.empty())
      file->RemoveTemporary(file->mKept);
    file->mCommitted = true;
  }
  return true;
}

bool PendingFile::Commit(std::string& error) { return Finish(error) && PutInPlace({this}, error); }
