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

// The numbers of the calls the listener takes, for one processor's programs:
// read, write, readv, writev, pread64, pwrite64.
struct CallNumbers {
  std::uint32_t arch;
  std::uint32_t calls[6];
  std::uint32_t writes[3];
};

#if defined(__x86_64__)
// A 32-bit x86 program (the i386 build) runs here too, with i386's numbers.
constexpr CallNumbers call_numbers[] = {
    {AUDIT_ARCH_X86_64,
     {SYS_read, SYS_write, SYS_readv, SYS_writev, SYS_pread64, SYS_pwrite64},
     {SYS_write, SYS_writev, SYS_pwrite64}},
    {AUDIT_ARCH_I386, {3, 4, 145, 146, 180, 181}, {4, 146, 181}},
};
#else
constexpr CallNumbers call_numbers[] = {
    {0, {SYS_read, SYS_write, SYS_readv, SYS_writev, SYS_pread64, SYS_pwrite64}, {SYS_write, SYS_writev, SYS_pwrite64}},
};
#endif
constexpr bool one_processor = sizeof call_numbers / sizeof call_numbers[0] == 1;

// A jump from instruction `from` to `to` when the loaded word equals `value`
// (else on to the next), or to `otherwise` when given.
sock_filter jump_if(std::uint32_t value, std::size_t from, std::size_t to, std::size_t otherwise = 0) {
  const auto offset = [&](std::size_t target) { return static_cast<unsigned char>(target - from - 1); };
  const unsigned char if_not = otherwise == 0 ? 0 : offset(otherwise);
  return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, offset(to), if_not);
}

// Hands read, write, readv, writev, pread64 and pwrite64 on descriptors 0
// and 1 to the listener; lets every other call through. Per processor: the
// processor's number (unless there is one only), then its six calls.
int install_listener() {
  constexpr std::uint32_t fd_offset = offsetof(seccomp_data, args[0]);
  constexpr std::size_t per_processor = (one_processor ? 0 : 2) + 1 + 6;
  constexpr std::size_t count = sizeof call_numbers / sizeof call_numbers[0];
  constexpr std::size_t check_fd = count * per_processor, allow = check_fd + 3, notify = allow + 1;
  std::vector<sock_filter> filter;
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t next = (p + 1) * per_processor;
    if (!one_processor) {
      filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
      filter.push_back(jump_if(call_numbers[p].arch, filter.size(), filter.size() + 1, p + 1 < count ? next : allow));
    }
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (int i = 0; i < 6; ++i)
      filter.push_back(i < 5 ? jump_if(call_numbers[p].calls[i], filter.size(), check_fd)
                             : jump_if(call_numbers[p].calls[i], filter.size(), check_fd, allow));
  }
  filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, fd_offset));
  filter.push_back(jump_if(0, filter.size(), notify));
  filter.push_back(jump_if(1, filter.size(), notify, allow));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  return static_cast<int>(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// A one-byte message with room for one descriptor.
struct DescriptorMessage {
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

bool is_write(std::uint32_t arch, int nr) {
  for (const auto& numbers : call_numbers) {
    if (!one_processor && numbers.arch != arch) continue;
    for (const std::uint32_t write : numbers.writes)
      if (static_cast<std::uint32_t>(nr) == write) return true;
  }
  return false;
}

}  // namespace

void hand_over_listener(int socket) { send_descriptor(socket, install_listener()); }

Fd receive_listener(int socket) {
  DescriptorMessage received;
  msghdr& message = received.message;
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
    result->failed_write = is_write(request.data.arch, request.data.nr);
  } else {
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  }
  ioctl(listener_.get(), SECCOMP_IOCTL_NOTIF_SEND, &response);
}

}  // namespace harness::io_failure
