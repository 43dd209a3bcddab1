#include "persistence/SaveFileStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Verdalune::Core {

namespace {

SaveFileStore::FaultHook& Hook() {
    static SaveFileStore::FaultHook hook;
    return hook;
}

bool Allowed(SaveFileStore::Step step) { return !Hook() || Hook()(step); }

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes the descriptor on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY)};
    if (d.fd >= 0) ::fsync(d.fd);
}

// Copies src to dst through a temporary name, flushed, so dst is always whole.
std::optional<std::string> CopyDurably(const std::filesystem::path& src, const std::filesystem::path& dst) {
    Fd in{::open(src.c_str(), O_RDONLY)};
    if (in.fd < 0) return Errno("cannot open " + src.filename().string());
    const std::filesystem::path tmp = dst.string() + ".tmp";
    {
        Fd out{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        if (out.fd < 0) return Errno("cannot create " + tmp.filename().string());
        std::uint8_t buf[16384];
        for (;;) {
            const ssize_t r = ::read(in.fd, buf, sizeof buf);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return Errno("cannot read " + src.filename().string());
            if (r == 0) break;
            if (!WriteAll(out.fd, buf, static_cast<std::size_t>(r))) {
                const std::string e = Errno("cannot write " + tmp.filename().string());
                ::unlink(tmp.c_str());
                return e;
            }
        }
        if (::fsync(out.fd) != 0) {
            const std::string e = Errno("cannot flush " + tmp.filename().string());
            ::unlink(tmp.c_str());
            return e;
        }
    }
    if (::rename(tmp.c_str(), dst.c_str()) != 0) {
        const std::string e = Errno("cannot replace " + dst.filename().string());
        ::unlink(tmp.c_str());
        return e;
    }
    return std::nullopt;
}

} // namespace

void SaveFileStore::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

std::filesystem::path SaveFileStore::BackupPath(const std::filesystem::path& file) { return file.string() + ".bak"; }
std::filesystem::path SaveFileStore::TempPath(const std::filesystem::path& file) { return file.string() + ".tmp"; }

std::optional<std::string> SaveFileStore::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path dir = file.parent_path();
    std::error_code ec;
    if (!Allowed(Step::CreateDirectory)) return "cannot create the save directory: injected fault";
    if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) return "cannot create the save directory: " + ec.message();
    }

    const std::filesystem::path tmp = TempPath(file);
    auto fail = [&](std::string e) {
        ::unlink(tmp.c_str());
        return std::optional<std::string>(std::move(e));
    };
    {
        if (!Allowed(Step::OpenTemp)) return "cannot create the temporary save file: injected fault";
        Fd out{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        if (out.fd < 0) return Errno("cannot create the temporary save file");
        const std::size_t half = bytes.size() / 2;
        if (!Allowed(Step::WriteFirstHalf)) return fail("cannot write the save file: injected fault");
        if (!WriteAll(out.fd, bytes.data(), half)) return fail(Errno("cannot write the save file"));
        if (!Allowed(Step::WriteSecondHalf)) return fail("cannot write the save file: injected fault");
        if (!WriteAll(out.fd, bytes.data() + half, bytes.size() - half)) return fail(Errno("cannot write the save file"));
        if (!Allowed(Step::SyncTemp)) return fail("cannot flush the save file: injected fault");
        if (::fsync(out.fd) != 0) return fail(Errno("cannot flush the save file"));
        const int fd = out.fd;
        out.fd = -1;
        if (::close(fd) != 0) return fail(Errno("cannot close the save file"));
    }
    if (std::filesystem::exists(file, ec)) {
        if (!Allowed(Step::Backup)) return fail("cannot keep the previous save: injected fault");
        if (auto e = CopyDurably(file, BackupPath(file))) return fail("cannot keep the previous save: " + *e);
    }
    if (!Allowed(Step::Replace)) return fail("cannot replace the save file: injected fault");
    if (::rename(tmp.c_str(), file.c_str()) != 0) return fail(Errno("cannot replace the save file"));
    SyncDirectory(dir.empty() ? std::filesystem::path(".") : dir);
    return std::nullopt;
}

SaveFileStore::ReadResult SaveFileStore::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    ReadResult r;
    Fd in{::open(file.c_str(), O_RDONLY)};
    if (in.fd < 0) {
        if (errno == ENOENT) return r;
        r.status = ReadResult::Status::Failed;
        r.error = Errno("cannot open");
        return r;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = ReadResult::Status::Failed;
        r.error = "not a regular file";
        return r;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        r.status = ReadResult::Status::Failed;
        r.error = "file of " + std::to_string(st.st_size) + " bytes is too large";
        return r;
    }
    r.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < r.bytes.size()) {
        const ssize_t n = ::read(in.fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.status = ReadResult::Status::Failed;
            r.error = Errno("cannot read");
            return r;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    r.status = ReadResult::Status::Read;
    return r;
}

std::optional<std::filesystem::path> SaveFileStore::MoveAside(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path target = file.string() + suffix;
    for (int n = 2; std::filesystem::exists(target) && n < 100; ++n) target = file.string() + suffix + "-" + std::to_string(n);
    if (::rename(file.c_str(), target.c_str()) != 0) return std::nullopt;
    return target;
}

} // namespace Verdalune::Core
