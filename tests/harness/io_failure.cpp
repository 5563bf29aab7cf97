// SPDX-License-Identifier: 0BSD
#include "io_failure.hpp"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace harness::io_failure {
namespace {

// The numbers of read, write, readv, writev, pread64 and pwrite64 in one
// system call table.
struct IoCalls {
  std::uint32_t read, write, readv, writev, pread64, pwrite64;
  bool is_write(std::uint32_t nr) const { return nr == write || nr == writev || nr == pwrite64; }
};

// The build machine's own table, and i386's: a 32-bit x86 program on an
// x86-64 kernel makes its calls by i386's numbers (arch AUDIT_ARCH_I386),
// and x86-64's numbers there name other calls (1 is exit).
constexpr IoCalls native_calls{SYS_read, SYS_write, SYS_readv, SYS_writev, SYS_pread64, SYS_pwrite64};
constexpr IoCalls i386_calls{3, 4, 145, 146, 180, 181};

const IoCalls& calls_of(std::uint32_t arch) { return arch == AUDIT_ARCH_I386 ? i386_calls : native_calls; }

// The filter's test for one table: the call handed to the listener when it
// is one of the six on descriptor 0 or 1, let through otherwise.
constexpr unsigned short table_test_size = 12;
void append_table_test(std::vector<sock_filter>& filter, const IoCalls& calls) {
  constexpr std::uint32_t fd_offset = offsetof(seccomp_data, args[0]);
  const sock_filter test[table_test_size] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.read, 5, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.write, 4, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.readv, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.writev, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.pread64, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, calls.pwrite64, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, fd_offset),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 1, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
  };
  filter.insert(filter.end(), test, test + table_test_size);
}

// Hands read, write, readv, writev, pread64 and pwrite64 on descriptors 0
// and 1 to the listener, by the table of the program's processor; lets
// every other call through.
int install_listener() {
  std::vector<sock_filter> filter{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 0, table_test_size),
  };
  append_table_test(filter, i386_calls);
  append_table_test(filter, native_calls);
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// A one-byte message with room for one descriptor.
struct DescriptorMessage {
  // A stream socket carries a descriptor only alongside at least one byte of ordinary data.
  char byte = 0;
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  DescriptorMessage() {
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  // The message points into this very object, so a copy would still refer to the original's
  // buffers.
  DescriptorMessage(const DescriptorMessage&) = delete;
  DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

void send_descriptor(int socket, int fd) {
  DescriptorMessage sent;
  msghdr& message = sent.message;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
  sendmsg(socket, &message, 0);
}

}  // namespace

// The filter is already active when the descriptor is sent; sendmsg is not among the calls it
// holds back, so the send cannot wait on a listener nobody has yet.
void hand_over_listener(int socket) { send_descriptor(socket, install_listener()); }

Fd receive_listener(int socket) {
  DescriptorMessage received;
  msghdr& message = received.message;
  // Zero means the other end closed without sending; the caller then gets an Fd that is not open.
  if (recvmsg(socket, &message, 0) <= 0) return Fd();
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return Fd();
  int fd = -1;
  std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
  return Fd(fd);
}

void Injector::answer(Result* result) {
  seccomp_notif request{};
  if (ioctl(listener_.get(), SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) return;
  seccomp_notif_resp response{};
  response.id = request.id;
  if (++result->io_calls == options_.fail_call) {
    response.error = -options_.fail_errno;
    result->failed_write = calls_of(request.data.arch).is_write(static_cast<std::uint32_t>(request.data.nr));
  } else {
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  }
  ioctl(listener_.get(), SECCOMP_IOCTL_NOTIF_SEND, &response);
}

}  // namespace harness::io_failure
