// How the errors of the host's file system calls appear to a DOS program.
#pragma once

namespace pc {

// What the program was doing: the same errno means a read error while reading and a write
// error while writing, as DOS reports the failure of the operation in hand.
enum class IoContext { OpenForReading, OpenForWriting, Read, Write, Seek, Sync, Close, Remove,
                       Rename, Directory };

// The DOS error number (see pc/dos.h) for an errno value; never 0.
int dosErrorFromErrno(int error, IoContext context);

}  // namespace pc
