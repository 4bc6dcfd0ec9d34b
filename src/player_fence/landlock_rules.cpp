#include "player_fence/landlock_rules.h"

#include "player_fence/test_hooks.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace player_fence {
namespace {

// The system headers may predate the running kernel; these are the kernel's own values.
constexpr std::uint64_t fsRightsOfAbi1 = (1ULL << 13) - 1; // EXECUTE .. MAKE_SYM
constexpr std::uint64_t fsRefer = 1ULL << 13;              // ABI 2
constexpr std::uint64_t fsTruncate = 1ULL << 14;           // ABI 3
constexpr std::uint64_t fsIoctlDev = 1ULL << 15;           // ABI 5
constexpr std::uint64_t netBindTcp = 1ULL << 0;            // ABI 4
constexpr std::uint64_t netConnectTcp = 1ULL << 1;         // ABI 4
constexpr std::uint64_t scopeSignal = 1ULL << 1;           // ABI 6
constexpr int ruleNetPort = 2;

constexpr std::uint64_t readFile = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t readDir = LANDLOCK_ACCESS_FS_READ_DIR;
constexpr std::uint64_t writeFile = LANDLOCK_ACCESS_FS_WRITE_FILE;

struct RulesetAttributes {
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;
    std::uint64_t scoped = 0;
};

struct NetPortAttributes {
    std::uint64_t allowed = 0;
    std::uint64_t port = 0;
};

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0)
            ::close(fd);
    }
};

int landlockAbi() {
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : static_cast<int>(abi);
}

std::uint64_t fsRightsOf(int abi) {
    std::uint64_t rights = fsRightsOfAbi1;
    if (abi >= 2)
        rights |= fsRefer;
    if (abi >= 3)
        rights |= fsTruncate;
    if (abi >= 5)
        rights |= fsIoctlDev;
    return rights;
}

// The rights a grant gives on a folder or on a file, within what the ruleset handles.
std::uint64_t rightsOf(Grant::Access access, bool folder, std::uint64_t handled) {
    std::uint64_t rights = readFile;
    if (access == Grant::Access::ReadWrite)
        rights |= writeFile | fsTruncate | fsIoctlDev;
    if (folder)
        rights |= readDir;
    return rights & handled;
}

std::string failure(const std::string& what) {
    return what + " (" + std::strerror(errno) + ")";
}

std::string notInKernel() {
    if (errno == ENOSYS)
        return "the kernel has no Landlock";
    if (errno == EOPNOTSUPP)
        return "Landlock is not enabled in this kernel (lsm=)";
    return failure("the kernel refuses Landlock");
}

} // namespace

LandlockOutcome restrictToGrants(const std::vector<Grant>& grants, std::uint16_t relayPort) {
    LandlockOutcome outcome;
    const int abi = testedAbi(landlockAbi());
    if (abi <= 0) {
        outcome.why = "no file rules: " + notInKernel();
        return outcome;
    }
    RulesetAttributes attributes;
    attributes.handledFs = fsRightsOf(abi);
    // No TCP port can be bound, so the process serves nothing. Without a relay port the
    // process keeps the machine's network (a stream that does not come through the relay):
    // it connects wherever its server's address leads.
    if (abi >= 4)
        attributes.handledNet = netBindTcp | (relayPort != 0 ? netConnectTcp : 0);
    // Signals only to this process's own domain. Abstract Unix sockets stay unscoped: the X11
    // client library tries the abstract name first and gives up on a refusal instead of
    // going on to the socket's path; the fence's own network namespace already hides the
    // abstract sockets of the user's session.
    if (abi >= 6)
        attributes.scoped = scopeSignal;
    const std::size_t size = abi >= 6   ? sizeof attributes
                             : abi >= 4 ? offsetof(RulesetAttributes, scoped)
                                        : offsetof(RulesetAttributes, handledNet);
    const FdCloser ruleset{
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0))};
    if (ruleset.fd < 0) {
        outcome.why = "no file rules: " + failure("the kernel refuses a Landlock ruleset");
        return outcome;
    }
    for (const Grant& grant : grants) {
        const FdCloser target{::open(grant.path.c_str(), O_PATH | O_CLOEXEC)};
        struct stat status;
        if (target.fd < 0 || ::fstat(target.fd, &status) != 0)
            continue;
        landlock_path_beneath_attr rule{};
        rule.allowed_access = rightsOf(grant.access, S_ISDIR(status.st_mode), attributes.handledFs);
        rule.parent_fd = target.fd;
        if (::syscall(SYS_landlock_add_rule, ruleset.fd, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) !=
            0) {
            outcome.why =
                "no file rules: " + failure("Landlock refuses the rule for " + grant.path);
            return outcome;
        }
    }
    if (attributes.handledNet != 0 && relayPort != 0) {
        const NetPortAttributes rule{netConnectTcp, relayPort};
        if (::syscall(SYS_landlock_add_rule, ruleset.fd, ruleNetPort, &rule, 0) != 0) {
            outcome.why = "no file rules: " + failure("Landlock refuses the relay's port");
            return outcome;
        }
    }
    if (::syscall(SYS_landlock_restrict_self, ruleset.fd, 0) != 0) {
        outcome.why = "no file rules: " + failure("the kernel refuses to apply Landlock");
        return outcome;
    }
    outcome.files = true;
    outcome.tcp = attributes.handledNet != 0;
    if (!outcome.tcp)
        outcome.why = "no TCP rules: Landlock ABI " + std::to_string(abi) + " has none";
    return outcome;
}

} // namespace player_fence
