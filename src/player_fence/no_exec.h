#pragma once

// Process-wide limits that need no file system rules: no capabilities, no new privileges,
// no program started.
namespace player_fence {

// Drops every capability (effective, permitted, inheritable, ambient and the bounding set),
// so that a process left as root, or root of its own user namespace, cannot undo the fence.
// False (errno set) when the kernel refuses.
bool dropCapabilities();

// Sets no_new_privs: nothing this process runs can gain privileges (also what Landlock and a
// seccomp filter require of an unprivileged caller).
bool forbidNewPrivileges();

// A seccomp filter on every thread that fails execve and execveat with EPERM, and any call
// of another system call ABI than the process's own. It holds where Landlock is missing.
bool forbidExec();

} // namespace player_fence
