/*
 * Copies the save out to a file or replaces it from one, after taking hold of the data directory
 * so that no running game interferes. Each step that can fail ends the function with a message and
 * an exit code, and the steps are ordered so that the checks come before the write they protect.
 * Export reads the save, converts it if text was asked for and writes it; import reads and checks
 * the foreign file first, then prepares and locks the directory, then installs.
 */
#include "SaveTransferMode.h"

#include "ExitCodes.h"

#include "app/OwnFiles.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "persistence/SaveTransfer.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Verdalune {

namespace {

namespace fs = std::filesystem;
using Core::SaveTransfer;

// Prints the reason and returns the exit code, so that a failing step can report and leave in one
// return statement.
int Failed(const std::string& why) {
    std::fprintf(stderr, "verdalune: %s\n", why.c_str());
    return ExitCode::CannotStart;
}

// Holds the data directory for the transfer: a game running on it would save
// over an import, and an export would miss its last half minute of play.
std::optional<int> Hold(Engine::DataDirectory& directory, std::string_view what) {
    // The result reads the other way round from a success flag: nullopt means the directory is
    // held and the caller may go on, while a value is the exit code to return at once. A directory
    // held elsewhere gives 4, and a lock that failed for another reason gives 1.
    const auto refused = directory.Lock();
    if (!refused) return std::nullopt;
    if (!refused->heldElsewhere) return Failed("cannot hold the data directory: " + refused->error);
    // A string_view need not end in a zero byte, so what is printed with an explicit length.
    std::fprintf(stderr, "verdalune: the data directory '%s' is in use by another game%s; close it first (%.*s)\n",
                 directory.Path().string().c_str(),
                 (refused->holder ? " (process " + std::to_string(*refused->holder) + ")"
                                  : std::string(" (its process id cannot be found)"))
                     .c_str(),
                 static_cast<int>(what.size()), what.data());
    return ExitCode::DataDirectoryInUse;
}

} // namespace

int RunSaveTransfer(const CommandLine& o) {
    const fs::path data = Engine::DataDirectory::Resolve(
        o.dataDir.empty() ? std::nullopt : std::optional<std::string_view>(o.dataDir));
    if (data.empty()) return Failed("no data directory (no home directory): give --data-dir");
    const fs::path saveFile = data / "userData" / "forestdefault.dat";

    // Declared ahead of both branches so that the object that takes the lock lives until the
    // transfer has ended.
    Engine::DataDirectory directory(data);
    if (o.mode == ExportMode) {
        if (auto own = App::RefuseOwnFile(data, o.exportTo)) return Failed(*own);
        // A directory that does not exist has no game to shut out, so the lock is skipped and the
        // missing save is reported by the read below.
        if (Engine::Files::DirectoryExists(data))
            if (auto refused = Hold(directory, "a running game saves every 30 s, so an export now would miss the "
                                               "last of its play: export from its settings window instead"))
                return *refused;
        const SaveTransfer::Bytes save = SaveTransfer::CurrentSave(saveFile);
        if (!save) return Failed("nothing to export from " + data.string() + ": " + save.error);
        // out only points into text or save.bytes, so both must stay alive and unchanged until the
        // write is done.
        const std::string text = o.text ? SaveTransfer::ToText(save.bytes) : std::string();
        const std::span<const std::uint8_t> out =
            o.text ? std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())
                   : std::span<const std::uint8_t>(save.bytes);
        if (const Engine::IoStatus written = Engine::Files::WriteAtomic(o.exportTo, out); !written)
            return Failed(written.error());
        // The count is that of the save itself, not of the file written: a save of 900 bytes
        // exported as text is still reported as 900.
        std::printf("Exported the save (%zu bytes) to %s\n", save.bytes.size(), o.exportTo.c_str());
        return std::fflush(stdout) == 0 ? ExitCode::Ok : ExitCode::OutputFailed;
    }

    // Checked whole before anything is touched.
    const SaveTransfer::Bytes save = SaveTransfer::ReadImport(o.importFrom);
    if (!save) return Failed("cannot import: " + save.error + "; nothing was changed");
    // Prepared only once the import has passed its checks, so a bad file does not lead to a new
    // data directory, and before Hold, which locks inside it.
    if (const Engine::IoStatus made = directory.Ensure(); !made) return Failed(made.error());
    if (auto refused = Hold(directory, "it would save over the import when it closes")) return *refused;
    // Measured before Install, since afterwards the path holds the imported save. A missing or
    // empty file counts as no save, and then no backup is mentioned.
    const bool hadSave = Engine::Files::Length(saveFile).value_or(0) > 0;
    if (auto error = SaveTransfer::Install(saveFile, save.bytes)) return Failed("cannot import: " + *error);
    std::printf("Imported %s: the next start plays it, the time since it was saved counted as time away%s\n",
                o.importFrom.c_str(), hadSave ? "; the save it replaced is kept as forestdefault.dat.bak" : "");
    return std::fflush(stdout) == 0 ? ExitCode::Ok : ExitCode::OutputFailed;
}

} // namespace Verdalune
