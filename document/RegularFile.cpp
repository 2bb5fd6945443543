#include "document/Translations.h"
#include "document/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// strerror_r is the GNU one or the POSIX one, depending on the C library's
// settings; either way the text is the system's own.
[[maybe_unused]] const char *errorText(int, const char *Buffer) { return Buffer; }
[[maybe_unused]] const char *errorText(const char *Text, const char *) { return Text; }

} // namespace

QString SystemReason(int Errno, TFileAccess How) {
  switch (Errno) {
  case ENOENT:
    return How == TFileAccess::Reading ? LayerText("CaseFile", "такого файла нет")
                                       : LayerText("CaseFile", "такой папки нет");
  case EACCES:
  case EPERM:
    return How == TFileAccess::Reading ? LayerText("CaseFile", "нет прав на чтение")
                                       : LayerText("CaseFile", "нет прав на запись");
  case EISDIR: return LayerText("CaseFile", "это папка");
  case ENOTDIR: return LayerText("CaseFile", "часть пути — не папка");
  case ENOSPC:
  case EDQUOT: return LayerText("CaseFile", "на диске нет места");
  case EFBIG: return LayerText("CaseFile", "файл больше, чем позволяет система");
  case EROFS: return LayerText("CaseFile", "диск открыт только для чтения");
  case ENAMETOOLONG: return LayerText("CaseFile", "слишком длинное имя");
  case ELOOP: return LayerText("CaseFile", "слишком много символических ссылок в пути");
  default: {
    char Buffer[256] = {};
    return QString::fromLocal8Bit(errorText(strerror_r(Errno, Buffer, sizeof Buffer), Buffer));
  }
  }
}

QString NotARegularFile(mode_t Mode) {
  if (S_ISREG(Mode))
    return {};
  if (S_ISDIR(Mode))
    return LayerText("CaseFile", "это папка");
  if (S_ISFIFO(Mode))
    return LayerText("CaseFile", "это именованный канал (FIFO), а не файл");
  if (S_ISCHR(Mode) || S_ISBLK(Mode))
    return LayerText("CaseFile", "это устройство, а не файл");
  if (S_ISSOCK(Mode))
    return LayerText("CaseFile", "это сокет, а не файл");
  return LayerText("CaseFile", "это не обычный файл");
}

TFileDescriptor::~TFileDescriptor() {
  if (Fd >= 0)
    ::close(Fd);
}

int TFileDescriptor::Close() {
  const int Result = ::close(Fd);
  Fd = -1;
  return Result;
}

TFileBytes ReadRegularFile(const QString &Path, qint64 MaxSize) {
  auto fail = [](const QString &Reason) { return TFileBytes{std::nullopt, Reason, false}; };
  const TFileBytes TooLarge{std::nullopt, {}, true};
  const QByteArray Name = QFile::encodeName(Path);

  // A named pipe would block open() until a writer comes, a device may
  // never end: only a regular file is opened. The check comes first, and
  // the opening itself does not wait either, in case the path changes in
  // between; what was opened is checked again.
  struct stat Info {};
  if (::stat(Name.constData(), &Info) != 0)
    return fail(SystemReason(errno, TFileAccess::Reading));
  if (const QString Kind = NotARegularFile(Info.st_mode); !Kind.isEmpty())
    return fail(Kind);
  if (Info.st_size > MaxSize)
    return TooLarge;
  TFileDescriptor File(::open(Name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (File.Fd < 0)
    return fail(SystemReason(errno, TFileAccess::Reading));
  if (::fstat(File.Fd, &Info) != 0)
    return fail(SystemReason(errno, TFileAccess::Reading));
  if (const QString Kind = NotARegularFile(Info.st_mode); !Kind.isEmpty())
    return fail(Kind);

  // Up to one byte past the limit: a file may grow while it is read.
  const qsizetype Most = static_cast<qsizetype>(MaxSize) + 1;
  QByteArray Data(std::min<qsizetype>(Most, std::max<qsizetype>(Info.st_size + 1, 4096)), Qt::Uninitialized);
  qsizetype Size = 0;
  while (Size < Most) {
    if (Size == Data.size())
      Data.resize(std::min(Most, 2 * Data.size()));
    const ssize_t Step = ::read(File.Fd, Data.data() + Size, static_cast<std::size_t>(Data.size() - Size));
    if (Step < 0 && errno == EINTR)
      continue;
    if (Step < 0)
      return fail(SystemReason(errno, TFileAccess::Reading));
    if (Step == 0)
      break;
    Size += Step;
  }
  if (Size > MaxSize)
    return TooLarge;
  Data.truncate(Size);
  return {Data, {}, false};
}
