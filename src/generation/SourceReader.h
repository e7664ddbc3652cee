#pragma once

#include <vector>

namespace klonar::generation {

// The reader process's side of its sessions (klonar-reader): each session is a stream
// socket on which a copy asks for the rows of one query after another (RowWire.h), served
// by a thread of its own with an attachment of its own to the old database. The rows of a
// query are read ahead into the socket as fast as the copy takes them (the socket's buffer
// holds them back). A session ends when the copy closes its end; serve() returns when
// every session has ended.
class SourceReader {
 public:
  // Serves the sessions on these descriptors (each closed when its session ends).
  static void serve(const std::vector<int>& sessions);
  // One session, on the calling thread.
  static void serveSession(int fd);
};

}  // namespace klonar::generation
