#pragma once

// Files read and written the careful way: only a regular file is read, and
// opening one never waits. A named pipe (FIFO), a device, a socket or a
// folder is refused at once; the check comes before the opening, the
// opening does not wait either (O_NONBLOCK), in case the path changes in
// between, and what was opened is checked again. The usual reasons of the
// system come in Russian:
//
//   ENOENT  -> "такого файла нет"      (writing: "такой папки нет")
//   EACCES  -> "нет прав на чтение"    (writing: "нет прав на запись")
//   EISDIR  -> "это папка"
//   ENOSPC  -> "на диске нет места"
//   EFBIG   -> "файл больше, чем позволяет система"
//   EROFS   -> "диск открыт только для чтения"
//   others  -> the system's own text
//
//   a folder -> "это папка"           a FIFO   -> "это именованный канал (FIFO), а не файл"
//   a device -> "это устройство, а не файл"    a socket -> "это сокет, а не файл"
//
// Case files and the sales record's files are read through ReadRegularFile.
// Qt Core only.

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

enum class TFileAccess { Reading, Writing };

// The reason of a failed call, in Russian where it is a usual one.
QString SystemReason(int Errno, TFileAccess How);

// What a file that is not a regular one is; empty for a regular file.
QString NotARegularFile(mode_t Mode);

// Closes a descriptor when it goes.
class TFileDescriptor {
public:
  explicit TFileDescriptor(int F) : Fd(F) {}
  TFileDescriptor(const TFileDescriptor &) = delete;
  TFileDescriptor &operator=(const TFileDescriptor &) = delete;
  ~TFileDescriptor();
  // Closes now; the error of close() (a network file system's late write
  // error, say) counts.
  int Close();

  int Fd = -1;
};

// The bytes of a regular file, or why there are none: Reason (a Russian
// phrase without the file's name), or TooLarge when it holds more than
// MaxSize bytes (checked before reading and while reading, as the file
// may grow meanwhile).
struct TFileBytes {
  std::optional<QByteArray> Data;
  QString Reason;
  bool TooLarge = false;
};

TFileBytes ReadRegularFile(const QString &Path, qint64 MaxSize);
