#include "SaveTransferMode.h"

#include "ExitCodes.h"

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

int Failed(const std::string& why) {
    std::fprintf(stderr, "verdalune: %s\n", why.c_str());
    return ExitCode::CannotStart;
}

// The game's own files are never an export's target.
bool IsGameFile(const fs::path& target, const fs::path& saveFile) {
    std::error_code ec;
    const fs::path t = fs::weakly_canonical(fs::absolute(target, ec), ec);
    for (const fs::path& own : {saveFile, SaveTransfer::BackupPathOf(saveFile)})
        if (t == fs::weakly_canonical(fs::absolute(own, ec), ec)) return true;
    return false;
}

} // namespace

int RunSaveTransfer(const CommandLine& o) {
    const fs::path data = Engine::DataDirectory::Resolve(
        o.dataDir.empty() ? std::nullopt : std::optional<std::string_view>(o.dataDir));
    if (data.empty()) return Failed("no data directory (no home directory): give --data-dir");
    const fs::path saveFile = data / "userData" / "forestdefault.dat";

    if (o.mode == ExportMode) {
        if (IsGameFile(o.exportTo, saveFile)) return Failed("'" + o.exportTo + "' is the game's own save file");
        const SaveTransfer::Bytes save = SaveTransfer::CurrentSave(saveFile);
        if (!save) return Failed("nothing to export from " + data.string() + ": " + save.error);
        const std::string text = o.text ? SaveTransfer::ToText(save.bytes) : std::string();
        const std::span<const std::uint8_t> out =
            o.text ? std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())
                   : std::span<const std::uint8_t>(save.bytes);
        if (const Engine::IoStatus written = Engine::Files::WriteAtomic(o.exportTo, out); !written)
            return Failed(written.error());
        std::printf("Exported the save (%zu bytes) to %s\n", save.bytes.size(), o.exportTo.c_str());
        return std::fflush(stdout) == 0 ? ExitCode::Ok : ExitCode::OutputFailed;
    }

    // Checked whole before anything is touched.
    const SaveTransfer::Bytes save = SaveTransfer::ReadImport(o.importFrom);
    if (!save) return Failed("cannot import: " + save.error + "; nothing was changed");
    Engine::DataDirectory directory(data);
    if (const Engine::IoStatus made = directory.Ensure(); !made) return Failed(made.error());
    if (const auto refused = directory.Lock()) {
        if (refused->heldElsewhere) {
            std::fprintf(stderr, "verdalune: the data directory '%s' is in use by another game%s; close it first\n",
                         data.string().c_str(),
                         refused->holder ? (" (process " + std::to_string(*refused->holder) + ")").c_str() : "");
            return ExitCode::DataDirectoryInUse;
        }
        return Failed("cannot hold the data directory: " + refused->error);
    }
    const bool hadSave = Engine::Files::Length(saveFile).value_or(0) > 0;
    if (auto error = SaveTransfer::Install(saveFile, save.bytes)) return Failed("cannot import: " + *error);
    std::printf("Imported %s: the next start plays it, the time since it was saved counted as time away%s\n",
                o.importFrom.c_str(), hadSave ? "; the save it replaced is kept as forestdefault.dat.bak" : "");
    return std::fflush(stdout) == 0 ? ExitCode::Ok : ExitCode::OutputFailed;
}

} // namespace Verdalune
