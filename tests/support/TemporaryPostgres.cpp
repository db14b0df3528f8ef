/*
 * Runs a private PostgreSQL server in a folder of its own and hands out connection strings to new
 * databases on it. The constructor finds the installed programs, creates the data directory with
 * initdb, starts postgres as a child process and waits until it answers. NewDatabase() then
 * connects over the socket in that folder to create each database. Stop() undoes all of it, for
 * the destructor and for a constructor that fails after its folder is made.
 */
#include "TemporaryPostgres.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Numbered.h"

namespace {
const char* const kUser = "tilecross";

// Who runs the server: nobody when this process is root, else this process's own user.
struct Owner {
    uid_t uid;
    gid_t gid;
    bool drop;
};

Owner ServerOwner() {
    // PostgreSQL refuses to run as root, so only then is another user needed.
    if (geteuid() != 0) {
        return {geteuid(), getegid(), false};
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        throw std::runtime_error("running as root, and there is no user nobody to run PostgreSQL");
    }
    return {nobody->pw_uid, nobody->pw_gid, true};
}

// Starts `program` with `args` as `owner`, its output appended to `log`. The child goes when
// this process does (a test that crashes leaves no server behind).
pid_t Start(const std::vector<std::string>& args, const Owner& owner,
            const std::filesystem::path& log) {
    // The argument array and the log path are built before the fork: in a process with several
    // threads, allocating memory in the child could wait for a lock that no thread there will
    // release.
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const std::string logPath = log.string();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // Appending lets initdb and postgres share one log. The child opens it before changing
        // user and keeps the descriptor across exec.
        const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out < 0) {
            _exit(126);
        }
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        close(out);
        // Groups go first and the user last, because after setuid the process no longer has the
        // right to change its groups.
        if (owner.drop &&
            (setgroups(0, nullptr) != 0 || setgid(owner.gid) != 0 || setuid(owner.uid) != 0)) {
            _exit(126);
        }
        // Set after the change of user, which clears it.
        prctl(PR_SET_PDEATHSIG, SIGQUIT);
        // If the parent died before prctl took effect, no signal would ever come. The child then
        // has a new parent, which this check notices.
        if (getppid() != parent) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers that the
        // child copied from the test process.
        _exit(127);
    }
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal gives 128 plus its number, e.g. 137 for SIGKILL (9), so it cannot
    // pass for a success. From Start, 126 can mean that the set-up before exec failed and 127 that
    // exec did.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

std::filesystem::path TemporaryPostgres::Programs() {
    const std::filesystem::path root = "/usr/lib/postgresql";
    std::filesystem::path best;
    int bestVersion = -1;
    std::error_code error;
    // With the error code given, a missing root yields an empty range in place of an exception,
    // and the result is an empty path.
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::filesystem::path bin = entry.path() / "bin";
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos ||
            !std::filesystem::exists(bin / "initdb") ||
            !std::filesystem::exists(bin / "postgres")) {
            continue;
        }
        // Versions are compared as numbers, so 16 beats 9, which it would not as text. A folder
        // named "9.6" was already passed over for its dot.
        if (const int version = std::stoi(name); version > bestVersion) {
            bestVersion = version;
            best = bin;
        }
    }
    return best;
}

TemporaryPostgres::TemporaryPostgres(bool durable) {
    const std::filesystem::path programs = Programs();
    if (programs.empty()) {
        throw std::runtime_error("PostgreSQL is not installed (/usr/lib/postgresql/*/bin)");
    }
    const Owner owner = ServerOwner();
    // Under /tmp rather than TMPDIR: the socket's path must stay short, and nobody must be able
    // to reach the folder.
    std::string pattern = "/tmp/tilecross-pg-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = pattern;
    // mkdtemp makes the folder accessible to its owner alone, so when root made it, the server's
    // user has to own it to create anything inside.
    if (owner.drop && chown(folder_.c_str(), owner.uid, owner.gid) != 0) {
        throw std::runtime_error("cannot hand " + folder_.string() + " to nobody");
    }
    const std::filesystem::path log = folder_ / "server.log";
    const std::string data = (folder_ / "data").string();
    const int made =
        Wait(Start({(programs / "initdb").string(), "-D", data, "-U", kUser, "-A", "trust", "-E",
                    "UTF8", "--locale=C", "--no-sync", "--no-instructions"},
                   owner, log));
    if (made != 0) {
        // The log is read before Stop(), which deletes the folder it lies in. Stop() is called by
        // hand because the destructor does not run for an object whose constructor throws.
        const std::string why = "initdb failed (" + std::to_string(made) + "): " + Log();
        Stop();
        throw std::runtime_error(why);
    }
    std::vector<std::string> args = {(programs / "postgres").string(),
                                     "-D",
                                     data,
                                     "-k",
                                     folder_.string(),
                                     "-c",
                                     "listen_addresses=",
                                     "-c",
                                     "max_connections=200"};
    // Without these flushes commits are faster, at the price of data that may not outlive a crash
    // of the machine.
    if (!durable) {
        args.insert(args.end(), {"-c", "fsync=off", "-c", "synchronous_commit=off"});
    }
    server_ = Start(args, owner, log);
    const std::string probe = ConnectionString("postgres");
    // 3000 tries 10 ms apart make the 30 s named in the message below.
    for (int i = 0; i < 3000; ++i) {
        if (PQping(probe.c_str()) == PQPING_OK) {
            return;
        }
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            // waitpid has reaped the child, so its number may be given to another process;
            // clearing it keeps Stop() from signalling that one.
            server_ = -1;
            const std::string why = "postgres ended at start-up: " + Log();
            Stop();
            throw std::runtime_error(why);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string why = "postgres did not answer within 30 s: " + Log();
    Stop();
    throw std::runtime_error(why);
}

TemporaryPostgres::~TemporaryPostgres() {
    Stop();
}

// Can be called again without effect, since it clears server_ and folder_ once they are dealt
// with. The folder goes last, when the server no longer writes to it.
void TemporaryPostgres::Stop() {
    if (server_ > 0) {
        // Fast shutdown: open connections are closed, not waited for.
        kill(server_, SIGINT);
        bool ended = false;
        // Waits up to about 10 s for an orderly end before SIGKILL.
        for (int i = 0; i < 1000 && !ended; ++i) {
            int status = 0;
            ended = waitpid(server_, &status, WNOHANG) == server_;
            if (!ended) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!ended) {
            kill(server_, SIGKILL);
            Wait(server_);
        }
        server_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
}

std::string TemporaryPostgres::ConnectionString(const std::string& database) const {
    // libpq takes a host that begins with a slash as the folder of a Unix socket. The port is then
    // just part of the socket's file name, so servers in different folders can share 5432.
    return "host=" + folder_.string() + " port=5432 user=" + kUser + " dbname=" + database;
}

std::string TemporaryPostgres::NewDatabase() {
    const std::string name = Numbered("t", ++databases_);
    // PQconnectdb returns an object even when connecting fails; it holds the error text used below
    // and must still be released with PQfinish.
    std::unique_ptr<PGconn, void (*)(PGconn*)> db(PQconnectdb(ConnectionString("postgres").c_str()),
                                                  PQfinish);
    if (PQstatus(db.get()) != CONNECTION_OK) {
        throw std::runtime_error(std::string("cannot reach the temporary PostgreSQL: ") +
                                 PQerrorMessage(db.get()));
    }
    // The name is this object's own counter, never outside text.
    std::unique_ptr<PGresult, void (*)(PGresult*)> made(
        PQexec(db.get(), ("CREATE DATABASE " + name).c_str()), PQclear);
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) {
        throw std::runtime_error(std::string("CREATE DATABASE failed: ") +
                                 PQerrorMessage(db.get()));
    }
    return ConnectionString(name);
}

// Gives an empty string if the log does not exist yet.
std::string TemporaryPostgres::Log() const {
    std::ifstream in(folder_ / "server.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
